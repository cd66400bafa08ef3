#!/usr/bin/env bash
# Times descent-calc --batch over a million generated lines, about half of
# which fail (bad texts, zero speeds, speeds too large for the airspeed), and
# reports the wall time and the peak memory. A descent-calc.exe runs under
# Wine, in the Wine prefix of its build (BUILD_DIR/wine) unless WINEPREFIX
# names another.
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

awk -v n="$lines" 'BEGIN {
  split("14100 13100 12100 11600 11100 10600 10100 9600 9100 8600 8100 7800 7500 7200 " \
        "6900 6600 6300 6000 5700 5400 5100 4800 4500 4200 3900 3600 3300 3000 2700 " \
        "2400 2100 1800 1500 1200 900", levels, " ")
  srand(1)
  for (i = 0; i < n; i++) {
    start = levels[int(rand() * 35) + 1]; end = levels[int(rand() * 35) + 1]
    vertical = int(rand() * 30) + 1; indicated = int(rand() * 500) + 200
    kind = i % 8
    if (kind == 1) start = start "m"           # EConvertError on a level
    else if (kind == 3) indicated = " " indicated " "  # EConvertError on a speed
    else if (kind == 5) vertical = 0           # EZeroDivide or EInvalidOp
    else if (kind == 7) vertical = 1000        # EInvalidOp: steeper than possible
    printf "%s\t%s\t%s\t%s\n", start, end, vertical, indicated
  }
}' >"$input"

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
