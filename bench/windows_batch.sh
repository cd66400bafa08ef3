#!/usr/bin/env bash
# descent-calc.exe --batch over bench/batch.sh's million lines under Wine,
# against the Linux build: runs alternating between the two, RUNS of each,
# then the median wall times, the ratio, and Wine's own start-up (a run over
# one line), which is no part of the program's work.
#
#   bench/windows_batch.sh [LINUX_BUILD [WINDOWS_BUILD [RUNS]]]
#                                  defaults: build/dev, build/windows, 3
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build/dev}/cli/descent-calc
windows=${2:-build/windows}/cli/descent-calc.exe
runs=${3:-3}
for program in "$linux" "$windows"; do
  [ -f "$program" ] || { echo "windows_batch.sh: $program is not built" >&2; exit 1; }
done
export WINEPREFIX=${WINEPREFIX:-$(cd "${2:-build/windows}" && pwd)/wine}

work=$(mktemp -d)
keeper_pid=
writer_pid=
cleanup() {
  # The end of the pipe's input ends the waiting program.
  [ -z "$writer_pid" ] || kill "$writer_pid" 2>/dev/null || true
  [ -z "$keeper_pid" ] || wait "$keeper_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# One descent-calc.exe waits on a pipe that sleep holds open throughout, so
# that Wine's server stays up between the runs and no run pays for starting
# it. Only sleep holds the pipe's writing end, so Wine's own processes, which
# inherit what their starter has open, cannot keep it open.
mkfifo "$work/keep"
sleep 100000 >"$work/keep" &
writer_pid=$!
cmake/wine-run.sh "$windows" --batch <"$work/keep" >/dev/null 2>&1 &
keeper_pid=$!

wall() { bench/batch.sh "$@" | awk '/^wall:/ {printf "%.0f\n", $2 * 1000}'; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
wall "$windows" 1 >/dev/null
for _ in $(seq "$runs"); do
  wall "$linux" >>"$work/linux"
  wall "$windows" >>"$work/windows"
  wall "$windows" 1 >>"$work/start"
done
awk -v l="$(median <"$work/linux")" -v w="$(median <"$work/windows")" \
  -v s="$(median <"$work/start")" -v n="$runs" 'BEGIN {
  printf "descent-calc --batch, 1,000,000 lines, medians of %d runs (wall)\n", n
  printf "  Linux:                    %6.0f ms\n", l
  printf "  Windows, under Wine:      %6.0f ms   ratio %.2f\n", w, w / l
  printf "  Wine start-up (one line): %6.0f ms   ratio without it %.2f\n", s, (w - s) / l
}'
