#!/usr/bin/env bash
# Stages an install with DESTDIR beside a decoy at the real prefix, then
# uninstalls without naming DESTDIR, as `sudo make uninstall` after a staged
# `make install DESTDIR=...` does: the staged files go; the decoy at the real
# prefix and a player's own file in the game's staged folder stay. A DESTDIR
# that is not the install's is refused and removes nothing.
#   check-uninstall.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "check-uninstall: $*" >&2; exit 1; }
# A command that fails under set -e would otherwise end the check without a
# word: name it.
trap 'echo "check-uninstall: line $LINENO: \"$BASH_COMMAND\" failed (exit $?)" >&2' ERR

prefix=$scratch/prefix stage=$scratch/stage
manifest=$build/install_manifest_game.txt
mkdir -p "$prefix/bin" "$prefix/share/wrenchworks"
echo decoy >"$prefix/bin/wrenchworks"
echo decoy >"$prefix/share/wrenchworks/levels.toml"
uninstall() { cmake -DMANIFEST="$manifest" -P "$source/cmake/UninstallRun.cmake"; }

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" --component game >/dev/null
[ -x "$stage$prefix/bin/wrenchworks" ] || fail "the staged install has no program"
echo mine >"$stage$prefix/share/wrenchworks/my-levels.toml"

DESTDIR=$scratch/elsewhere uninstall >"$scratch/refused.log" 2>&1 && fail "an uninstall from another DESTDIR ran"
grep -q "The last install went to DESTDIR='$stage'" "$scratch/refused.log" || { cat "$scratch/refused.log" >&2; fail "no reason given"; }
[ -x "$stage$prefix/bin/wrenchworks" ] || fail "a refused uninstall removed files"

env -u DESTDIR cmake -DMANIFEST="$manifest" -P "$source/cmake/UninstallRun.cmake" >/dev/null
[ "$(cat "$prefix/bin/wrenchworks")" = decoy ] || fail "the uninstall removed $prefix/bin/wrenchworks, outside the stage"
[ "$(cat "$prefix/share/wrenchworks/levels.toml")" = decoy ] || fail "the uninstall removed the real prefix's levels.toml"
while read -r f; do
  [ ! -e "$stage$f" ] || fail "the uninstall left $stage$f"
done <"$manifest"
[ "$(cat "$stage$prefix/share/wrenchworks/my-levels.toml")" = mine ] || fail "the uninstall removed a file it did not install"
echo "check-uninstall: ok"
