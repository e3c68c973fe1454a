#!/usr/bin/env bash
# Opens the program's window on the planets.txt of the current directory.
set -eu
binary=$1
# X11 systems need a display; macOS and Windows open their windows without one.
case "$(uname -s)" in
Darwin | MINGW* | MSYS* | CYGWIN*) ;;
*)
    if [ -z "${DISPLAY:-}" ]; then
        cat >&2 <<'MSG'
planets opens a window, and there is no display here: DISPLAY is not set.
Run it from a desktop session, over ssh -X, or in a virtual X server: xvfb-run make run
MSG
        exit 1
    fi
    ;;
esac
exec "$binary"
