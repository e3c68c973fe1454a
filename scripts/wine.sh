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
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" wineboot --init >/dev/null 2>&1 || true
"$@"
