#!/usr/bin/env bash
# make test-windows, from top to bottom: the whole program built for 64-bit Windows with
# mingw-w64, and tested under Wine.
#   1. freeglut, GoogleTest and fast_float for Windows, into prefixes under build-windows/;
#   2. planets.exe and its unit and GL-call tests (build-windows/), run under Wine;
#   3. the window tests, built for Linux (build-wine/), run on planets.exe under Wine, each in
#      an Xvfb of its own.
# Everything Wine keeps (its prefix, and the home and XDG directories it writes to) lies under
# build-windows/, and it is given no display of yours. What Windows does otherwise than Linux,
# as the window tests see it, is in tests/e2e/target.cpp.
#   WERROR=ON JOBS=N scripts/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
werror=${WERROR:-OFF}
jobs=${JOBS:-$(nproc)}
build=$top/build-windows

scripts/setup.sh test windows

# Wine's loader: Debian's wine64 package puts it outside PATH. This is the one place that finds
# it; CMake (the test emulator) and the window tests (PLANETS_WINE) are told.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export PLANETS_WINE=$wine

# Wine's prefix and home, and no display: the unit tests need none, and each window test gives
# its own. Mono and Gecko are not installed into the prefix (nothing here needs .NET or HTML),
# and the menu builder, which writes desktop entries for the prefix's programs, is off.
export WINEPREFIX=$build/wine WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
export HOME=$build/home XDG_CONFIG_HOME=$build/home/.config XDG_CACHE_HOME=$build/home/.cache \
    XDG_DATA_HOME=$build/home/.local/share XDG_STATE_HOME=$build/home/.local/state
export DISPLAY= WAYLAND_DISPLAY=
mkdir -p "$WINEPREFIX" "$HOME"

# ---- 1. what planets.exe and its tests link, built for Windows
scripts/freeglut-windows.sh "$build/freeglut-build" "$build/freeglut"
scripts/cross-deps.sh gtest "$build/googletest" cmake/mingw-w64.cmake
scripts/cross-deps.sh fast-float "$build/fast_float"

# A Wine session: one wineserver for all that runs in it. Without it every program start
# (CTest's listing of a test program's tests too) pays for a server of its own, and for the
# prefix's first set-up, and times out.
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
wine_desktop() {
    local pid
    for pid in $(grep -lzx "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = explorer.exe ] && echo "$pid"
    done
}
trap wine_session_end EXIT

# ---- 2. planets.exe and its tests, run under Wine
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DPLANETS_WINE="$wine" \
    -DCMAKE_PREFIX_PATH="$build/googletest;$build/freeglut;$build/fast_float" \
    -DPLANETS_WERROR="$werror"
wine_session_start
cmake --build "$build" -j "$jobs"
# A test with no timeout of its own gets two minutes, not CTest's 25.
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 120)
wine_session_end

# ---- 3. the window tests on planets.exe
cmake -S . -B build-wine -DPLANETS_WINDOWS_EXE="$build/planets.exe" -DPLANETS_WERROR="$werror"
cmake --build build-wine -j "$jobs" --target window_tests
# A session of their own, begun just before them: Wine's services, which the session's first
# program starts, end when left idle, and a program that has to start them again waits 10 s
# for its window, longer than a window test waits.
wine_session_start
(cd build-wine && ctest --output-on-failure -L windows --timeout 120)
