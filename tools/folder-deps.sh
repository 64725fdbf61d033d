#!/usr/bin/env bash
# Lists the folder-level include edges inside src/platform, checks each
# against the allowed directions below, and lists the cycles among them;
# checks too that only backends/ includes SDL, GL or SQLite. Exits 1 when an
# include goes against them or folders form a cycle.
# A folder is a first-level folder of src/platform (core, render, ui, ...),
# or one backend under backends/ (backends/gl, backends/sdl, ...), which is a
# unit of its own.
#   tools/folder-deps.sh            edges with how many includes each carries, then faults
#   tools/folder-deps.sh --quiet    only the faults (nothing printed when there is none)
#   tools/folder-deps.sh [--quiet] DIR   the tree in DIR instead of this one
# docs/layout.md says why each direction is the way it is.
set -euo pipefail
quiet=0
root="$(dirname "$0")/.."
for a in "$@"; do
  case "$a" in
    --quiet) quiet=1 ;;
    *) root=$a ;;
  esac
done
cd "$root"
if [ ! -d src/platform ]; then
  echo "folder-deps: no src/platform in $root" >&2
  exit 2
fi

# "src/platform/ui/Text.cpp:3:platform/core/Log.h" -> "ui core"
edges=$( { grep -rEo --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/[^"]+"' src/platform || true; } |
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

# What each folder may include directly; it may also include whatever those
# may, and no neutral folder includes a backend. A folder missing here is a
# fault until it is given its place.
allowed='
input:
core: input
physics: core
audio: core
prefs: core
render: core
anim: core physics
ui: core input render anim
services: core input ui
kits: core input physics render ui
backends/gl: core render backends/sdl
backends/sdl: core input render
backends/sdl_mixer: core audio
backends/sqlite: core prefs
'
faults=$( { printf '%s\n' "$allowed" | sed -n 's/^\([^ :]*\):\(.*\)$/allow \1 \2/p'; printf '%s\n' "$edges" | sed 's/^/edge /'; } | awk '
  $1 == "allow" { known[$2] = 1; for (i = 3; i <= NF; i++) { ok[$2, $i] = 1; known[$i] = 1 } ; next }
  $1 == "edge" && NF == 4 { from[++n] = $2; to[n] = $3; count[n] = $4 }
  END {
    for (k in known) for (i in known) if (ok[i, k]) for (j in known) if (ok[k, j]) ok[i, j] = 1
    for (e = 1; e <= n; e++) {
      f = from[e]; t = to[e]
      if (!(f in known)) { printf "  %s is not in the allowed directions (tools/folder-deps.sh)\n", f; continue }
      if (!(t in known)) { printf "  %s is not in the allowed directions (tools/folder-deps.sh)\n", t; continue }
      if (f !~ /^backends\// && t ~ /^backends\//)
        printf "  %s -> %s: a neutral folder includes a backend (%d includes)\n", f, t, count[e]
      else if (!ok[f, t])
        printf "  %s -> %s: against the allowed direction (%d includes)\n", f, t, count[e]
    }
  }' | sort -u)

# The libraries the backends wrap stay in backends/: SDL, SDL2_mixer, GL and
# SQLite. (Bullet is physics/'s own, see docs/layout.md.)
libraries=$( { grep -rEn --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL[^>]*|epoxy/[^>]*|GL/[^>]*|GLES[^>]*|sqlite3\.h)>' src/platform || true; } |
  grep -v '^src/platform/backends/' |
  sed -E 's#^src/platform/([^:]*):([0-9]+):.*<([^>]*)>.*#  \1:\2 includes <\3>, a backend library#' || true)
if [ -n "$libraries" ]; then
  faults=$(printf '%s\n%s\n' "$faults" "$libraries" | sed '/^$/d')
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

if [ -n "$faults" ]; then
  echo "includes against the allowed directions:"
  printf '%s\n' "$faults"
fi
if [ -z "$cycles" ]; then
  [ "$quiet" -eq 0 ] && echo "no folder cycle inside src/platform"
  [ -z "$faults" ] && [ "$quiet" -eq 0 ] && echo "every include goes the allowed way"
  [ -z "$faults" ]
  exit
fi
echo "folder cycles inside src/platform (each line: folders that include each other, directly or not):"
printf '%s\n' "$cycles" | sed 's/^/  /'
# The direct pairs are where to start untangling.
printf '%s\n' "$edges" | awk 'NF == 3 { e[$1, $2] = $3 } END {
  for (k in e) { split(k, p, SUBSEP); if (p[1] < p[2] && ((p[2], p[1]) in e))
    printf "  direct: %s <-> %s (%d and %d includes)\n", p[1], p[2], e[p[1], p[2]], e[p[2], p[1]] } }' | sort
exit 1
