#!/usr/bin/env bash
# Lists the folder-level include edges inside src/platform and the cycles
# among them; exits 1 when there is a cycle. A folder is a first-level folder
# of src/platform (core, render, ui, ...), or one backend under backends/
# (backends/gl, backends/sdl, ...), which is a unit of its own.
#   tools/folder-deps.sh            edges, with how many includes each carries, then cycles
#   tools/folder-deps.sh --quiet    only the cycles (nothing printed when there is none)
# The allowed direction of each pair is written in docs/layout.md.
set -euo pipefail
cd "$(dirname "$0")/.."

quiet=0
[ "${1:-}" = "--quiet" ] && quiet=1

# "src/platform/render/gl/GlApi.cpp:12:platform/core/Log.h" -> "render core"
edges=$(grep -rEo --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/[^"]+"' src/platform |
  sed -E 's#^src/platform/([^:]*):.*"platform/([^"]*)"#\1 \2#' |
  awk 'function unit(p,  a, n) {
         n = split(p, a, "/")
         if (a[1] == "backends" && n > 2) return a[1] "/" a[2]
         return a[1]
       }
       { from = unit($1); to = unit($2); if (from != to) print from, to }' |
  sort | uniq -c | awk '{print $2, $3, $1}')

if [ "$quiet" -eq 0 ]; then
  echo "folder -> folder (includes)"
  printf '%s\n' "$edges" | awk 'NF == 3 {printf "  %-18s -> %-18s %4d\n", $1, $2, $3}'
fi

# Folders that reach each other form one cycle; with a few dozen folders a
# transitive closure is instant and needs nothing beyond awk.
cycles=$(printf '%s\n' "$edges" | awk '
  NF == 3 { r[$1, $2] = 1; node[$1] = 1; node[$2] = 1 }
  END {
    for (k in node) for (i in node) if (r[i, k]) for (j in node) if (r[k, j]) r[i, j] = 1
    for (i in node) {
      if (done[i] || !r[i, i]) continue
      group = i
      for (j in node) if (j != i && r[i, j] && r[j, i]) { group = group " " j; done[j] = 1 }
      done[i] = 1
      print group
    }
  }' | while read -r line; do tr ' ' '\n' <<<"$line" | sort | paste -sd' ' -; done | sort)

if [ -z "$cycles" ]; then
  [ "$quiet" -eq 0 ] && echo "no folder cycle inside src/platform"
  exit 0
fi
echo "folder cycles inside src/platform (each line: folders that include each other, directly or not):"
printf '%s\n' "$cycles" | sed 's/^/  /'
# The direct pairs are where to start untangling.
printf '%s\n' "$edges" | awk 'NF == 3 { e[$1, $2] = $3 } END {
  for (k in e) { split(k, p, SUBSEP); if (p[1] < p[2] && ((p[2], p[1]) in e))
    printf "  direct: %s <-> %s (%d and %d includes)\n", p[1], p[2], e[p[1], p[2]], e[p[2], p[1]] } }' | sort
exit 1
