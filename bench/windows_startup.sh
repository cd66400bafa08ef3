#!/usr/bin/env bash
# Start-up to first paint under Wine, on Xvfb: descent-planner.exe's start-up
# (descent-startup-probe.exe, which starts as win32/Project1.cpp does, with
# the program's resources) against a plain Win32 window with the same
# controls and no picture, icons or screen-reader names
# (descent-minimal-window.exe). Each program exits as soon as its first paint
# is done; the runs alternate between the two. Prints each one's median, the
# ratio (the goal is 1.10 or less) and the sizes of the Windows programs.
#
#   bench/windows_startup.sh [BUILD_DIR [RUNS]]     defaults: build/windows, 20
#
# The build's Wine prefix (BUILD_DIR/wine) is used. Its wineserver outlives
# each program by a few seconds, so the runs, one after another, time the
# programs' start-up and not the server's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
runs=${2:-20}
probe=$build/bench/descent-startup-probe.exe
minimal=$build/bench/descent-minimal-window.exe
for program in "$probe" "$minimal"; do
  [ -f "$program" ] || { echo "windows_startup.sh: $program is not built" >&2; exit 1; }
done
export WINEPREFIX=$(cd "$build" && pwd)/wine
run=$PWD/cmake/wine-run.sh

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
[ -s "$work/display" ] || { echo "windows_startup.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# One run: the wall-clock time from starting the program to its exit after
# the first paint, and the processor time it used (user and system), in ms.
run_once() {
  local TIMEFORMAT='%R %U %S' times
  times=$({ time "$run" "$1" >/dev/null 2>&1; } 2>&1) ||
    { echo "windows_startup.sh: $1 failed" >&2; exit 1; }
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
  printf "start-up to first paint under Wine, medians of %d runs    wall      processor\n", n
  printf "  descent-planner.exe:                  %6.0f ms   %6.0f ms\n", pw, pc
  printf "  minimal window:                       %6.0f ms   %6.0f ms\n", mw, mc
  printf "  ratio:                                %6.3f      %6.3f\n", pw / mw, pc / mc
  printf "goal: a wall-clock ratio of at most 1.10: %s\n", (pw / mw <= 1.10) ? "met" : "MISSED"
}'

# The programs as built and as shipped (stripped, in the installer and zip).
strip=$(command -v x86_64-w64-mingw32-strip || true)
echo "sizes of the .exe files, as built and stripped:"
for program in "$build/win32/descent-planner.exe" "$build/cli/descent-calc.exe"; do
  [ -f "$program" ] || continue
  stripped=-
  if [ -n "$strip" ]; then
    "$strip" -o "$work/stripped.exe" "$program"
    stripped=$(stat -c %s "$work/stripped.exe")
  fi
  printf "  %-22s %9d  %9s bytes\n" "$(basename "$program")" "$(stat -c %s "$program")" "$stripped"
done
