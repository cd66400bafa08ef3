#!/usr/bin/env bash
# descent-planner.exe under Wine on Xvfb, driven as a user drives it with
# xdotool: the form's place and size, the first worked example shown in the
# sky-blue panel, a failure's message box (its title and text) during which
# the form takes no input, Alt+F4 ending the program with 0, the fields' text
# selected on keyboard focus only, start requests to maximise and to minimise
# without activation (the form hidden until restored), the taskbar button's
# menu minimising and restoring the form, and the layout scaled on a
# 120-pixel-per-inch screen.
#
#   window_wine_test.sh PLANNER.exe WINDOW_PROBE.exe WINEPREFIX SCREENSHOT_DIR
#
# Screenshots of each step are left in SCREENSHOT_DIR. Exits 77 (skipped)
# when Xvfb, xdotool or Wine is missing.
#
# There is no window manager but for the maximised start: Wine draws the
# frame itself, so the X window's geometry is the form's outer rectangle.
set -euo pipefail
planner=$1
probe=$2
export WINEPREFIX=$3
shots=$4
here=$(cd "$(dirname "$0")" && pwd)
run=$here/../../cmake/wine-run.sh

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
command -v wine64 >/dev/null || [ -x /usr/lib/wine/wine64 ] || { echo "SKIP: no wine64"; exit 77; }

work=$(mktemp -d)
xvfb_pid=
planner_pid=
manager_pid=
cleanup() {
  [ -z "$planner_pid" ] || kill "$planner_pid" 2>/dev/null || true
  [ -z "$manager_pid" ] || kill "$manager_pid" 2>/dev/null || true
  "$run" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots"
rm -f "$shots"/*.png

fail() {
  echo "FAIL: $*"
  [ ! -s "$work/planner.log" ] || { echo "--- output:"; head -20 "$work/planner.log"; }
  exit 1
}
# Runs a check until it passes, for up to 30 seconds (Wine starts slowly).
eventually() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
eventually test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")" LC_ALL=C.UTF-8

title='Расчёт параметров снижения'
sky_blue="srgb(166,202,240)"
shot() { import -window root "$shots/$1.png"; }
pixel() { convert "$shots/$1.png" -format "%[pixel:p{$2,$3}]" info:; }
# Whether the sky-blue panel in a screenshot shows dark text.
panel_has_text() {
  [ "$(convert "$shots/$1.png" -crop "252x57+$((left_x + 397))+$((top_y + 275))" \
    +repage -threshold 30% -format "%[fx:mean<1]" info:)" = 1 ]
}
form() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1; }
form_shown() { [ -n "$(form)" ]; }
geometry() { xdotool getwindowgeometry --shell "$1"; }
# The probe's report; its lines end in CR LF.
probe() { "$run" "$probe" "$@" | tr -d '\r'; }
state_is() { [ "$(probe state 2>/dev/null)" = "$1" ]; }
no_box() { ! "$run" "$probe" box >/dev/null 2>&1; }
start() {
  "$run" "$@" >"$work/planner.log" 2>&1 &
  planner_pid=$!
  eventually form_shown || fail "the form did not appear"
  sleep 1  # the first paint
}
# Waits for the program started last to end, and checks its exit status.
ended_with_0() {
  local status=0
  timeout 20 tail --pid="$planner_pid" -f /dev/null || fail "$1 did not end the program"
  wait "$planner_pid" || status=$?
  planner_pid=
  [ "$status" -eq 0 ] || fail "the program ended with $status after $1"
}
# Ends the program with Alt+F4 and checks its exit status.
close_with_alt_f4() {
  xdotool windowactivate --sync "$(form)" 2>/dev/null || true
  xdotool key alt+F4
  ended_with_0 Alt+F4
}

echo "The form's place and size"
start "$planner"
window=$(form)
eval "$(geometry "$window")"
[ "$X,$Y" = "192,114" ] || fail "the form is at $X,$Y, not 192,114"
# The frame is as wide on the left, right and bottom; the caption adds to the top.
border=$(((WIDTH - 749) / 2))
top=$((HEIGHT - 349 - border))
[ $((WIDTH - 2 * border)) -eq 749 ] || fail "odd frame: $WIDTH wide"
left_x=$((X + border)) top_y=$((Y + top))
echo "outer ${WIDTH}x${HEIGHT}, client at +$border+$top"
shot start
[ "$(pixel start $((left_x + 500)) $((top_y + 300)))" != "$sky_blue" ] ||
  fail "the panel shows before any calculation"

echo "The first worked example"
# ComboBox1 has the focus; typing completes from the list.
xdotool type --delay 30 "101"
xdotool key Tab Tab
xdotool type --delay 30 "42"
xdotool key Tab ctrl+a
xdotool type "10"
xdotool key Tab ctrl+a
xdotool type "500"
xdotool key shift+Tab shift+Tab shift+Tab space
sleep 1
shot worked-example
for corner in "397 275" "648 331"; do
  set -- $corner
  [ "$(pixel worked-example $((left_x + $1)) $((top_y + $2)))" = "$sky_blue" ] ||
    fail "the panel's corner ($1,$2) is not sky blue"
done
[ "$(pixel worked-example $((left_x + 396)) $((top_y + 300)))" != "$sky_blue" ] ||
  fail "the panel starts left of 397"
panel_has_text worked-example || fail "the panel shows no text"

echo "A failure's message box"
# Edit1 (vertical speed) to 0: division by zero.
xdotool key shift+Tab shift+Tab ctrl+a
xdotool type "0"
xdotool key shift+Tab shift+Tab shift+Tab space
eventually "$run" "$probe" box >/dev/null 2>&1 || fail "no message box"
shot message-box
probe box >"$work/box"
expected=$(printf 'descent-planner\tFloating point division by zero.\tdisabled')
[ "$(cat "$work/box")" = "$expected" ] || fail "the box shows: $(cat "$work/box")"
# The panel stays, empty (the box covers its middle).
[ "$(pixel message-box $((left_x + 640)) $((top_y + 328)))" = "$sky_blue" ] ||
  fail "the panel did not stay"
xdotool key Return
eventually no_box || fail "the box did not close"

echo "Alt+F4"
close_with_alt_f4

echo "Selection on keyboard focus only"
start "$planner"
# From ComboBox1 the keyboard goes to Button1, ComboBox2, Edit1 and Edit2.
xdotool key Tab Tab Tab Tab
[ "$(probe focus)" = "$(printf '0\t0\t1')" ] ||
  fail "Tab into Edit2 did not select its text: $(probe focus | tr '\t' ' ')"
# A click into Edit1 places the caret and selects nothing.
xdotool mousemove $((left_x + 123 + 30)) $((top_y + 256 + 10)) click 1
sleep 0.5
read -r text from to <<<"$(probe focus)"
[ "$text" = 0 ] && [ "$from" = "$to" ] ||
  fail "a click into Edit1 left $text selected from $from to $to"

close_with_alt_f4

echo "A start request to maximise"
# Wine maximises the window on the Windows side but leaves the sizing of the
# X window to the window manager; without one the form keeps its size on
# screen. Openbox is run for this step.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  manager_pid=$!
  sleep 1
fi
start start /wait /max /unix "$planner"
if [ -n "$manager_pid" ]; then
  eventually bash -c "xdotool getwindowgeometry --shell $(form) | grep -qx WIDTH=1280" ||
    fail "the maximised form does not fill the screen"
fi
shot maximised
close_with_alt_f4
if [ -n "$manager_pid" ]; then
  kill "$manager_pid"
  wait "$manager_pid" 2>/dev/null || true
  manager_pid=
fi

echo "A start request to minimise without activation; the taskbar button's menu"
"$run" "$probe" start 7 "$planner" >"$work/planner.log" 2>&1 &
planner_pid=$!
eventually state_is "application minimised, form hidden, form inactive" ||
  fail "after a minimised start: $(probe state)"
shot minimised
! form_shown || fail "the form is on screen after a minimised start"
# Restore, Minimize and Close as the taskbar button's menu sends them; the
# form comes back where it was built.
probe taskbar restore
eventually state_is "application normal, form normal, form active" ||
  fail "Restore on the taskbar menu left: $(probe state)"
eventually form_shown || fail "the form is not on screen after Restore"
eval "$(geometry "$(form)")"
[ "$X,$Y" = "192,114" ] || fail "after Restore the form is at $X,$Y, not 192,114"
probe taskbar minimise
eventually state_is "application minimised, form hidden, form inactive" ||
  fail "Minimize on the taskbar menu left: $(probe state)"
eventually bash -c "! xdotool search --onlyvisible --name '^$title\$' >/dev/null" ||
  fail "the form is still on screen after Minimize"
shot minimised-from-taskbar
probe taskbar restore
eventually state_is "application normal, form normal, form active" ||
  fail "the second Restore left: $(probe state)"
eval "$(geometry "$(form)")"
[ "$X,$Y" = "192,114" ] || fail "after the second Restore the form is at $X,$Y"
probe taskbar close
ended_with_0 "Close on the taskbar menu"

echo "120 pixels per inch"
"$run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
"$run" wineboot -r >/dev/null 2>&1 || true
start "$planner"
eval "$(geometry "$(form)")"
shot dpi-120
echo "outer ${WIDTH}x${HEIGHT} at 120 pixels per inch"
[ "$WIDTH" -gt 800 ] || fail "the layout is not scaled at 120 pixels per inch (${WIDTH} wide)"
close_with_alt_f4
echo "PASS"
