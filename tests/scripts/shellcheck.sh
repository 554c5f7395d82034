#!/usr/bin/env bash
# Every shell script of the tree is clean under shellcheck: tools/ and its
# wine-prefix.d/, tests/, .ci/run, and any other file whose first line names
# a shell. The settings (sourced files followed, the few checks left out and
# why) are in .shellcheckrc at the top of the tree.
set -euo pipefail
cd "${KAVRO_SOURCE:?}"
command -v shellcheck >/dev/null || { echo "FAIL: shellcheck is missing (tools/install-deps installs it)"; exit 1; }

shell_script() {  # FILE: named *.sh, or its first line starts a shell
    local first=""
    [[ $1 == *.sh ]] && return 0
    IFS= read -r first <"$1" 2>/dev/null || true
    [[ $first =~ ^#!.*[/[:space:]](ba|da|k)?sh([[:space:]]|$) ]]
}

scripts=()
while IFS= read -r -d '' file; do
    shell_script "$file" && scripts+=("${file#./}")
done < <(find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path ./dist \) -prune -o -type f -print0 | sort -z)
[ ${#scripts[@]} -gt 0 ] || { echo "FAIL: no shell scripts found under $PWD"; exit 1; }
echo "shellcheck $(shellcheck --version | sed -n 's/^version: //p') over ${#scripts[@]} scripts"
shellcheck "${scripts[@]}"
echo "shellcheck: clean"
