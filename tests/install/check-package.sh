#!/usr/bin/env bash
# Builds the Debian package with CPack into a scratch directory and checks
# its control fields and its contents.
#   check-package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "check-package: $*" >&2; exit 1; }

# `make uninstall` reads the player's manifest: packaging must leave it alone.
manifest=$build/install_manifest.txt
before=$(cat "$manifest" 2>/dev/null || echo absent)

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
[ "$(cat "$manifest" 2>/dev/null || echo absent)" = "$before" ] || fail "packaging replaced $manifest"
deb=$(ls "$scratch"/wrenchworks_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "no wrenchworks_*.deb"

[ "$(dpkg-deb -f "$deb" Package)" = wrenchworks ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libepoxy libbullet libsqlite3 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/wrenchworks "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
         "./usr/share/icons/hicolor/256x256/apps/$id.png" ./usr/share/man/man6/wrenchworks.6.gz; do
  grep -qx -- "$f" <<<"$contents" || fail "the package lacks $f"
done
echo "check-package: ok"
