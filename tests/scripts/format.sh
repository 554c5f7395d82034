#!/usr/bin/env bash
# Every C++ file of the tree is as clang-format leaves it under the tree's
# .clang-format. Another major version of clang-format lays some constructs
# out differently, so the check is made with the one Debian 12 ships (14)
# and skipped under any other.
set -euo pipefail
cd "${KAVRO_SOURCE:?}"
command -v clang-format >/dev/null || { echo "FAIL: clang-format is missing (tools/install-deps installs it)"; exit 1; }
version=$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
if [ "$version" != 14 ]; then
    echo "SKIP: clang-format $version here; the tree is laid out by clang-format 14"
    exit 77
fi
files=()
while IFS= read -r -d '' file; do files+=("${file#./}"); done < <(
    find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path ./dist \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no C++ files found under $PWD"; exit 1; }
echo "clang-format $version over ${#files[@]} files"
clang-format --dry-run --Werror "${files[@]}"
echo "format: clean"
