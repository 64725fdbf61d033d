#!/usr/bin/env bash
# The test suite on a busy machine: `make test` from a fresh clone while a
# second clone rebuilds the game with make -j over and over beside it, RUNS
# times in a row, stopping at the first run that fails. Each run prints its
# wall time, the load average at its end and its slowest tests.
#
#   tools/stress-test.sh [RUNS] [JOBS] [LOAD_JOBS]
#
# RUNS (default 3) runs, JOBS (default 4) for the tested clone's make test,
# LOAD_JOBS (default nproc) for the build beside it. It tests the committed
# HEAD of this checkout; clones and logs go under $STRESS_DIR (default a new
# folder in /tmp), which is kept so every log can be read afterwards.
set -euo pipefail

runs=${1:-3}
jobs=${2:-4}
load_jobs=${3:-$(nproc)}
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
dir=${STRESS_DIR:-$(mktemp -d /tmp/wrenchworks-stress.XXXXXX)}
mkdir -p "$dir"
echo "stress: $runs run(s) of make test JOBS=$jobs at $(git -C "$repo" rev-parse --short HEAD), beside make -j$load_jobs; logs in $dir"

git clone -q "$repo" "$dir/load"
load_pid=""
stop_load() {
  if [ -n "$load_pid" ]; then
    kill -- -"$load_pid" 2>/dev/null || true
    wait "$load_pid" 2>/dev/null || true
    load_pid=""
  fi
}
trap stop_load EXIT

# The slowest tests of a make test log, each with its build folder.
slowest() {
  awk '/^Test project / { n = split($3, p, "/"); build = p[n] }
       / Test +#[0-9]+: .* sec$/ { sub(/^.*Test +#[0-9]+: /, ""); print $(NF - 1), build, $1 }' "$1" |
    sort -rn | awk 'NR <= 8'  # reads to the end: head would break the pipe under pipefail
}

for i in $(seq 1 "$runs"); do
  rm -rf "$dir/run-$i"
  git clone -q "$repo" "$dir/run-$i"
  # Its own process group, so stopping it stops the compilers too.
  setsid bash -c "cd '$dir/load' && while :; do rm -rf build-load; make build BUILD=build-load JOBS=$load_jobs; done" \
    > "$dir/load-$i.log" 2>&1 &
  load_pid=$!
  start=$(date +%s)
  status=0
  (cd "$dir/run-$i" && make test JOBS="$jobs") > "$dir/run-$i.log" 2>&1 || status=$?
  end=$(date +%s)
  stop_load
  echo "run $i: $([ $status -eq 0 ] && echo passed || echo "FAILED (status $status)") in $((end - start)) s;" \
    "load average at its end: $(cut -d' ' -f1-3 /proc/loadavg)"
  grep -E 'tests passed|tests failed' "$dir/run-$i.log" | sed 's/^/  /'
  echo "  slowest tests (seconds):"
  slowest "$dir/run-$i.log" | sed 's/^/    /'
  if [ $status -ne 0 ]; then
    grep -A20 'The following tests FAILED' "$dir/run-$i.log" | sed 's/^/  /' || true
    exit 1
  fi
done
