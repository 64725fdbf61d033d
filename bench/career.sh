#!/usr/bin/env bash
# Wall time of the whole fifteen-level career, headless, through the menus,
# from a fresh saved game each run: RUNS runs on every core and RUNS on two
# (taskset -c 0,1), medians printed beside two baselines measured in the
# same run: the same career started level by level in the garage
# (--autoplay-direct, no menus), and a headless start that stops after its
# first frame.
#
#   bench/career.sh [BUILD_DIR]      RUNS=5 by default
set -euo pipefail

build=${1:-build}
game="$build/wrenchworks"
runs=${RUNS:-5}
[[ -x "$game" ]] || { echo "career.sh: no $game; build first" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Seconds one command takes, to the millisecond.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "career.sh: failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) / 1e9 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# RUNS timings of "$@ --data-dir FRESH", one fresh directory each.
timings() {
    local i
    for ((i = 0; i < runs; i++)); do
        rm -rf "$scratch/d"
        seconds "$@" --data-dir "$scratch/d"
    done
}

report() {
    local label=$1
    shift
    local base direct career
    base=$(timings "$@" "$game" --headless --frames 1 | median)
    direct=$(timings "$@" "$game" --headless --seed 7 --autoplay-direct all | median)
    career=$(timings "$@" "$game" --headless --seed 7 --autoplay all | median)
    printf '%-10s career %6.2f s   direct %6.2f s   start-up %5.2f s   career/start-up %5.1f   (medians of %d)\n' \
        "$label" "$career" "$direct" "$base" "$(awk -v c="$career" -v b="$base" 'BEGIN { print c / b }')" "$runs"
}

echo "Fifteen-level career, headless, through the menus ($(nproc) cores here)"
report "all cores"
report "2 cores" taskset -c 0,1
