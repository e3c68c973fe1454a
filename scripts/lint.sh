#!/usr/bin/env bash
# Static checks of the sources: clang-format, clang-tidy (.clang-tidy), cppcheck, the README's
# Layout table against the files it is to name, eslint on the JavaScript, html-validate
# (lint-tools/htmlvalidate.json) on the HTML and flake8 (.flake8) on the Python.
#   LINT_TOOLS=DIR scripts/lint.sh BUILD_DIR
# BUILD_DIR: a configured build with compile_commands.json; DIR: scripts/lint-tools installed
# (make lint installs it).
set -euo pipefail
build=$1
cd "$(dirname "$0")/.."
# The sources that this build compiles, as its compile_commands.json names them: the platform
# room's files for other systems (the Windows console, the web build's GL layer) include headers
# that this host has not, and their own builds compile them with the same warnings.
sources=$(git ls-files 'src/*.cpp' | while read -r file; do
    ! grep -qF "\"file\": \"$PWD/$file\"" "$build/compile_commands.json" || echo "$file"
done)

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

echo "eslint"
# The inline scripts of the page's HTML are left out: eslint reads JavaScript files alone.
"$LINT_TOOLS/node_modules/.bin/eslint" --config "$LINT_TOOLS/eslint.config.mjs" --max-warnings 0 \
    $(git ls-files 'web/*.js' 'tests/*.js' 'tests/*.mjs')

echo "html-validate"
# The page's documents as written: the build only shrinks them and fills in their placeholders.
"$LINT_TOOLS/node_modules/.bin/html-validate" --config "$(dirname "$0")/lint-tools/htmlvalidate.json" \
    $(git ls-files 'web/*.html')

echo "flake8"
flake8 $(git ls-files '*.py')
