#!/usr/bin/env bash
# Static checks of the sources: clang-format, clang-tidy (.clang-tidy), cppcheck, and the README's
# Layout table against the files it is to name.
#   scripts/lint.sh BUILD_DIR   (a configured build with compile_commands.json)
set -euo pipefail
build=$1
cd "$(dirname "$0")/.."
# The web build's GL layer includes emscripten's headers, which a host build has not: the web
# build compiles it, with the same warnings.
sources=$(git ls-files 'src/*.cpp' | grep -v '^src/platform/web/webgl\.cpp$')

echo "clang-format"
clang-format --dry-run -Werror $(git ls-files '*.cpp' '*.h')

echo "clang-tidy"
# A finding is an error (.clang-tidy), so any failure shows as a non-zero status, and so does a
# clang-tidy that cannot run at all: both fail the lint. Findings are also looked for in the
# output, in case a version reports one and still exits 0.
status=0
findings=$(printf '%s\n' $sources | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1) ||
    status=$?
if [ "$status" -ne 0 ] || grep -qE '(warning|error):' <<<"$findings"; then
    echo "$findings"
    echo "clang-tidy failed (status $status)" >&2
    exit 1
fi

echo "cppcheck"
cppcheck --enable=warning,style,performance,portability --std=c++17 --inline-suppr \
    --suppress=missingIncludeSystem --error-exitcode=1 --quiet -I src src

echo "the README's Layout table"
# Every file under src/ and web/ is named in the row of its folder (the longest path of the
# table's first column that holds it), by its path below that folder, or as `stem.*` for a
# header and its source together.
rows=$(awk '/^## Layout/ { on = 1; next } /^## / { on = 0 } on && /^\| `/' README.md)
missing=()
for file in $(git ls-files src web); do
    folder="" row=""
    while IFS= read -r line; do
        path=$(sed -E 's/^\| `([^`]*)`.*/\1/' <<<"$line")
        case "$file" in
            "$path"/*) [ ${#path} -le ${#folder} ] || { folder=$path; row=$line; } ;;
        esac
    done <<<"$rows"
    below=${file#"$folder"/}
    if [ -z "$folder" ] || ! grep -qF -e "\`$below\`" -e "\`${below%.*}.*\`" <<<"$row"; then
        missing+=("$file")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    printf 'not named in the README'"'"'s Layout table, in its folder'"'"'s row: %s\n' "${missing[@]}" >&2
    exit 1
fi
