#!/usr/bin/env bash
# Prints the benchmark figures: machine, compiler, then each table; with a web build's page, the
# page beside the window last, on two cores.
#   scripts/bench.sh BUILD_DIR [WEB_PAGE]
set -euo pipefail
build=$1
page=${2:-}
cd "$(dirname "$0")/.."

echo "machine:  $(uname -sm), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
echo "compiler: $(grep -m1 CMAKE_CXX_COMPILER: "$build/CMakeCache.txt" | cut -d= -f2) ($("$(grep -m1 CMAKE_CXX_COMPILER: "$build/CMakeCache.txt" | cut -d= -f2)" --version | head -1)), $(grep -m1 CMAKE_BUILD_TYPE: "$build/CMakeCache.txt" | cut -d= -f2)"
echo

filter='--benchmark_counters_tabular=true'
echo "== the program's own work (GL calls into a counting sink)"
"$build/bench/logic_bench" $filter 2>/dev/null

echo
echo "== the GL driver for one disc's calls, in a window under Xvfb"
"$build/bench/driver_bench" $filter 2>/dev/null
echo
"$build/bench/program_bench" "$build/planets" planets.txt "$build/bench/minimal_glut"
if [ -n "$page" ]; then
    echo
    echo "== the web page beside the window, on the cores 0 and 1"
    taskset -c 0,1 "${WEB_PYTHON:-/usr/bin/python3}" bench/page_bench.py --page "$page" \
        --program-bench "$build/bench/program_bench" --program "$build/planets" \
        --scratch "$build/page_bench"
fi
