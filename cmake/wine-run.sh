#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own Wine prefix, which is
# made on first use: the cross-compiling emulator of the windows preset.
#
#   cmake/wine-run.sh PROGRAM.exe [ARGUMENT]...
#
# WINEPREFIX may name another prefix. The prefix asks for neither Mono nor
# Gecko, and Wine's debugging output is off unless WINEDEBUG says otherwise.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # One process makes the prefix; others started meanwhile wait for it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      DISPLAY= "$wine" wineboot -i >/dev/null 2>&1
      WINEPREFIX=$WINEPREFIX wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
