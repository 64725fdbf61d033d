#!/usr/bin/env bash
# Summarises a --frame-log file: frame-time percentiles over the whole run
# and, for every scene switch, the slowest frame within three frames of it
# (where building the next scene and its first draw land).
#   bench/frame-log-summary.sh frames.tsv
set -euo pipefail
log=${1:?usage: frame-log-summary.sh FRAME-LOG}

grep -v '^#' "$log" | cut -f2 | sort -g | awk '
    { ms[NR] = $1 }
    END {
        if (NR == 0) { print "no frames"; exit 1 }
        printf "frames %d  p50 %.1f ms  p95 %.1f ms  p99 %.1f ms  max %.1f ms\n",
               NR, ms[int(NR * 0.50) + 1], ms[int(NR * 0.95) + 1], ms[int(NR * 0.99) + 1], ms[NR]
    }'
awk -F'\t' '
    BEGIN { n = 0 }
    /^#/ { next }
    { ms[n] = $2; scene[n] = $3; n++ }
    END {
        for (i = 1; i < n; i++) {
            if (scene[i] == scene[i - 1]) continue
            worst = 0
            for (j = i - 3; j <= i + 3; j++) if (j >= 0 && j < n && ms[j] > worst) worst = ms[j]
            printf "switch at frame %d, %s -> %s: slowest frame %.1f ms\n", i, scene[i - 1], scene[i], worst
        }
    }' "$log"
