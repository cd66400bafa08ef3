#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into DIR/<target>/, from the
# inputs of the unit tests' tables. The first byte of a level or a report
# input chooses the decimal separator: "0" the point, "1" the comma, "2" a
# two-byte one; a speed has none.
#
#   fuzz/seeds.sh DIR
set -euo pipefail
dir=$1
mkdir -p "$dir"/fuzz_read_level "$dir"/fuzz_read_speed "$dir"/fuzz_descent_report

n=0
seed() {  # seed TARGET BYTES
  n=$((n + 1))
  printf '%b' "$2" >"$dir/$1/seed-$n"
}

for text in '010100' '0  10100  ' '0+10100' '0-900' '0-0' '010100.0' '01.01E4' '0141e2' \
  '01e0000000000000000000005' '05.' '0.5' '0.' '01E' '01e+' '01e-0' '00.1' '01e-400' \
  '04.9e-324' '02e-324' '00e4999' '01.7976931348623158e308' '0' '0   ' '0-' '0- 1' \
  '0+-1' '01 0' '01.2.3' '0E5' '0\t1' '0INF' '0NAN' '00x10' '01,5' '01E5000' '01e4999' \
  '01e400' '0-1e400' '01e4932' '01.79769313486231581e308' '110100,0' '11,01E4' '1,' \
  '110100.0' '21\xd9\xab5' '21\xd95'; do
  seed fuzz_read_level "$text"
done

for text in '500' '  500' '+500' '-10' '007' '2147483647' '-2147483648' '$1F4' '0x1F4' \
  '0X1f4' 'x1F4' 'X1F4' ' -$10' '$FFFFFFFF' '$80000000' '-$80000000' '$000000001F4' \
  '' ' ' '50 ' '-' '- 5' '+-5' '5-' '2147483648' '-2147483649' '1.0' '1e3' '$' '0x' \
  '$G' '0x-5' '$100000000' '\t5'; do
  seed fuzz_read_speed "$text"
done

# START 0x1F END 0x1F VERTICAL 0x1F INDICATED
for fields in '10100 4200 10 500' '14100 900 15 550' '4200 10100 10 500' \
  '10100 4200 -10 500' '6000 6000 5 400' '14100 12100 10 300' '2700 2400 8 400' \
  '14100 13100 16 250' '1000 281 2 400' '14100 2100 28 400' '1500 1200 5 17' \
  '10100 4200 200 500' '10100 4200 201 500' '14100 14100 0 0' '10100 4200 0 500' \
  '10100 4200 10 0' '1e30 900 10 500' '1e17 0 1 500' '1e18 0 1 2147483647' \
  '9223372036854774784 0 1 4' 'abc x y z' '10100 4200 bad bad'; do
  set -- $fields
  seed fuzz_descent_report "0$1\x1f$2\x1f$3\x1f$4"
  seed fuzz_descent_report "1$1\x1f$2\x1f$3\x1f$4"
done
