#!/usr/bin/env bash
# freeglut for 64-bit Windows: Debian's source package, cross-built with mingw-w64 as a static
# library and installed into PREFIX. The source comes from the archive and release that this
# machine's own packages come from, through an apt of the build's own under BUILD
# (scripts/private-apt.sh): the machine's apt configuration and state are left as they are.
#   scripts/freeglut-windows.sh BUILD PREFIX
set -euo pipefail
build=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$(mkdir -p "$2" && cd "$2" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/private-apt.sh"
# Done once: the library and its licence in place.
[ -f "$prefix/lib/libglut.a" ] && [ -f "$prefix/share/doc/freeglut/COPYING" ] && exit 0

# The source counterpart of every suite the machine installs Debian's packages from.
private_apt_init "$build/apt"
host_archive deb-src >"$build/apt/sources.list"
[ -s "$build/apt/sources.list" ] || no_archive freeglut-windows.sh
"${apt[@]}" update >/dev/null
rm -rf "$build/source"
mkdir -p "$build/source"
(cd "$build/source" && "${apt[@]}" source freeglut >/dev/null)
source_dir=$(find "$build/source" -mindepth 1 -maxdepth 1 -type d -name 'freeglut-*')

# Static, so planets.exe needs no DLL beside it; REPLACE_GLUT installs GL/glut.h as libglut.a's
# header, where CMake's FindGLUT looks.
cmake -S "$source_dir" -B "$build/freeglut" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DFREEGLUT_BUILD_SHARED_LIBS=OFF \
    -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_REPLACE_GLUT=ON \
    >/dev/null
cmake --build "$build/freeglut" -j "$(nproc)" >/dev/null
cmake --install "$build/freeglut" >/dev/null
# Its licence goes with what is linked against it (the Windows zip).
install -D -m 644 "$source_dir/COPYING" "$prefix/share/doc/freeglut/COPYING"
echo "freeglut-windows.sh: freeglut from $(basename "$source_dir") installed in $prefix"
