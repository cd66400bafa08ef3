#!/usr/bin/env bash
# The Windows installer's round trip under Wine, silently and without a
# display: the setup run with /S puts both programs under Program Files, the
# all-users Start-menu shortcut and the uninstall key with its DisplayName and
# UninstallString; the installed descent-calc.exe prints the first worked
# example's report; the uninstaller run with /S removes the programs, the
# shortcut and the key.
#
#   installer_wine_test.sh SETUP.exe WINEPREFIX
#
# Exits 77 (skipped) when Wine is missing.
set -euo pipefail
setup=$1
export WINEPREFIX=$2
here=$(cd "$(dirname "$0")" && pwd)
run=$here/../../cmake/wine-run.sh
unset DISPLAY

command -v wine64 >/dev/null || [ -x /usr/lib/wine/wine64 ] || { echo "SKIP: no wine64"; exit 77; }

work=$(mktemp -d)
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\DescentPlanner'
folder=$WINEPREFIX/drive_c/Program\ Files/Descent\ Planner
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Расчёт\ параметров\ снижения.lnk
# Leaves the prefix as it was, also after a failed step: the other tests share it.
remove_installation() {
  rm -rf "$folder" "$shortcut"
  "$run" reg delete "$key" /f >/dev/null 2>&1 || true
}
cleanup() {
  remove_installation
  rm -rf "$work"
}
trap cleanup EXIT
remove_installation

fail() {
  echo "FAIL: $*"
  exit 1
}
# The line of NAME in the uninstall key's export. reg query would show the
# Cyrillic text in the console's code page; an export is UTF-16.
registry_line() {
  "$run" reg export "$key" "Z:$work/key.reg" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r' | grep "^\"$1\"=" || true
}

file "$setup" | grep -q 'PE32+' || fail "the setup is not a 64-bit program"

echo "A silent install"
"$run" "$setup" /S || fail "the setup ended with $?"
for program in descent-planner.exe descent-calc.exe uninstall.exe; do
  [ -f "$folder/$program" ] || fail "$program is not in Program Files\\Descent Planner"
done
[ -f "$shortcut" ] || fail "the Start-menu shortcut is missing"
[ "$(registry_line DisplayName)" = '"DisplayName"="Расчёт параметров снижения"' ] ||
  fail "the uninstall key's DisplayName: $(registry_line DisplayName)"
[ "$(registry_line UninstallString)" = \
  '"UninstallString"="\"C:\\Program Files\\Descent Planner\\uninstall.exe\""' ] ||
  fail "the uninstall key's UninstallString: $(registry_line UninstallString)"

echo "The installed descent-calc.exe"
expected=$(printf 'Время снижения  - 9 мин  50 сек\n\nПройденный путь составит  - 118 км')
report=$("$run" 'C:\Program Files\Descent Planner\descent-calc.exe' 10100 4200 10 500 |
  tr -d '\r')
[ "$report" = "$expected" ] || fail "descent-calc.exe printed: $report"

echo "A silent uninstall"
# An NSIS uninstaller copies itself to a temporary folder and returns at once;
# _?= runs it in place and waits. It must end the command line unquoted, so
# the folder goes as words that Wine joins with blanks. The uninstaller cannot
# remove itself in place: its file and the folder are left to the caller.
"$run" "C:\\Program Files\\Descent Planner\\uninstall.exe" /S '_?=C:\Program' \
  'Files\Descent' 'Planner' || fail "the uninstaller ended with $?"
for program in descent-planner.exe descent-calc.exe; do
  [ ! -e "$folder/$program" ] || fail "$program is still installed"
done
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is still there"
! "$run" reg query "$key" >/dev/null 2>&1 || fail "the uninstall key is still there"
echo "PASS"
