#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that a task needs and that are missing; installs nothing else.
#   scripts/setup.sh build|run|test|lint|fuzz|bench ...
set -euo pipefail

packages=(cmake make g++ freeglut3-dev libgl1-mesa-dev pkg-config)
for task in "$@"; do
    case "$task" in
        build | run) ;;
        test) packages+=(libgtest-dev xvfb libx11-dev libxtst-dev zlib1g-dev libgl1-mesa-dri) ;;
        lint) packages+=(clang-tidy cppcheck clang-format) ;;
        fuzz) packages+=(clang libclang-rt-dev) ;;
        valgrind) packages+=(valgrind) ;;
        bench) packages+=(libbenchmark-dev) ;;
        *) echo "setup.sh: unknown task '$task'" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null; then
    echo "setup.sh: missing packages ${missing[*]}, and this is not a Debian-like system: install them by hand" >&2
    exit 1
fi
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "setup.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
