#!/usr/bin/env bash
# The real program under a real window manager on Xvfb, driven with xdotool:
# one window in the taskbar's list, a frame that can be minimised from the
# taskbar and restored but neither resized, maximised nor made full screen,
# its class tied to the menu entry, the error report, and Alt+F4 ending the
# program with status 0.
#
#   window_wm_test.sh WM DESCENT_PLANNER DESKTOP_ENTRY SCREENSHOT_DIR
#
# WM is icewm or openbox. Screenshots are left in SCREENSHOT_DIR. Exits 77
# (skipped) when Xvfb or xdotool is not installed.
set -euo pipefail
wm=$1
planner=$2
entry=$3
shots=$4

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
for tool in "$wm" xwininfo xprop import; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
wm_pid=
planner_pid=
cleanup() {
  [ -z "$planner_pid" ] || kill "$planner_pid" 2>/dev/null || true
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots"
rm -f "$shots"/*.png

fail() {
  echo "FAIL ($wm): $*"
  [ ! -s "$work/planner.log" ] || { echo "--- program's output:"; cat "$work/planner.log"; }
  exit 1
}
eventually() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
eventually test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 HOME="$work"
displayed() { xprop -root >/dev/null 2>&1; }
eventually displayed || fail "the display $DISPLAY does not answer"
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# A window manager that starts while the loaded machine's server is still
# settling may fail to connect; it gets three tries.
for _ in 1 2 3; do
  "$wm" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  ! eventually wm_running || break
  kill "$wm_pid" 2>/dev/null || true
  wm_pid=
done
[ -n "$wm_pid" ] || fail "$wm did not start: $(cat "$work/wm.log")"

shot() { import -window root "$shots/$1.png"; }
props() { xprop -id "$main" "$@"; }
state() { props _NET_WM_STATE WM_STATE; }
visible_box() { xdotool search --onlyvisible --name '^descent-planner$' 2>/dev/null | head -1; }
ended() {
  local s
  s=$(awk '{print $3}' "/proc/$planner_pid/stat" 2>/dev/null || true)
  [ -z "$s" ] || [ "$s" = Z ]
}

# The window's outer rectangle, frame included, as "left top right bottom".
outer() {
  local info extents
  info=$(xwininfo -id "$main")
  extents=$(props _NET_FRAME_EXTENTS | grep -o '[0-9].*' | tr -d ,)
  read -r l r t b <<<"$extents"
  awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
    /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2}
    END {print x-l, y-t, x+w+r, y+h+b}' <<<"$info"
}
start() {
  "$@" "$planner" >"$work/planner.log" 2>&1 &
  planner_pid=$!
  main=$(timeout 10 xdotool search --sync --onlyvisible --pid "$planner_pid" | head -1) ||
    fail "no window appeared"
  sleep 0.5
}

echo "On a small screen with a scale factor: within the work area"
start env QT_SCALE_FACTOR=1.5
# The first desktop's work area: x, y, width, height.
read -r area_x area_y area_w area_h <<<"$(xprop -root _NET_WORKAREA | grep -o '[0-9]\+' | head -4 | xargs)"
read -r left top right bottom <<<"$(outer)"
shot 0-scaled
[ "$left" -ge "$area_x" ] && [ "$top" -ge "$area_y" ] &&
  [ "$right" -le $((area_x + area_w)) ] && [ "$bottom" -le $((area_y + area_h)) ] ||
  fail "the scaled window's frame $left,$top-$right,$bottom leaves the work area" \
    "${area_w}x$area_h+$area_x+$area_y"
kill "$planner_pid"
wait "$planner_pid" 2>/dev/null || true

start
read -r left top _ _ <<<"$(outer)"
[ "$left,$top" = "192,114" ] || fail "the frame at $left,$top, not at the designed 192,114"

echo "The window in the taskbar's list, once, and tied to its menu entry"
listed=0
for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
  [ "$(xprop -id "$id" _NET_WM_PID | awk '{print $3}')" != "$planner_pid" ] ||
    listed=$((listed + 1))
done
[ "$listed" -eq 1 ] || fail "the program has $listed windows in the client list, not 1"
! state | grep -q SKIP_TASKBAR || fail "the window skips the taskbar: $(state)"
class=$(props WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
grep -qx "StartupWMClass=$class" "$entry" ||
  fail "the menu entry's StartupWMClass is not the window's class '$class'"

echo "The frame: minimise and close, no resizing, no maximising"
actions=$(props _NET_WM_ALLOWED_ACTIONS)
for action in MINIMIZE CLOSE MOVE; do
  grep -q "_NET_WM_ACTION_$action" <<<"$actions" || fail "the frame cannot $action: $actions"
done
for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
  ! grep -q "_NET_WM_ACTION_$action" <<<"$actions" || fail "the frame can $action: $actions"
done
xdotool windowactivate --sync "$main"
size() { xwininfo -id "$main" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'; }
[ "$(size)" = "749x349" ] || fail "client area $(size), not 749x349"
shot 1-window
# Window managers bind full screen to keys of their own; this asks for it as
# a pager does, through the root window.
xdotool key --clearmodifiers alt+F11 super+F11 2>/dev/null || true
sleep 1
[ "$(size)" = "749x349" ] || fail "the window grew to $(size)"
! state | grep -q FULLSCREEN || fail "the window stayed full screen: $(state)"

echo "Minimising from the taskbar and restoring"
xdotool windowminimize --sync "$main"
eventually bash -c "xprop -id $main WM_STATE | grep -q Iconic" || fail "not minimised"
xdotool windowactivate --sync "$main"
eventually bash -c "xprop -id $main WM_STATE | grep -q Normal" || fail "not restored"
[ "$(xwininfo -id "$main" | awk '/Map State/ {print $3}')" = IsViewable ] ||
  fail "the restored window is not viewable"

echo "The error report over the window"
xdotool mousemove --window "$main" 700 324 click 1
eventually test -n "$(visible_box)" || fail "no error report appeared"
sleep 0.5
shot 2-error-report
xdotool windowactivate --sync "$(visible_box)"
xdotool key Return
eventually test -z "$(visible_box)" || fail "the error report did not close on Enter"

echo "Closing by Alt+F4"
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+F4
eventually ended || fail "the program did not end on Alt+F4"
status=0
wait "$planner_pid" || status=$?
planner_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS"
