#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a scratch root
# and checks what a user would get from it: the control fields, both programs
# running from the unpacked tree with a clean environment, the desktop entry
# and the metainfo file passing their validators and agreeing with each other
# and with the files installed, and the manual pages rendering without
# warnings.
#
#   check-package.sh CPACK BUILD-DIR [CLOSE-WINDOW]
#
# CLOSE-WINDOW is the helper that closes a window as a window manager would
# (x11-close-window of the window's tests). Without it the build has no
# window: the script checks the rest and exits with 77, which CTest reports
# as skipped.
#
# cpack runs here with -B on a scratch directory, so that its staging tree and
# the package never touch the build tree's (a `--target package` at the same
# time is safe). It installs from the build tree as it is and builds nothing:
# like every other test this one checks the last build, so build first, as
# test.sh does.
set -euo pipefail

cpack=$1
build=$2
close_window=${3:-}

scratch=$(mktemp -d)
xvfb=
planner=
cleanup() {
  local pid
  for pid in $planner $xvfb; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The package names of a Depends-like field, one a line, without versions.
field_names() { tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//'; }

# --- the package -----------------------------------------------------------
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/out" \
  >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack could not build the package"
fi
arch=$(dpkg --print-architecture)
debs=("$scratch"/out/descent-planner_*_"$arch".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
  fail "expected one descent-planner_*_$arch.deb, got: $(ls "$scratch/out")"
deb=${debs[0]}

root=$scratch/root
dpkg -x "$deb" "$root"
usr=$root/usr

# Every file under /usr, owned by root: an absolute install destination or a
# file from the builder's account would show here.
if dpkg-deb -c "$deb" | awk '$2 != "root/root" || $6 !~ /^\.\/(usr\/.*)?$/' | grep .; then
  fail "files above are outside /usr or not owned by root"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = descent-planner ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
version=$(env -i "$usr/bin/descent-calc" --version)
[ "descent-calc $(field Version)" = "$version" ] ||
  fail "Version $(field Version) does not match descent-calc's '$version'"
[ "$deb" = "$scratch/out/descent-planner_$(field Version)_$arch.deb" ] ||
  fail "file name $(basename "$deb")"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>]+@[^\>]+\>$ ]] ||
  fail "Maintainer is not 'Name <address>': $(field Maintainer)"
[ -n "$(field Section)" ] || fail "no Section"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no long Description"
# Longer lines are a text that CPack mangled, or one apt shows badly.
[ "$(field Description | LC_ALL=C.UTF-8 wc -L)" -le 80 ] ||
  fail "Description has lines over 80 columns: $(field Description)"

needed=(libc6 libstdc++6 fonts-liberation2 fontconfig)
if [ -n "$close_window" ]; then
  needed+=(libqt6widgets6 libqt6gui6 libqt6core6)
fi
depends=$(field Depends | field_names)
for name in "${needed[@]}"; do
  grep -qx -- "$name" <<<"$depends" || fail "Depends lacks $name: $(field Depends)"
done

# --- the command-line tool -------------------------------------------------
# Run as a shell would find it, with nothing from the build's environment.
mkdir -m 700 "$scratch/runtime"
installed=(env -i HOME="$scratch" PATH="$usr/bin:/usr/bin:/bin" LC_ALL=C.UTF-8
  XDG_RUNTIME_DIR="$scratch/runtime")

for program in "$usr"/bin/*; do
  if readelf -d "$program" | grep -E 'RPATH|RUNPATH'; then
    fail "$(basename "$program") keeps a library search path from the build"
  fi
done

"${installed[@]}" descent-calc 10100 4200 10 500 >"$scratch/report" ||
  fail "descent-calc 10100 4200 10 500 failed"
printf 'Время снижения  - 9 мин  50 сек\n\nПройденный путь составит  - 118 км\n' |
  cmp -s - "$scratch/report" || {
  cat -A "$scratch/report" >&2
  fail "descent-calc printed the wrong report"
}

# --- manual pages ----------------------------------------------------------
man_page() {
  local page=$usr/share/man/man1/$1.1.gz
  [ -f "$page" ] || fail "no manual page $1.1.gz"
  MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$scratch/man.txt" \
    2>"$scratch/man.err" || fail "man could not render $1.1.gz"
  if [ -s "$scratch/man.err" ]; then
    cat "$scratch/man.err" >&2
    fail "$1.1.gz renders with warnings"
  fi
  grep -q "^NAME" "$scratch/man.txt" && grep -q "$1 - " "$scratch/man.txt" ||
    fail "$1.1.gz has no NAME section naming $1"
}
man_page descent-calc
# The page is made from --help: it must carry the options, and the example
# its Russian report, which a page written in the wrong encoding loses.
for text in --batch --decimal-separator --json 'descent-calc 10100 4200 10 500' \
  'Время снижения  - 9 мин  50 сек'; do
  grep -q -- "$text" "$scratch/man.txt" || fail "descent-calc.1.gz lacks '$text'"
done

if [ -z "$close_window" ]; then
  echo "SKIP: the build has no descent-planner window; its desktop entry," \
    "metainfo, icons, manual page and start-up are not checked"
  exit 77
fi

# --- desktop entry, metainfo and icons -------------------------------------
man_page descent-planner

desktops=("$usr"/share/applications/*.desktop)
[ ${#desktops[@]} -eq 1 ] && [ -f "${desktops[0]}" ] || fail "expected one desktop entry"
desktop=${desktops[0]}
id=$(basename "$desktop" .desktop)
if ! desktop-file-validate "$desktop" >"$scratch/validate.txt" 2>&1 ||
  [ -s "$scratch/validate.txt" ]; then
  cat "$scratch/validate.txt" >&2
  fail "desktop-file-validate: $(basename "$desktop")"
fi

metainfo=$usr/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo file named after the desktop entry: $id"
appstreamcli validate --no-net "$metainfo" >"$scratch/validate.txt" 2>&1 || {
  cat "$scratch/validate.txt" >&2
  fail "appstreamcli validate: $(basename "$metainfo")"
}
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "metainfo does not launch $id.desktop"
for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo"); do
  [ -x "$usr/bin/$binary" ] || fail "metainfo provides $binary, which is not installed"
done

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry 'Name\[ru\]')" = "Расчёт параметров снижения" ] || fail "Name[ru]: $(entry 'Name\[ru\]')"
icon=$(entry Icon)
for size in 32 64 128; do
  png=$usr/share/icons/hicolor/${size}x$size/apps/$icon.png
  file -b "$png" | grep -q "^PNG image data, $size x $size," ||
    fail "no ${size}x$size PNG icon for Icon=$icon"
done

# --- the window --------------------------------------------------------------
# The command of the menu entry, started as the menu would, on an X server of
# our own; -displayfd lets the server pick a free display itself.
exec_line=$(entry Exec)
read -ra command <<<"$exec_line"
[ -x "$usr/bin/${command[0]}" ] || fail "Exec=$exec_line is not an installed program"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" \
  2>"$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
export DISPLAY=":$(head -n1 "$scratch/display")"

"${installed[@]}" DISPLAY="$DISPLAY" "${command[@]}" >"$scratch/window.log" 2>&1 &
planner=$!
title="Расчёт параметров снижения"
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) || {
  cat "$scratch/window.log" >&2
  fail "no window titled '$title' within 20 s"
}
[ "$(xdotool getwindowpid "$window")" = "$planner" ] ||
  fail "the window '$title' is not descent-planner's"

"$close_window" "$window"
# Until waited for, an ended program is a zombie, which kill -0 still finds.
ended() {
  local state
  state=$(awk '{print $3}' "/proc/$planner/stat" 2>/dev/null || true)
  [ -z "$state" ] || [ "$state" = Z ]
}
for _ in $(seq 100); do
  ended && break
  sleep 0.1
done
ended || fail "descent-planner still runs 10 s after its window was closed"
status=0
wait "$planner" || status=$?
planner=
[ "$status" -eq 0 ] || {
  cat "$scratch/window.log" >&2
  fail "descent-planner exited with $status after its window was closed"
}
echo "package $(basename "$deb"): all checks passed"
