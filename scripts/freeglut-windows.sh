#!/usr/bin/env bash
# freeglut for 64-bit Windows: Debian's source package, cross-built with mingw-w64 as a static
# library and installed into PREFIX. The source comes through apt, from the archive and release
# that this machine's own packages come from, with a sources list, package lists and a cache of
# its own under BUILD: the machine's apt configuration is left as it is.
#   scripts/freeglut-windows.sh BUILD PREFIX
set -euo pipefail
build=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$(mkdir -p "$2" && cd "$2" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$prefix/lib/libglut.a" ] && exit 0

apt_dir=$build/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
# The source counterpart of every suite the machine installs Debian's packages from.
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
    sort -u | sed 's/^/deb-src /' >"$apt_dir/sources.list"
if [ ! -s "$apt_dir/sources.list" ]; then
    echo "freeglut-windows.sh: apt knows no Debian archive here to take freeglut's source from" >&2
    exit 1
fi
apt=(apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.list"
     -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" -o Dir::State::Lists="$apt_dir/lists"
     -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User="$(id -un)")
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
echo "freeglut-windows.sh: freeglut from $(basename "$source_dir") installed in $prefix"
