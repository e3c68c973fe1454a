#!/usr/bin/env bash
# Opens the program's window on the planets.txt of the current directory.
set -eu
binary=$1
# X11 systems need a display; macOS and Windows open their windows without one.
case "$(uname -s)" in
Darwin | MINGW* | MSYS* | CYGWIN*) ;;
*)
    if [ -z "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then
        cat >&2 <<'MSG'
planets opens its window through X11, and this Wayland session has no X display (DISPLAY is
not set). Turn on Xwayland (GNOME and KDE run it by default) and run it again.
MSG
        exit 1
    elif [ -z "${DISPLAY:-}" ]; then
        cat >&2 <<'MSG'
planets opens a window, and there is no display here: DISPLAY is not set.
Run it from a desktop session, over ssh -X, or in a virtual X server: xvfb-run make run
MSG
        exit 1
    fi
    ;;
esac
exec "$binary"
