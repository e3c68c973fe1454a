#!/usr/bin/env bash
# Installs the packages that the given tasks need and that are missing, and nothing else.
#   scripts/setup.sh run|test|lint|fuzz|valgrind|bench|libcxx|windows|arm64|package|install-test|
#                    web|serve-web|web-test ...
# On Debian and Ubuntu through apt-get (with sudo when not root). Elsewhere it says what to
# install and goes on: CMake's own checks then decide.
set -euo pipefail

# Building and running the program.
packages=(cmake make g++ pkg-config libfast-float-dev libglut-dev libgl-dev libx11-dev libgl1-mesa-dri
          librsvg2-bin libpng-dev) # the icon: drawn from its SVG, and compiled in
for task in "$@"; do
    case "$task" in
        run)
            # Without a display, the advice is xvfb-run: that must work as printed.
            [ -n "${DISPLAY:-}" ] || packages+=(xvfb xauth) ;;
        # The window managers that the window tests start the program under; xfwm4 takes a D-Bus
        # session bus of the tests' own.
        test) packages+=(libgtest-dev xvfb libx11-dev libxtst-dev zlib1g-dev locales openbox fluxbox
                         icewm xfwm4 metacity twm mutter enlightenment matchbox-window-manager
                         dbus-daemon)
              # The page's unit tests: node's own test runner, unless a node of another source is here.
              command -v node >/dev/null || packages+=(nodejs) ;;
        # git: the list of sources; npm: eslint, unless a node of another source brought its own
        lint) packages+=(clang-tidy cppcheck clang-format git flake8)
              command -v npm >/dev/null || packages+=(npm) ;;
        fuzz) packages+=(clang libclang-rt-dev) ;;
        valgrind) packages+=(valgrind) ;;
        bench) packages+=(libbenchmark-dev) ;;
        libcxx) packages+=(clang libc++-dev libc++abi-dev) ;;
        arm64) packages+=(g++-aarch64-linux-gnu qemu-user libgtest-dev) ;;
        # dpkg-dev: apt-get source; icoutils: the icon resource made and read back
        windows) packages+=(g++-mingw-w64-x86-64 wine64 libgtest-dev dpkg-dev icoutils) ;;
        # dpkg-dev: dpkg-buildflags and dpkg-shlibdeps; then the checks of what is packaged.
        package) packages+=(dpkg-dev lintian desktop-file-utils appstream man-db g++-mingw-w64-x86-64
                            icoutils) ;;
        install-test) packages+=(xdotool) ;; # keys for a message box
        # scripts/fresh-debian.sh: a new Debian root made, and this repository cloned into it
        fresh) packages+=(debootstrap git) ;;
        # npm: the tools that shrink the page (scripts/web-tools), unless a node of another source
        # brought its own.
        # The installed page's icons: drawn from the desktop icon's SVG, then their colours
        # counted down, as PNGs of every colour a pixel would be thrice the size.
        web) packages+=(emscripten librsvg2-bin pngquant)
             command -v npm >/dev/null || packages+=(npm) ;;
        # A static host's server, which compresses what it sends.
        serve-web) packages+=(caddy) ;;
        # The three browser engines and their drivers: Selenium for Chromium and WebKitGTK (whose
        # MiniBrowser draws on an Xvfb, under openbox), Pillow to crop WebKitGTK's screenshots; Firefox through
        # npm's puppeteer-core, which needs npm, unless a node of another source brought its own.
        # libpng for the checker; XTest for window_frame, which reads the window's pictures; Caddy,
        # which serves the page as make serve-web does for the cases of a real host; poppler's
        # pdftoppm and pdftotext, which read back the page as the browsers print it.
        web-test)
            packages+=(chromium chromium-driver firefox-esr webkit2gtk-driver xvfb openbox python3-selenium
                       python3-pil libpng-dev zlib1g-dev libxtst-dev caddy poppler-utils)
            command -v npm >/dev/null || packages+=(npm) ;;
        *) echo "setup.sh: unknown task '$task'" >&2; exit 2 ;;
    esac
done

# Other systems: the same packages under their names there (docs/platforms.md). Not tried in CI.
elsewhere() {
    local tests=0
    for task in "$@"; do [ "$task" = test ] && tests=1; done
    if command -v dnf >/dev/null; then
        echo "setup.sh: on Fedora, install: sudo dnf install cmake make gcc-c++ freeglut-devel mesa-libGL-devel fast_float-devel"
        [ $tests = 0 ] || echo "  and for the tests: sudo dnf install gtest-devel xorg-x11-server-Xvfb libX11-devel libXtst-devel zlib-devel mesa-dri-drivers glibc-locale-source openbox"
    elif command -v pacman >/dev/null; then
        echo "setup.sh: on Arch, install: sudo pacman -S --needed cmake make gcc freeglut mesa fast_float"
        [ $tests = 0 ] || echo "  and for the tests: sudo pacman -S --needed gtest xorg-server-xvfb libx11 libxtst zlib openbox"
    elif command -v zypper >/dev/null; then
        echo "setup.sh: on openSUSE, install: sudo zypper install cmake make gcc-c++ freeglut-devel Mesa-libGL-devel, and fast_float's headers (docs/platforms.md)"
        [ $tests = 0 ] || echo "  and for the tests: sudo zypper install googletest-devel xorg-x11-server-Xvfb libX11-devel libXtst-devel zlib-devel Mesa-dri openbox"
    elif [ "$(uname -s)" = Darwin ]; then
        echo "setup.sh: on macOS, install CMake and fast_float (brew install cmake fast_float) and Xcode's command line tools (xcode-select --install); GLUT and OpenGL are Apple's frameworks"
        [ $tests = 0 ] || echo "  and for the tests: brew install googletest (the window tests need X11 and Xvfb: Linux only)"
    else
        echo "setup.sh: no apt-get here; install CMake, a C++17 compiler, GLUT (freeglut), OpenGL's headers and fast_float (docs/platforms.md)"
    fi
    [ $tests = 0 ] || echo "  and the window managers fluxbox, icewm, xfwm4, metacity, twm, mutter, Enlightenment and matchbox, and dbus-daemon, as that system names them"
    echo "setup.sh: going on; CMake will say if anything is still missing"
}

if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
    elsewhere "$@"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "setup.sh: these packages are missing: ${missing[*]}" >&2
        echo "setup.sh: there is no sudo here; as root, run: apt-get update && apt-get install ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "setup.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
