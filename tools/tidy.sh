#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the sources of src/, tests/
# and bench/ named in BUILD's compile database, JOBS files at a time. Prints
# each finding once (a header's finding comes once per source including it)
# and the count by check; fails if there is one. The whole output is kept in
# BUILD/tidy.log.
#   tools/tidy.sh BUILD [JOBS] [REGEX]   REGEX narrows the files, e.g. src/level/
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
jobs=${2:-$(nproc)}
only=${3:-}
log=$build/tidy.log

if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json (configure $build first)" >&2
  exit 2
fi
# The database names sources by the path CMake was given; generated sources
# in the build tree are left out.
roots=$(printf '%s\n' "$(pwd -L)" "$(pwd -P)" | sort -u | sed 's/[]\/$*.^+?(){}|[]/\\&/g' | paste -sd'|')
files="^($roots)/(?=(src|tests|bench)/).*${only}"

start=$SECONDS
rc=0
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "$files" > "$log" 2>&1 || rc=$?

# Colour codes out, and tests/a/../b/X.h read as tests/b/X.h.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' |
  sed -E ':a; s#/[^/.][^/]*/\.\./#/#; ta; s/,-warnings-as-errors\]$/]/' | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "tidy: findings by check:"
  echo "$findings" | grep -oE '\[[a-z0-9.,-]+\]$' | sort | uniq -c | sort -rn
fi
count=$(printf '%s' "$findings" | grep -c . || true)
checked=$(grep -cE '^[^ ]*clang-tidy[^ ]* ' "$log" || true)
echo "tidy: $count findings in $checked files, $((SECONDS - start)) s on $jobs jobs (log: $log)"
if [ "$checked" -eq 0 ]; then
  echo "tidy: no source in $build/compile_commands.json matches '$files'" >&2
  exit 2
fi
if [ "$rc" -ne 0 ] && [ "$count" -eq 0 ]; then
  echo "tidy: clang-tidy failed without a finding; see $log" >&2
  tail -20 "$log" >&2
fi
exit "$rc"
