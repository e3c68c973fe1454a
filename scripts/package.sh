#!/usr/bin/env bash
# make package: the Debian package and the Windows zip, into build-package/, both made by CPack
# from the project's own install rules (cmake/packaging.cmake).
#   1. the .deb: built under /usr with Debian's hardening flags, stripped, then checked with
#      lintian (no error, no warning), desktop-file-validate, appstreamcli and man;
#   2. the zip: planets.exe cross-built with mingw-w64 against a static freeglut, beside the
#      sample, a README for its users, the licence and the licences of what is built in.
#   JOBS=N scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
jobs=${JOBS:-$(nproc)}
out=$top/build-package

scripts/setup.sh package
mkdir -p "$out"

# ---- 1. the Debian package
deb_build=$out/deb
# Debian's own flags, every hardening feature on (bindnow too). CMake reads no CPPFLAGS, so the
# preprocessor's (_FORTIFY_SOURCE) go with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Build type None: the flags are Debian's alone, as its own packages build with CMake.
CXXFLAGS=$cxxflags LDFLAGS=$ldflags cmake -S . -B "$deb_build" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DPLANETS_WERROR=ON
cmake --build "$deb_build" -j "$jobs"
rm -f "$out"/planets_*.deb
(cd "$deb_build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/planets_*.deb)
echo "package.sh: $deb"

echo "== lintian"
lintian --fail-on error,warning --display-info "$deb"
echo "== desktop-file-validate, appstreamcli validate, man --warnings"
check=$out/deb-contents
rm -rf "$check"
dpkg-deb -x "$deb" "$check"
desktop-file-validate "$check"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$check"/usr/share/metainfo/*.metainfo.xml
warnings=$(MANWIDTH=80 man --warnings -l "$check/usr/share/man/man1/planets.1.gz" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "$warnings" >&2
    exit 1
fi

# ---- 2. the Windows zip
# freeglut and fast_float for Windows are make test-windows's: built once, in build-windows/.
win=$out/windows
deps=$top/build-windows
scripts/freeglut-windows.sh "$deps/freeglut-build" "$deps/freeglut"
scripts/cross-deps.sh fast-float "$deps/fast_float"
# planets.exe links freeglut, the mingw-w64 runtime and winpthreads, and GCC's runtime, all
# statically, and compiles fast_float's headers in: their licences go with it.
licences="freeglut=$deps/freeglut/share/doc/freeglut/COPYING"
licences+=";mingw-w64-and-winpthreads=/usr/share/doc/mingw-w64-x86-64-dev/copyright"
licences+=";gcc-runtime=/usr/share/doc/gcc-mingw-w64-base/copyright"
licences+=";fast_float=/usr/share/doc/libfast-float-dev/copyright"
cmake -S . -B "$win/build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$deps/freeglut;$deps/fast_float" -DBUILD_TESTING=OFF -DPLANETS_WERROR=ON \
    -DPLANETS_LINKED_LICENCES="$licences"
cmake --build "$win/build" -j "$jobs"
rm -f "$out"/planets-*-windows-*.zip
(cd "$win/build" && cpack -G ZIP -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
echo "package.sh: $(ls "$out"/planets-*-windows-*.zip)"
