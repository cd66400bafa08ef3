#!/usr/bin/env bash
# Runs each fuzz target of build/fuzz for a bounded time, from the seed
# corpora, and fails on the first finding (the input is left in build/fuzz).
#
#   scripts/run-fuzzers.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
rm -rf "$build/seeds"
fuzz/seeds.sh "$build/seeds"
for target in fuzz_read_level fuzz_read_speed fuzz_descent_report; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build/$target-" "$corpus" "$build/seeds/$target" 2>"$build/$target.log" || {
    tail -n 40 "$build/$target.log"
    echo "$target: finding, see $build/$target.log" >&2
    exit 1
  }
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec):' "$build/$target.log"
done
