#!/usr/bin/env bash
# make fuzz: runs the fuzz target for a bounded time and ends with a sentence of what it found.
#
#   run.sh FUZZER SECONDS CORPUS KEPT_CORPUS CRASHES
set -uo pipefail
fuzzer=$1 seconds=$2 corpus=$3 kept=$4 crashes=$5
log=$(dirname "$corpus")/fuzz.log

"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$corpus" "$kept" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
inputs=$(find "$corpus" -type f | wc -l)
if ((status == 0)); then
    echo "make fuzz: no fault found in ${runs:-?} runs over $seconds s;" \
        "$corpus holds $inputs inputs"
else
    found=$(sed -n 's/.*Test unit written to //p' "$log" | tail -1)
    echo "make fuzz: a fault found (exit status $status); its input is ${found:-in $crashes/}." \
        "Commit it with the fix: make test replays every input there"
fi
exit "$status"
