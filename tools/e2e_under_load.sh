#!/bin/sh
# Runs end-to-end cases again and again beside busy loops, the way a loaded
# CI machine runs them, and counts the failures. A case that fails by chance
# here will fail by chance in CI.
#   tools/e2e_under_load.sh RUNS BUSY SCRIPT CASE...   (from the project root, after a build)
# e.g. tools/e2e_under_load.sh 30 2 managed f11_fills_one_of_two_monitors
# Each failure's output is kept in build/under-load/. Debian's own python3 runs
# them, as CTest does: it has python3-xlib and PIL.
set -u
runs=$1 busy=$2 script=$3
shift 3
out=build/under-load
mkdir -p "$out"
pids=""
i=0
while [ "$i" -lt "$busy" ]; do
    sh -c 'while :; do :; done' &
    pids="$pids $!"
    i=$((i + 1))
done
trap 'kill $pids 2>/dev/null' EXIT INT TERM
for case in "$@"; do
    failed=0 run=1
    while [ "$run" -le "$runs" ]; do
        if ! /usr/bin/python3 "tests/e2e/$script.py" build/out "$case" >"$out/$case.$run.log" 2>&1; then
            failed=$((failed + 1))
            echo "$case: run $run failed: $(grep '^FAIL' "$out/$case.$run.log" | head -1)"
        else
            rm -f "$out/$case.$run.log"
        fi
        run=$((run + 1))
    done
    echo "$case: $failed of $runs failed beside $busy busy loops"
done
