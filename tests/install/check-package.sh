#!/usr/bin/env bash
# Builds the Debian package with CPack into a scratch directory and checks
# its control fields, its contents, lintian's verdict and that it depends on
# the libraries the game opens at run time.
#   check-package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "check-package: $*" >&2; exit 1; }
# A command that fails under set -e would otherwise end the check without a
# word: name it.
trap 'echo "check-package: line $LINENO: \"$BASH_COMMAND\" failed (exit $?)" >&2' ERR

# `make uninstall` reads the player's manifest: packaging must leave it alone.
manifest=$build/install_manifest.txt
before=$(cat "$manifest" 2>/dev/null || echo absent)

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
[ "$(cat "$manifest" 2>/dev/null || echo absent)" = "$before" ] || fail "packaging replaced $manifest"
debs=("$scratch"/wrenchworks_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no wrenchworks_*.deb"

[ "$(dpkg-deb -f "$deb" Package)" = wrenchworks ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libepoxy libbullet libsqlite3 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
         "./usr/share/icons/hicolor/256x256/apps/$id.png" ./usr/share/man/man6/wrenchworks.6.gz; do
  grep -qx -- "$f" <<<"$contents" || fail "the package lacks $f"
done
for f in ./usr/games/wrenchworks ./usr/share/doc/wrenchworks/copyright ./usr/share/doc/wrenchworks/changelog.gz \
         ./usr/share/lintian/overrides/wrenchworks; do
  grep -qx -- "$f" <<<"$contents" || fail "the package lacks $f"
done
! grep -q '^\./usr/bin/' <<<"$contents" || fail "the package puts a program in /usr/bin, not /usr/games"
dpkg-deb -x "$deb" "$scratch/root"
grep -qx 'Exec=/usr/games/wrenchworks' "$scratch/root/usr/share/applications/$id.desktop" ||
  fail "the menu entry does not start /usr/games/wrenchworks"
version=$(dpkg-deb -f "$deb" Version)
[ "$(zcat "$scratch/root/usr/share/doc/wrenchworks/changelog.gz" | sed -n '1s/^wrenchworks (\([^)]*\)).*/\1/p')" = "$version" ] ||
  fail "the changelog's newest entry is not version $version"

# lintian, as a distribution runs it: no error, warning, info or pedantic tag
# that the package's overrides do not explain, and no hardening tag at all.
lintian --pedantic --display-info --show-overrides --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
if grep -q '^[EWIP]: ' "$scratch/lintian.log" || grep -q 'hardening-' "$scratch/lintian.log"; then
  cat "$scratch/lintian.log" >&2
  fail "lintian found the above"
fi

# What the game opens at run time (dlopen) must be there once the package is
# installed: every library that the game's own libraries load, in a window
# (GLX) and off screen (EGL), comes from a package the .deb depends on, or
# from one that every Debian system has (Priority required, or a dependency
# of an Essential package).
exe=$scratch/root/usr/games/wrenchworks
mkdir "$scratch/trace" "$scratch/data"
LD_DEBUG=files LD_DEBUG_OUTPUT=$scratch/trace/window "$exe" --frames 3 --data-dir "$scratch/data" >/dev/null 2>&1 ||
  fail "the packaged game did not run in a window (DISPLAY=${DISPLAY:-unset})"
LD_DEBUG=files LD_DEBUG_OUTPUT=$scratch/trace/offscreen "$exe" --headless --frames 3 --data-dir "$scratch/data" \
  --screenshot "$scratch/shot.png" >/dev/null 2>&1 || fail "the packaged game did not render off screen"
linked=$(ldd "$exe" | awk '$3 ~ /^\// {print $3}' | xargs -r realpath)
opened=$(cat "$scratch"/trace/* | sed -n 's/^[[:space:]]*[0-9]*:[[:space:]]*file=\([^ ]*\) \[0\]; *dynamically loaded by \([^ ]*\).*/\1 \2/p' |
  while read -r lib by; do
    if [ -e "$by" ] && grep -qxF "$(realpath "$by")" <<<"$linked"; then echo "$lib"; fi
  done | sort -u)
[ -n "$opened" ] || fail "the trace shows no library opened at run time (SDL opens its GL library so)"
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/ //g')
everywhere=$( (dpkg-query -W -f='${Priority} ${Package}\n' | awk '$1 == "required" {print $2}'
               dpkg-query -W -f='${Essential} ${Depends} ${Pre-Depends}\n' | awk '$1 == "yes"' | cut -d' ' -f2- |
                 tr ',|' '\n\n' | sed 's/(.*//; s/:any//; s/ //g') | sort -u)
# Each lookup reads its whole input: a reader that stops at the first match
# kills the writer with SIGPIPE, which pipefail turns into a failed check.
cache=$(ldconfig -p)
owner() { dpkg -S "$1" 2>/dev/null | awk -F: 'NR == 1 {print $1}' || true; }
for lib in $opened; do
  path=$(awk -v l="$lib" '$1 == l && /x86-64/ && !found {print $NF; found = 1}' <<<"$cache")
  [ -n "$path" ] || path=$lib
  # Merged /usr: dpkg knows each file by the path its package ships, which
  # may be either the resolved one or the one the loader found.
  pkg=$(owner "$(realpath -m "$path")")
  [ -n "$pkg" ] || pkg=$(owner "$path")
  [ -n "$pkg" ] || fail "no package holds $lib ($path), which the game opens at run time"
  grep -qx "$pkg" <<<"$depends" || grep -qx "$pkg" <<<"$everywhere" ||
    fail "the game opens $lib at run time, from $pkg, which the package does not depend on"
done
echo "check-package: ok"
