#!/usr/bin/env bash
# make test-package: what make package made, installed and started as people do.
#   1. the .deb, on brand-new minimal Debian 12 and Debian 13 systems (scripts/fresh-debian.sh):
#      apt-get install ./planets_*.deb, then started from its menu entry with gio launch; its
#      window, on an Xvfb of this script's, must show the sample;
#   2. the Windows zip, unpacked: planets.exe started from its own folder under Wine must show
#      the sample; then, on this planets.exe, the window tests' own check that without the file
#      it prints the message and ends with status 1, and leaves nothing waiting; and started as
#      Explorer starts it, with no standard output, that it shows the message in a box.
# Both windows are judged by launch_check (tests/e2e/launch_check.cpp), with the sky model of
# the window tests.
#   JOBS=N WERROR=ON scripts/test-package.sh          (as root, after make package)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
out=$top/build-package
jobs=${JOBS:-$(nproc)}
werror=${WERROR:-OFF}
deb=$(ls "$out"/planets_*.deb)
# The desktop entry the package installs, as a menu finds it.
desktop=$(dpkg-deb -c "$deb" | awk '$NF ~ /^\.\/usr\/share\/applications\/.*\.desktop$/ { print substr($NF, 2) }')
[ -n "$desktop" ] || { echo "test-package.sh: $deb has no desktop entry" >&2; exit 1; }
zip=$(ls "$out"/planets-*-windows-*.zip)

scripts/setup.sh test windows install-test

# ---- the harness, built for this machine, and told of the zip's planets.exe
unpacked=$out/zip-test
rm -rf "$unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
folder=$(echo "$unpacked"/planets-*)
cmake -S . -B "$out/harness" -DPLANETS_WINDOWS_EXE="$folder/planets.exe" -DPLANETS_WERROR="$werror"
cmake --build "$out/harness" -j "$jobs" --target launch_check window_tests
check=$out/harness/tests/e2e/launch_check

# An Xvfb of this script's, on a free display, for the windows to open on.
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
rm -f "$out/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
pids+=($!)
for ((i = 0; i < 100; i++)); do
    [ -s "$out/display" ] && break
    sleep 0.1
done
display=:$(cat "$out/display")

# Runs COMMAND in the background and launch_check beside it; fails if COMMAND ends first.
#   judged LOG "TITLE..." INSTANCE CLASS SECONDS COMMAND...
judged() {
    local log=$1 titles=$2 instance=$3 class=$4 seconds=$5 started checker first= status=0
    shift 5
    "$@" >"$log" 2>&1 &
    started=$!
    # shellcheck disable=SC2086 # the titles are words
    "$check" "$display" planets.txt "$instance" "$class" "$seconds" $titles &
    checker=$!
    wait -n -p first "$started" "$checker" || status=$?
    if [ "$first" != "$checker" ]; then
        kill "$checker" 2>/dev/null || true
        wait "$checker" 2>/dev/null || true
        echo "test-package.sh: it ended before its window was seen" >&2
        status=1
    fi
    # What it started ends with it: a fresh root is cleaned up on TERM.
    kill -TERM "$started" 2>/dev/null || true
    wait "$started" 2>/dev/null || true
    [ "$status" -eq 0 ] || tail -20 "$log" >&2
    return "$status"
}

# ---- 1. the .deb on fresh Debian 12 and 13, started from its desktop entry
for suite in bookworm trixie; do
    echo "== the .deb on a fresh Debian $suite, started by gio launch"
    # The title is argv[0]: gio launch passes "planets" on Debian 12, "/usr/bin/planets" on 13.
    judged "$out/install-$suite.log" "planets /usr/bin/planets" planets Planets 900 \
        env DISPLAY="$display" FRESH_COPY="$deb" scripts/fresh-debian.sh "$suite" "
            DEBIAN_FRONTEND=noninteractive apt-get install -y -q /root/$(basename "$deb") libglib2.0-bin >/dev/null &&
            gio launch $desktop && sleep 1800"
done

# ---- 2. the zip under Wine, started from its folder
# In make test-windows's Wine prefix, set up once.
. scripts/wine.sh
wine_setup "$top/build-windows"
trap 'wine_session_end; for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
wine_session_start
echo "== the zip's planets.exe, started in its folder under Wine"
windows_path="Z:$(printf '%s' "$folder/planets.exe" | tr / '\\')"
judged "$out/zip-run.log" "$windows_path" planets.exe planets.exe 120 \
    env DISPLAY="$display" sh -c "cd '$folder' && exec '$wine' planets.exe"
echo "== the zip's planets.exe without its file: the message and status 1"
(cd "$out/harness" && ctest --output-on-failure -L windows -R MissingFile --timeout 120)
echo "== the zip's planets.exe started as Explorer starts it, without its file: a message box"
# wine start, as Explorer, hands the program no standard output: the message must come in a box
# (titled planets), and the status once it is dismissed must still be 1.
nofile=$out/zip-nofile
rm -rf "$nofile"
mkdir -p "$nofile"
cp "$folder/planets.exe" "$nofile/"
DISPLAY=$display timeout 120 "$wine" start /wait /unix "$nofile/planets.exe" </dev/null \
    >"$nofile/start.log" 2>&1 &
started=$!
box=
for ((i = 0; i < 600; i++)); do
    box=$(DISPLAY=$display xdotool search --name '^planets$' 2>/dev/null | head -1) || true
    [ -n "$box" ] && break
    sleep 0.1
done
if [ -z "$box" ]; then
    echo "test-package.sh: no message box came up" >&2
    exit 1
fi
DISPLAY=$display xdotool key --window "$box" Return 2>/dev/null # it warns of Xvfb's focus
status=0
wait "$started" || status=$?
if [ "$status" -ne 1 ]; then
    echo "test-package.sh: dismissed, the message box left status $status, not 1" >&2
    exit 1
fi

echo "test-package.sh: the .deb ran from its desktop entry on fresh Debian 12 and 13, the zip from its folder under Wine"
