#!/usr/bin/env bash
# What a build for another target needs beside its compiler, in prefixes of the build's own:
#   scripts/cross-deps.sh gtest PREFIX TOOLCHAIN_FILE
#       GoogleTest built with that toolchain from the source that Debian's libgtest-dev ships
#       (the packaged library is built for g++ and libstdc++ on the host).
#   scripts/cross-deps.sh fast-float PREFIX
#       the host's fast_float: its headers are the same for every target, so the package is
#       staged in a prefix where the toolchain looks, rather than letting the build see all of
#       /usr/include.
set -euo pipefail
what=$1
prefix=$(mkdir -p "$2" && cd "$2" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
case "$what" in
    gtest)
        [ -f "$prefix/.installed" ] && exit 0
        cmake -S /usr/src/googletest -B "$prefix/build" -DCMAKE_TOOLCHAIN_FILE="$top/$3" \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF >/dev/null
        cmake --build "$prefix/build" -j "$(nproc)" >/dev/null
        cmake --install "$prefix/build" >/dev/null
        touch "$prefix/.installed"
        ;;
    fast-float)
        mkdir -p "$prefix/include" "$prefix/lib/cmake"
        ln -sfn /usr/include/fast_float "$prefix/include/fast_float"
        rm -rf "$prefix/lib/cmake/FastFloat"
        cp -r /usr/lib/cmake/FastFloat "$prefix/lib/cmake/"
        ;;
    *)
        echo "cross-deps.sh: unknown '$what'" >&2
        exit 2
        ;;
esac
