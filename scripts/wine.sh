#!/usr/bin/env bash
# Runs a command with one wineserver up for all of it, in the prefix WINEPREFIX names, and
# ends that server afterwards. Without it every test program start (CTest's discovery too)
# pays for a server of its own and for the prefix's first set-up, and times out.
#   WINEPREFIX=DIR scripts/wine.sh COMMAND...
set -euo pipefail
: "${WINEPREFIX:?}"
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
mkdir -p "$WINEPREFIX"
trap '"$wineserver" -k 2>/dev/null || true' EXIT

# Wine's desktop process of this prefix, while it runs.
desktop() {
    local pid
    for pid in $(grep -lzx "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = explorer.exe ] && echo "$pid"
    done
}

"$wineserver" -p
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1 || true
    # Wine hands X's DISPLAY to Windows programs too, where freeglut takes it for the name of a
    # display device and warns on standard error that it cannot open it. "DISPLAY" is Windows's
    # own name for the screen.
    "$wine" reg add 'HKCU\Environment' /v DISPLAY /t REG_SZ /d DISPLAY /f >/dev/null 2>&1
fi
# Wine starts its services with the first program of a session, and they keep that program's
# standard output open: a pipe there, as when CTest lists a test program's tests, would never
# reach its end. So the first program runs here, with its output elsewhere.
"$wine" hostname </dev/null >/dev/null 2>&1 || true
# The desktop process it started has no display, and ends by itself in about a second: the
# window tests' windows must not open on it.
for ((i = 0; i < 100; i++)); do
    [ -z "$(desktop)" ] && break
    sleep 0.1
done
"$@"
