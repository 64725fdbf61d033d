#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR as a distribution would, checks
# the desktop files with the freedesktop and AppStream validators, and runs
# the installed game from an empty directory, far from the source tree.
#   check-install.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root

fail() { echo "check-install: $*" >&2; exit 1; }
# A command that fails under set -e would otherwise end the check without a
# word: name it.
trap 'echo "check-install: line $LINENO: \"$BASH_COMMAND\" failed (exit $?)" >&2' ERR

DESTDIR=$root cmake --install "$build" --prefix /usr --component game >/dev/null

for f in bin/wrenchworks "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg" share/man/man6/wrenchworks.6.gz \
         share/man/man5/wrenchworks-levels.5.gz share/wrenchworks/levels.toml share/doc/wrenchworks/copyright \
         share/doc/wrenchworks/changelog.gz; do
  [ -f "$root/usr/$f" ] || fail "missing /usr/$f"
done
for size in 16 24 32 48 64 128 256 512; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "missing the ${size}px icon"
  # A PNG's IHDR holds the width and height as big-endian words at byte 16.
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$(printf '0 0 %d %d 0 0 %d %d' $((size / 256)) $((size % 256)) $((size / 256)) $((size % 256)))" ] ||
    fail "the ${size}px icon is not ${size}x${size} ($dims)"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$id.metainfo.xml"
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo names no project licence"
grep -q '^Files: embedded/DejaVuSans.ttf' "$root/usr/share/doc/wrenchworks/copyright" ||
  fail "the copyright file does not name the embedded DejaVu fonts"

exe=$root/usr/bin/wrenchworks
answer=$("$exe" --version)
grep -qx "wrenchworks ${version//./\\.}\( (git [0-9a-f]*\(-dirty\)\?)\)\?" <<<"$answer" ||
  fail "--version answered '$answer', not version $version"
# The newest release comes first; a version bump without its release note fails.
newest=$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/$id.metainfo.xml" | sed -n 1p)
grep -qF "\"$version\"" <<<"$newest" || fail "the metainfo's newest release is not $version"

# The manual page documents every option --help lists.
page=$(gzip -dc "$root/usr/share/man/man6/wrenchworks.6.gz")
grep -q '^\.TH WRENCHWORKS 6' <<<"$page" || fail "the manual page has no header"
for opt in $("$exe" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$(sed 's/-/\\-/g' <<<"$opt")" <<<"$page" || fail "the manual page lacks $opt"
done

# The installed level file points at a page that is installed with it, and
# that page documents every key the built-in levels use.
grep -q 'man 5 wrenchworks-levels' "$root/usr/share/wrenchworks/levels.toml" ||
  fail "levels.toml does not point at wrenchworks-levels(5)"
levels_page=$(gzip -dc "$root/usr/share/man/man5/wrenchworks-levels.5.gz")
for key in $(grep -o '^[a-zA-Z]* =' "$root/usr/share/wrenchworks/levels.toml" | sort -u | tr -d ' ='); do
  grep -qx "\.B $key" <<<"$levels_page" || fail "wrenchworks-levels(5) does not describe $key"
done
grep -q '^\.TH WRENCHWORKS 6 "[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]"' <<<"$page" || fail "the manual page has no date"
grep -q '^\.SH SEE ALSO' <<<"$page" || fail "the manual page has no SEE ALSO"
grep -q '^Exec=wrenchworks$' "$root/usr/share/applications/$id.desktop" || fail "the menu entry's Exec is not wrenchworks"

mkdir "$scratch/cwd" "$scratch/data"
(cd "$scratch/cwd" && "$exe" --headless --frames 120 --data-dir "$scratch/data") || fail "the installed game failed"
[ -f "$scratch/data/preferences.sqlite3" ] || fail "the installed game kept no preferences"
[ -z "$(ls -A "$scratch/cwd")" ] || fail "the installed game wrote into its working directory"
echo "check-install: ok"
