#!/usr/bin/env bash
# One virtual X server for the window tests, on a display number it picks itself.
#   xvfb.sh start DIR   starts it; DIR/display then holds ":N"
#   xvfb.sh stop DIR    ends it
set -eu
cmd=$1
dir=$2
mkdir -p "$dir"

stop() {
    [ -f "$dir/pid" ] || return 0
    local pid
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/pid" "$dir/display"
}

case "$cmd" in
start)
    stop
    command -v Xvfb >/dev/null || { echo "xvfb.sh: Xvfb is not installed (scripts/setup.sh test)" >&2; exit 1; }
    : >"$dir/displayfd"
    # -displayfd: Xvfb takes the first free display and writes its number once it accepts clients.
    # Its output goes to a log, not to CTest's pipes, or CTest would wait for it to exit.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$dir/displayfd" >"$dir/xvfb.log" 2>&1 </dev/null &
    echo $! >"$dir/pid"
    for _ in $(seq 200); do
        if grep -q '^[0-9][0-9]*$' "$dir/displayfd"; then
            echo ":$(cat "$dir/displayfd")" >"$dir/display"
            echo "Xvfb on $(cat "$dir/display")"
            exit 0
        fi
        kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
        sleep 0.1
    done
    echo "xvfb.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    stop
    exit 1
    ;;
stop) stop ;;
*) echo "usage: xvfb.sh start|stop DIR" >&2; exit 2 ;;
esac
