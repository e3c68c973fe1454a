#!/usr/bin/env bash
# Static checks of the sources: clang-format, clang-tidy (.clang-tidy), cppcheck.
#   scripts/lint.sh BUILD_DIR   (a configured build with compile_commands.json)
set -euo pipefail
build=$1
cd "$(dirname "$0")/.."
sources=$(git ls-files 'src/*.cpp')

echo "clang-format"
clang-format --dry-run -Werror $(git ls-files '*.cpp' '*.h')

echo "clang-tidy"
# Its findings go to standard output; its exit status is no guide across versions.
findings=$(printf '%s\n' $sources | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>/dev/null || true)
if grep -E '(warning|error):' <<<"$findings"; then
    echo "$findings"
    exit 1
fi

echo "cppcheck"
cppcheck --enable=warning,style,performance,portability --std=c++17 --inline-suppr \
    --suppress=missingIncludeSystem --error-exitcode=1 --quiet -I src src
