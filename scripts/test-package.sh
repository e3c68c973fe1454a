#!/usr/bin/env bash
# make test-package: what make package made, installed and started as people do.
#   1. the .deb, on brand-new minimal Debian 12 and Debian 13 systems (scripts/fresh-debian.sh):
#      apt-get install ./planets_*.deb, then started from its menu entry with gio launch; its
#      window, on an Xvfb of this script's, must show the sample;
#      Before that, the parts of its desktop entry that a menu uses: the icon it names is
#      installed in the hicolor theme, the program it starts and the folder it starts it in are
#      installed, and the window's class that the window is then checked for is the entry's;
#   2. the Windows zip, unpacked: planets.exe started from its own folder under Wine must show
#      the sample; then, on this planets.exe, the window tests' own check that without the file
#      it prints the message and ends with status 1, and leaves nothing waiting; and started as
#      Explorer starts it, with no standard output: without the file, the message in a box that
#      stands alone, and status 1; with a file whose reading stops early, the warning in a box,
#      and then the bodies read before it.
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

# ---- 0. what a menu takes from the desktop entry, in the package as built
contents=$out/deb-menu
rm -rf "$contents"
dpkg-deb -x "$deb" "$contents"
entry() { sed -n "s/^$1=//p" "$contents$desktop" | head -1; }
menu_fault() {
    echo "test-package.sh: $desktop: $*" >&2
    exit 1
}
icon=$(entry Icon)
# The Icon Theme Specification: a name is looked up as NAME.png, .svg or .xpm in the apps folder
# of each size of a theme, hicolor being every menu's last resort; a path is a file.
if [[ $icon == /* ]]; then
    found=$contents$icon
    [ -f "$found" ] || menu_fault "Icon=$icon is not installed"
else
    found=$(find "$contents/usr/share/icons/hicolor" -path "*/apps/$icon.*" \
        \( -name '*.png' -o -name '*.svg' -o -name '*.xpm' \) 2>/dev/null | head -1)
    [ -n "$found" ] || menu_fault "Icon=$icon names no icon installed in the hicolor theme"
fi
# The program takes no files, so the entry passes it none: Exec is the program alone.
read -r -a exec_words <<<"$(entry Exec)"
[ "${#exec_words[@]}" -eq 1 ] || menu_fault "Exec=${exec_words[*]} is not the program alone"
program=${exec_words[0]}
[[ $program == /* ]] || program=/usr/bin/$program
[ -x "$contents$program" ] || menu_fault "Exec=${exec_words[0]} is not installed as $program"
# The program reads planets.txt from the folder it starts in.
path=$(entry Path)
[ -f "$contents$path/planets.txt" ] || menu_fault "Path=$path holds no planets.txt"
# Docks match the window with the entry by its class: the window is checked for this one below.
wm_class=$(entry StartupWMClass)
[ -n "$wm_class" ] || menu_fault "no StartupWMClass"
echo "test-package.sh: $desktop: Icon ${found#"$contents"}, Exec $program, Path $path, StartupWMClass $wm_class"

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
    judged "$out/install-$suite.log" "planets /usr/bin/planets" planets "$wm_class" 900 \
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
# Started as Explorer starts it (wine start: no standard output or error), planets.exe in DIR
# must show a message box titled planets that says TEXT: Wine's trace of the text it gives its
# windows shows what the box says. Leaves the box up; $started is wine start's pid.
explorer_box() {
    local dir=$1 text=$2 i
    DISPLAY=$display WINEDEBUG=trace+win timeout 120 "$wine" start /wait /unix "$dir/planets.exe" \
        </dev/null >"$dir/start.log" 2>&1 &
    started=$!
    box=
    for ((i = 0; i < 600; i++)); do
        box=$(DISPLAY=$display xdotool search --onlyvisible --name '^planets$' 2>/dev/null |
            head -1) || true
        [ -n "$box" ] && break
        sleep 0.1
    done
    if [ -z "$box" ]; then
        echo "test-package.sh: no message box came up" >&2
        exit 1
    fi
    # The trace writes the text as a C string: a quote as \".
    if ! grep -aqF "set_window_text L\"${text//\"/\\\"}\"" "$dir/start.log"; then
        echo "test-package.sh: the message box does not say: $text" >&2
        exit 1
    fi
}
# Return presses the box's button. xdotool warns that Xvfb has no focus to hand the key to.
dismiss_box() { DISPLAY=$display xdotool key --window "$box" Return 2>/dev/null; }

echo "== the zip's planets.exe started as Explorer starts it, without its file: a box alone"
nofile=$out/zip-nofile
rm -rf "$nofile"
mkdir -p "$nofile"
cp "$folder/planets.exe" "$nofile/"
explorer_box "$nofile" "Unable to open the planet definitions file."
# The program's window, empty and with no message loop behind it while the box is up, would stand
# beside it as not responding.
sleep 1
if DISPLAY=$display xdotool search --onlyvisible --name 'planets\.exe$' >/dev/null 2>&1; then
    echo "test-package.sh: the program's window stands beside the message box" >&2
    exit 1
fi
dismiss_box
status=0
wait "$started" || status=$?
if [ "$status" -ne 1 ]; then
    echo "test-package.sh: dismissed, the message box left status $status, not 1" >&2
    exit 1
fi

echo "== the same with a planets.txt whose reading stops early: the warning, then its bodies"
warned=$out/zip-warned
rm -rf "$warned"
mkdir -p "$warned"
cp "$folder/planets.exe" "$warned/"
printf '3 0.8 0.3 1 0 0\n4.8 0.7 oops 0 1 0\n12.5 1.2 1 1 1 0\n' >"$warned/planets.txt"
explorer_box "$warned" 'planets.txt:2: expected a number, found "oops"; reading stopped after 1 body'
dismiss_box
"$check" "$display" "$warned/planets.txt" planets.exe planets.exe 60 \
    "Z:$(printf '%s' "$warned/planets.exe" | tr / '\\')"
timeout 30 "$wine" taskkill /f /im planets.exe >/dev/null 2>&1 || true
wait "$started" || true

echo "test-package.sh: the .deb's menu entry names what it installs, and the .deb ran from it on fresh Debian 12 and 13; the zip ran from its folder under Wine, and its message boxes came"
