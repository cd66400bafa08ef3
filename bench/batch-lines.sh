#!/usr/bin/env bash
# Writes LINES generated input lines for descent-calc --batch, the same ones
# every time: about half of them fail (bad texts, zero speeds, speeds too
# large for the airspeed).
#
#   bench/batch-lines.sh [lines] > input
set -euo pipefail
lines=${1:-1000000}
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
}'
