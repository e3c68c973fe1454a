# Wine for the project's tests, sourced by the scripts that run Windows programs
# (scripts/test-windows.sh, scripts/test-package.sh):
#   . scripts/wine.sh
#   wine_setup DIR         Wine's loader in $wine, its prefix and home under DIR, no display
#   wine_session_start     one wineserver for all that runs until wine_session_end
#   wine_session_end

# Wine's loader: Debian's wine64 package puts it outside PATH. This is the one place that finds
# it; CMake (the test emulator, -DPLANETS_WINE) and the window tests (PLANETS_WINE) are told.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export PLANETS_WINE=$wine

# The prefix and the home directories under DIR, and no display: the unit tests need none, and
# each window test gives its own. Mono and Gecko are not installed into the prefix (nothing here
# needs .NET or HTML), and the menu builder, which writes desktop entries for the prefix's
# programs, is off.
wine_setup() {
    local dir=$1
    export WINEPREFIX=$dir/wine WINEDEBUG=-all
    export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
    export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_CACHE_HOME=$dir/home/.cache \
        XDG_DATA_HOME=$dir/home/.local/share XDG_STATE_HOME=$dir/home/.local/state
    export DISPLAY= WAYLAND_DISPLAY=
    mkdir -p "$WINEPREFIX" "$HOME"
}

# Without one wineserver for the session, every program start (CTest's listing of a test
# program's tests too) pays for a server of its own, and for the prefix's first set-up, and
# times out. Begin a session just before what it runs: Wine's services, which the session's
# first program starts, end when left idle, and a program that has to start them again waits
# 10 s for its window, longer than a window test waits.
wine_session_start() {
    timeout 60 "$wineserver" -p
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        timeout 300 "$wine" wineboot --init >/dev/null 2>&1 || true
        # Wine hands X's DISPLAY to Windows programs too, where freeglut takes it for the name
        # of a display device and warns on standard error that it cannot open it. "DISPLAY" is
        # Windows's own name for the screen.
        timeout 60 "$wine" reg add 'HKCU\Environment' /v DISPLAY /t REG_SZ /d DISPLAY /f >/dev/null 2>&1
    fi
    # Wine starts its services with the first program of a session, and they keep that
    # program's standard output open: a pipe there, as when CTest lists a test program's tests,
    # would never reach its end. So the first program runs here, with its output elsewhere.
    timeout 120 "$wine" hostname </dev/null >/dev/null 2>&1 || true
    # The desktop process it started has no display, and ends by itself in about a second: the
    # window tests' windows must not open on it.
    local i
    for ((i = 0; i < 100; i++)); do
        [ -z "$(wine_desktop)" ] && break
        sleep 0.1
    done
}
wine_session_end() { timeout 30 "$wineserver" -k 2>/dev/null || true; }

# Wine's desktop process of this prefix, while it runs.
wine_desktop() {
    local pid
    for pid in $(grep -lzx "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = explorer.exe ] && echo "$pid"
    done
}
