#!/usr/bin/env bash
# Times descent-calc --batch over a million generated lines (batch-lines.sh),
# about half of which fail, and reports the wall time and the peak memory.
#
#   bench/batch.sh [path/to/descent-calc] [lines]
set -euo pipefail
calc=${1:-build/dev/cli/descent-calc}
lines=${2:-1000000}
input=$(mktemp)
trap 'rm -f "$input"' EXIT

"$(dirname "$0")/batch-lines.sh" "$lines" >"$input"

# Peak memory from GNU time where it is installed (Debian's package "time").
measure=()
[ -x /usr/bin/time ] && measure=(/usr/bin/time -f '%M' -o "$input.mem")
start=$EPOCHREALTIME
"${measure[@]}" "$calc" --batch <"$input" >"$input.out"
end=$EPOCHREALTIME
failures=$(grep -vc '^ok' "$input.out" || true)
awk -v l="$(wc -l <"$input.out")" -v f="$failures" -v s="$start" -v e="$end" \
  'BEGIN { printf "lines: %d (failures: %d)\nwall: %.3f s\n", l, f, e - s }'
[ -f "$input.mem" ] && echo "peak memory: $(cat "$input.mem") KiB"
rm -f "$input.out" "$input.mem"
