#!/usr/bin/env bash
# Start-up to first paint, under Xvfb: the main window's start-up
# (descent-startup-probe, which starts as window/Project1.cpp does) against a
# plain Qt window with the same controls and no picture, form file, resources
# or style sheets (descent-minimal-window). Each program exits as soon as its
# first paint has reached the X server; the runs alternate between the two.
# Prints each one's median and the ratio; the goal is a ratio of 1.10 or less.
#
#   bench/startup.sh [BUILD_DIR [RUNS]]     defaults: build/dev, 20
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
runs=${2:-20}
probe=$build/bench/descent-startup-probe
minimal=$build/bench/descent-minimal-window
for program in "$probe" "$minimal"; do
  [ -x "$program" ] || { echo "startup.sh: $program is not built" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One run: the wall-clock time from starting the program to its exit after
# the first paint, and the processor time it used (user and system), in ms.
# The processor time varies less when other work shares the machine.
run_once() {
  local TIMEFORMAT='%R %U %S' times
  times=$({ time "$1" >/dev/null 2>&1; } 2>&1) || { echo "startup.sh: $1 failed" >&2; exit 1; }
  awk '{printf "%.0f %.0f\n", $1 * 1000, ($2 + $3) * 1000}' <<<"$times"
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One run of each first, so that both find the libraries and fonts cached.
run_once "$probe" >/dev/null
run_once "$minimal" >/dev/null
for _ in $(seq "$runs"); do
  run_once "$probe" >>"$work/probe"
  run_once "$minimal" >>"$work/minimal"
done
probe_wall=$(cut -d' ' -f1 "$work/probe" | median)
probe_cpu=$(cut -d' ' -f2 "$work/probe" | median)
minimal_wall=$(cut -d' ' -f1 "$work/minimal" | median)
minimal_cpu=$(cut -d' ' -f2 "$work/minimal" | median)
awk -v pw="$probe_wall" -v pc="$probe_cpu" -v mw="$minimal_wall" -v mc="$minimal_cpu" \
  -v n="$runs" 'BEGIN {
  printf "start-up to first paint, medians of %d runs    wall      processor\n", n
  printf "  descent-planner window:               %6.0f ms   %6.0f ms\n", pw, pc
  printf "  minimal window:                       %6.0f ms   %6.0f ms\n", mw, mc
  printf "  ratio:                                %6.3f      %6.3f\n", pw / mw, pc / mc
  printf "goal: a wall-clock ratio of at most 1.10: %s\n", (pw / mw <= 1.10) ? "met" : "MISSED"
}'
