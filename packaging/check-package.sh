#!/usr/bin/env bash
# Builds the Debian package the Debian way, twice, and checks what a user
# would get from it:
# - dpkg-buildpackage (scripts/build-package.sh) in two scratch copies of the
#   source tree at different paths, with different umasks and time zones;
#   the two builds must give byte-identical packages;
# - lintian --pedantic --display-info shows no error or warning, and none of
#   the hardening tags; every compiler call took Debian's hardening flags;
# - the debug symbols package holds the symbols of both programs;
# - unpacked into a scratch root: the control fields, the documentation,
#   both programs running from the unpacked tree with a clean environment,
#   the desktop entry and the metainfo file passing their validators and
#   agreeing with each other and with the files installed, the icons, and
#   the manual pages rendering without warnings.
# The second build comes last, so that the other checks fail early.
#
#   check-package.sh SOURCE-DIR [CLOSE-WINDOW]
#
# CLOSE-WINDOW is the helper that closes a window as a window manager would
# (x11-close-window of the window's tests). Without it the window is not
# started: the script checks the rest and exits with 77, which CTest reports
# as skipped.
#
# The builds skip the project's tests (nocheck): the test run that calls
# this script runs them itself.
set -euo pipefail

src=$1
close_window=${2:-}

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

# --- two builds --------------------------------------------------------------
build() {
  local out=$1 umask=$2 tz=$3
  mkdir -p "$out"
  if ! (umask "$umask" && TZ=$tz DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck \
    "$src/scripts/build-package.sh" "$out") >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log" >&2
    fail "dpkg-buildpackage failed in $out (log above)"
  fi
}
first=$scratch/first
build "$first" 022 UTC

arch=$(dpkg --print-architecture)
name=descent-planner
debs=("$first/${name}"_*_"$arch".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
  fail "expected one ${name}_*_$arch.deb, got: $(ls "$first")"
deb=${debs[0]}
dbgsym=${deb/\/${name}_/\/${name}-dbgsym_}
[ -f "$dbgsym" ] || fail "no debug symbols package $(basename "$dbgsym")"

# --- lintian and the build flags ----------------------------------------------
changes=("$first/${name}"_*_"$arch".changes)
status=0
lintian --pedantic --display-info --fail-on error,warning "${changes[0]}" \
  >"$scratch/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$scratch/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings (above)"
if grep -E '^[A-Z]: [^ ]+: (hardening-|binary-has-unneeded-section)' "$scratch/lintian.txt"; then
  fail "lintian found the programs built without hardening or unstripped (above)"
fi

# Every compiler call of the build (ninja shows each) takes Debian's flags.
compiles=$(grep -E '^\[[0-9]+/[0-9]+\] [^ ]*(c\+\+|g\+\+)[^ ]* .* -c ' "$first/build.log") ||
  fail "no compiler calls in the build log"
if grep -v -e '-D_FORTIFY_SOURCE=2' <<<"$compiles" | grep .; then
  fail "the compiler calls above lack -D_FORTIFY_SOURCE=2"
fi
if grep -v -e '-fstack-protector-strong' <<<"$compiles" | grep .; then
  fail "the compiler calls above lack -fstack-protector-strong"
fi

root=$scratch/root
dpkg -x "$deb" "$root"
usr=$root/usr

# The debug symbols, found by each program's build id as gdb looks them up.
dpkg -x "$dbgsym" "$scratch/dbgsym"
for program in "$usr"/bin/*; do
  id=$(readelf -nW "$program" | sed -n 's/.*Build ID: *//p')
  [ -n "$id" ] || fail "$(basename "$program") has no build id"
  debug=$scratch/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  [ -f "$debug" ] || fail "no debug symbols for $(basename "$program") in $(basename "$dbgsym")"
done

# Every file under /usr, owned by root: an absolute install destination or a
# file from the builder's account would show here.
if dpkg-deb -c "$deb" | awk '$2 != "root/root" || $6 !~ /^\.\/(usr\/.*)?$/' | grep .; then
  fail "files above are outside /usr or not owned by root"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = $name ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = math ] || fail "Section: $(field Section)"
version=$(env -i "$usr/bin/descent-calc" --version)
[ "descent-calc $(field Version)" = "$version" ] ||
  fail "Version $(field Version) does not match descent-calc's '$version'"
[ "$deb" = "$first/${name}_$(field Version)_$arch.deb" ] ||
  fail "file name $(basename "$deb")"

depends=$(field Depends | field_names)
for needed in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 \
  fonts-liberation2 fontconfig; do
  grep -qx -- "$needed" <<<"$depends" || fail "Depends lacks $needed: $(field Depends)"
done

# What Debian keeps in the package's documentation folder.
doc=$usr/share/doc/$name
head -n1 "$doc/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "$doc/copyright is not in the machine-readable format"
zcat "$doc/changelog.gz" | head -n1 | grep -q "^$name ($(field Version)) " ||
  fail "changelog.gz does not begin with version $(field Version)"

# --- the command-line tool -------------------------------------------------
# Run as a shell would find it, with nothing from the build's environment.
mkdir -m 700 "$scratch/runtime"
installed=(env -i HOME="$scratch" PATH="$usr/bin:/usr/bin:/bin" LC_ALL=C.UTF-8
  XDG_RUNTIME_DIR="$scratch/runtime")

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
  # Without hyphenation and justification, and with the lines joined, the
  # texts looked for are found wherever the lines break.
  MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings --nh --nj -l "$page" >"$scratch/man.txt" \
    2>"$scratch/man.err" || fail "man could not render $1.1.gz"
  if [ -s "$scratch/man.err" ]; then
    cat "$scratch/man.err" >&2
    fail "$1.1.gz renders with warnings"
  fi
  sed 's/^ *//' "$scratch/man.txt" | tr '\n' ' ' >"$scratch/man-joined.txt"
  grep -q "^NAME" "$scratch/man.txt" && grep -q "$1 - " "$scratch/man.txt" ||
    fail "$1.1.gz has no NAME section naming $1"
}
man_page descent-calc
# The page is made from --help and descent-calc.h2m: it must carry the
# options, the arguments and the exit status, and the example its Russian
# report, which a page written in the wrong encoding loses.
for text in --batch --decimal-separator --json 'ends the options' 'negative number' \
  'EXIT STATUS' 'does not change the exit status' 'descent-calc 10100 4200 10 500' \
  'Время снижения  - 9 мин  50 сек'; do
  grep -q -- "$text" "$scratch/man-joined.txt" || fail "descent-calc.1.gz lacks '$text'"
done
man_page descent-planner
grep -q 'EXIT STATUS' "$scratch/man.txt" || fail "descent-planner.1.gz lacks 'EXIT STATUS'"

# --- desktop entry, metainfo and icons -------------------------------------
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
# The drawing itself, and PNG renderings of it with transparent corners.
icons=$usr/share/icons/hicolor
file -b "$icons/scalable/apps/$icon.svg" | grep -q '^SVG Scalable Vector Graphics image' ||
  fail "no scalable SVG icon for Icon=$icon"
for size in 16 24 32 48 64 128 256; do
  png=$icons/${size}x$size/apps/$icon.png
  file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA," ||
    fail "no ${size}x$size RGBA PNG icon for Icon=$icon"
  [ "$(convert "$png" -format '%[fx:p{0,0}.a]' info:)" = 0 ] ||
    fail "the corner of the ${size}x$size icon is not transparent"
done

# --- the window --------------------------------------------------------------
check_window() {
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
  DISPLAY=":$(head -n1 "$scratch/display")"
  export DISPLAY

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
  kill "$xvfb"
  wait "$xvfb" || true
  xvfb=
}
if [ -n "$close_window" ]; then
  check_window
fi

# --- a second build ----------------------------------------------------------
# From a second scratch copy at another path, with another umask and time
# zone: the packages must be the same to the byte.
second=$scratch/second-build
build "$second" 002 Pacific/Kiritimati
for package in "$deb" "$dbgsym"; do
  other=$second/$(basename "$package")
  [ -f "$other" ] || fail "the second build made no $(basename "$package")"
  cmp -s "$package" "$other" && continue
  # Name the files that differ, to start the search from.
  diff <(dpkg-deb -f "$package") <(dpkg-deb -f "$other") >&2 || true
  diff <(dpkg-deb -I "$package" md5sums) <(dpkg-deb -I "$other" md5sums) >&2 || true
  fail "two builds of the same source gave different $(basename "$package")" \
    "(or the source tree changed while the test ran)"
done

if [ -z "$close_window" ]; then
  echo "SKIP: the build has no x11-close-window; the window was not started"
  exit 77
fi
echo "package $(basename "$deb"): all checks passed"
