#!/usr/bin/env bash
# Resident memory of the game in a window, sampled once a second, and the
# highest figure of each level (from one level's scene load to the next).
#   bench/rss-by-level.sh [BUILD_DIR] -- GAME-ARGS...
#   e.g. bench/rss-by-level.sh build -- --autoplay-direct 1,7,8,12 --seed 3
# Prints "level N of the run: M MB" per level played and the run's peak; LP_NUM_THREADS=2 and a
# 1280x720 Xvfb screen unless set otherwise.
set -euo pipefail
build=build
if [[ $# -gt 0 && $1 != -- ]]; then build=$1; shift; fi
[[ ${1:-} == -- ]] && shift
bin=$(realpath "$build/wrenchworks")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" "$@" > "$work/out" 2>&1 &
start=$(date +%s.%N)
pid=
for _ in $(seq 100); do
    pid=$(pgrep -n -f "^$bin" || true)
    [[ -n $pid ]] && break
    sleep 0.1
done
[[ -n $pid ]] || { echo "rss-by-level: the game did not start" >&2; exit 1; }
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [[ -n $rss ]] && echo "$(date +%s.%N) $rss" >> "$work/rss"
    sleep 1
done
wait || true

# Scene loads as seconds since the epoch, from the log's clock (today's date).
day=$(date -d "@${start%.*}" +%F)
grep "Scene 'GamePlay' loaded" "$work/out" | sed -E 's/^\[([0-9:.]+)\].*/\1/' |
    while read -r t; do date -d "$day $t" +%s.%N; done > "$work/loads"
awk 'FNR == NR { t[n++] = $1; next }
     { for (i = n - 1; i >= 0; i--) if ($1 >= t[i]) { if ($2 > m[i]) m[i] = $2; break }
       if ($2 > peak) peak = $2 }
     END { for (i = 0; i < n; i++) printf "level %d of the run: %d MB\n", i + 1, m[i] / 1024
           printf "peak: %d MB\n", peak / 1024 }' "$work/loads" "$work/rss"
grep -o "Peak resident memory.*" "$work/out" || true
