#!/usr/bin/env bash
# The real program under Xvfb, driven as a user drives it, with xdotool: where
# its window opens and how big it is, the first worked example that shows the
# sky-blue report panel, a failure that brings up the error report, and
# closing the window, after which the program ends with status 0. First,
# the program without a display (one line, status 1) and its --help and
# --version, which need none.
#
#   window_x11_test.sh DESCENT_PLANNER X11_CLOSE_WINDOW SCREENSHOT_DIR
#
# Screenshots of each step are left in SCREENSHOT_DIR. Exits 77 (skipped)
# when Xvfb or xdotool is not installed.
#
# There is no window manager under Xvfb: a window has no frame, so its outer
# and inner top-left corners are the same point, and the position the program
# asks a window manager for is checked in its size hints. Nothing gives a
# window the keyboard unless asked, so the test asks, as a window manager
# would on a new window.
set -euo pipefail
planner=$1
close_window=$2
shots=$3

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
for tool in xwininfo xprop import convert; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
planner_pid=
cleanup() {
  [ -z "$planner_pid" ] || kill "$planner_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots"
rm -f "$shots"/*.png

fail() {
  echo "FAIL: $*"
  [ ! -s "$work/planner.log" ] || { echo "--- program's output:"; cat "$work/planner.log"; }
  exit 1
}
# Runs a check until it passes, for up to 10 seconds.
eventually() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

echo "Without a display, and --help and --version"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$planner" >/dev/null 2>"$work/nodisplay" ||
  status=$?
[ "$status" -eq 1 ] || fail "without a display the program ended with $status, not 1"
[ "$(wc -l <"$work/nodisplay")" -eq 1 ] ||
  fail "without a display the program printed: $(cat "$work/nodisplay")"
for option in --help --version; do
  env -u DISPLAY "$planner" "$option" >"$work/option" ||
    fail "descent-planner $option failed"
  grep -q descent-planner "$work/option" || fail "descent-planner $option printed nothing useful"
done

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
eventually test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

sky_blue="srgb(166,202,240)"
# The report panel (Label1, client 397,275 252x57) on the screen.
panel="252x57+589+389"

shot() { import -window root "$shots/$1.png"; }
pixel() { convert "$shots/$1.png" -format "%[pixel:p{$2,$3}]" info:; }
colours() { convert "$shots/$1.png" -crop "$2" +repage -format %k info:; }
visible_box() { xdotool search --onlyvisible --name '^descent-planner$' 2>/dev/null | head -1; }
ended() {
  local state
  state=$(awk '{print $3}' "/proc/$planner_pid/stat" 2>/dev/null || true)
  [ -z "$state" ] || [ "$state" = Z ]
}

echo "Starting the program"
"$planner" >"$work/planner.log" 2>&1 &
planner_pid=$!
main=$(timeout 10 xdotool search --sync --onlyvisible --pid "$planner_pid" | head -1) ||
  fail "no window appeared"

echo "Checking the window's place, size, frame and caption"
info=$(xwininfo -id "$main")
at=$(awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x "," y}' <<<"$info")
size=$(awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}' <<<"$info")
[ "$at" = "192,114" ] || fail "window at $at, not 192,114"
[ "$size" = "749x349" ] || fail "client area $size, not 749x349"
hints=$(xprop -id "$main" WM_NORMAL_HINTS _NET_WM_WINDOW_TYPE _NET_WM_NAME)
for expected in "location: 192, 114" "minimum size: 749 by 349" "maximum size: 749 by 349" \
  "_NET_WM_WINDOW_TYPE_UTILITY" '"Расчёт параметров снижения"'; do
  grep -qF "$expected" <<<"$hints" || fail "window properties lack '$expected': $hints"
done

xdotool windowfocus --sync "$main"
eventually test "$(xdotool getwindowfocus)" = "$main" || fail "the window did not take the focus"
sleep 0.3
shot 1-start
[ "$(pixel 1-start 834 439)" != "$sky_blue" ] || fail "the report panel shows at start"

echo "Typing the first worked example and clicking the button"
# ComboBox1 has the focus with its text selected; Tab passes the button.
xdotool type --delay 50 10100
xdotool key --delay 50 Tab Tab
xdotool type --delay 50 4200
xdotool key Tab
xdotool type --delay 50 10
xdotool key Tab
xdotool type --delay 50 500
xdotool mousemove --window "$main" 700 324 click 1
report_shown() {
  shot 2-report
  [ "$(pixel 2-report 834 439)" = "$sky_blue" ] && [ "$(colours 2-report "$panel")" -gt 1 ]
}
eventually report_shown || fail "no sky-blue panel with a report (see $shots/2-report.png)"

echo "Provoking a failure: a vertical speed of 0"
xdotool key --delay 50 Tab Tab
xdotool type --delay 50 0
xdotool mousemove --window "$main" 700 324 click 1
eventually test -n "$(visible_box)" || fail "no error report appeared"
box=$(visible_box)
sleep 0.3
shot 3-error-report
xdotool windowfocus --sync "$box"
xdotool key Return
eventually test -z "$(visible_box)" || fail "the error report did not close on Enter"
panel_empty() {
  shot 4-after-failure
  [ "$(pixel 4-after-failure 834 439)" = "$sky_blue" ] &&
    [ "$(colours 4-after-failure "$panel")" -eq 1 ]
}
eventually panel_empty || fail "the panel is not an empty sky-blue box after the failure"

echo "Closing the window"
"$close_window" "$main"
eventually ended || fail "the program did not end when its window closed"
status=0
wait "$planner_pid" || status=$?
planner_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS"
