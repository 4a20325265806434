#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion of kestrival-calc offers exactly the options its
# --help lists, and the values of --format.
# Usage: check_completion.sh COMPLETION_FILE KESTRIVAL_CALC
set -uo pipefail
source "$1"
tool=$2
failures=0
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kestrival_calc
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
offered=$(complete_words kestrival-calc --)
listed=$("$tool" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
for option in $listed; do
    grep -qx -- "$option" <<<"$offered" || { echo "FAIL: $option is not offered"; failures=$((failures + 1)); }
done
for option in $(grep -- '^--.' <<<"$offered"); do
    grep -qx -- "$option" <<<"$listed" || { echo "FAIL: $option is offered but not an option"; failures=$((failures + 1)); }
done
[[ $(complete_words kestrival-calc --format '') == $'json\ntext\ntsv' ]] || { echo "FAIL: --format values"; failures=$((failures + 1)); }
[[ $(complete_words kestrival-calc --format=t) == $'--format=text\n--format=tsv' ]] || { echo "FAIL: --format= values"; failures=$((failures + 1)); }
[[ -z $(complete_words kestrival-calc -- --b) ]] || { echo "FAIL: options offered after --"; failures=$((failures + 1)); }
((failures == 0)) && echo "PASS: bash completion"
exit $((failures > 0))
