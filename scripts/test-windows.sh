#!/usr/bin/env bash
# make test-windows, from top to bottom: the whole program built for 64-bit Windows with
# mingw-w64, and tested under Wine.
#   1. freeglut, GoogleTest and fast_float for Windows, into prefixes under build-windows/;
#   2. planets.exe and its unit and GL-call tests (build-windows/), run under Wine;
#   3. the window tests, built for Linux (build-wine/), run on planets.exe under Wine, each in
#      an Xvfb of its own.
# Everything Wine keeps (its prefix, and the home and XDG directories it writes to) lies under
# build-windows/, and it is given no display of yours (scripts/wine.sh). What Windows does
# otherwise than Linux, as the window tests see it, is in tests/e2e/target.cpp.
#   WERROR=ON JOBS=N scripts/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
werror=${WERROR:-OFF}
jobs=${JOBS:-$(nproc)}
build=$top/build-windows

scripts/setup.sh test windows

# Wine's loader, a prefix and a home under build-windows/, no display of yours; and a Wine
# session, one wineserver for all that runs in it (scripts/wine.sh says why).
. scripts/wine.sh
wine_setup "$build"

# ---- 1. what planets.exe and its tests link, built for Windows
scripts/freeglut-windows.sh "$build/freeglut-build" "$build/freeglut"
scripts/cross-deps.sh gtest "$build/googletest" cmake/mingw-w64.cmake
scripts/cross-deps.sh fast-float "$build/fast_float"

# ---- 2. planets.exe and its tests, run under Wine
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DPLANETS_WINE="$wine" \
    -DCMAKE_PREFIX_PATH="$build/googletest;$build/freeglut;$build/fast_float" \
    -DPLANETS_WERROR="$werror"
trap wine_session_end EXIT
wine_session_start
cmake --build "$build" -j "$jobs"
# A test with no timeout of its own gets two minutes, not CTest's 25.
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 120)
wine_session_end

# ---- 3. the window tests on planets.exe
cmake -S . -B build-wine -DPLANETS_WINDOWS_EXE="$build/planets.exe" -DPLANETS_WERROR="$werror"
cmake --build build-wine -j "$jobs" --target window_tests
# A session of their own, begun just before them (scripts/wine.sh says why).
wine_session_start
(cd build-wine && ctest --output-on-failure -L windows --timeout 120)
