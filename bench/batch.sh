#!/usr/bin/env bash
# Times descent-calc --batch over a million generated lines (batch-lines.sh),
# about half of which fail, and reports the wall time and the peak memory. A
# descent-calc.exe runs under Wine, in the Wine prefix of its build
# (BUILD_DIR/wine) unless WINEPREFIX names another.
#
#   bench/batch.sh [path/to/descent-calc[.exe]] [lines]
set -euo pipefail
calc=${1:-build/dev/cli/descent-calc}
lines=${2:-1000000}
runner=()
if [[ $calc == *.exe ]]; then
  runner=("$(dirname "$0")/../cmake/wine-run.sh")
  WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$calc")/.." && pwd)/wine}
  export WINEPREFIX
fi
input=$(mktemp)
trap 'rm -f "$input"' EXIT

"$(dirname "$0")/batch-lines.sh" "$lines" >"$input"

# Peak memory from GNU time where it is installed (Debian's package "time").
measure=()
[ -x /usr/bin/time ] && measure=(/usr/bin/time -f '%M' -o "$input.mem")
start=$EPOCHREALTIME
"${measure[@]}" "${runner[@]}" "$calc" --batch <"$input" >"$input.out"
end=$EPOCHREALTIME
failures=$(grep -vc '^ok' "$input.out" || true)
awk -v l="$(wc -l <"$input.out")" -v f="$failures" -v s="$start" -v e="$end" \
  'BEGIN { printf "lines: %d (failures: %d)\nwall: %.3f s\n", l, f, e - s }'
[ -f "$input.mem" ] && echo "peak memory: $(cat "$input.mem") KiB"
rm -f "$input.out" "$input.mem"
