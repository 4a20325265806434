#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion of kestrival-calc as a user meets it: typed into a real
# interactive bash on a pseudo-terminal with bash-completion loaded, and a
# Tab. It offers exactly the options that --help lists, the values of
# --format and --decimal-separator in both spellings, and nothing after --.
# Usage: check_completion.sh COMPLETION_FILE KESTRIVAL_CALC
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/verdict.sh"
completion=$1
tool=$2
bash_completion=/usr/share/bash-completion/bash_completion
[[ -f $bash_completion ]] || lacking "bash-completion is not installed"
require_tools python3

# Each case: the line as typed, then what bash should do with a Tab: the
# words the completed line holds and the candidates it lists.
cases=(
    $'kestrival-calc --form\t<--format>\t'
    $'kestrival-calc --format \t<--format>\tjson text tsv'
    $'kestrival-calc --format=\t<--format=>\tjson text tsv'
    $'kestrival-calc --format=t\t<--format=t>\ttext tsv'
    $'kestrival-calc --format=j\t<--format=json>\t'
    $'kestrival-calc --decimal-separator=\t<--decimal-separator=>\t, .'
    $'kestrival-calc --decimal-separator \t<--decimal-separator>\t, .'
    $'kestrival-calc --booster-xp-percent=\t<--booster-xp-percent=>\t'
    $'kestrival-calc --help=\t<--help=>\t'
    $'kestrival-calc -- --b\t<--> <--b>\t'
    $'kestrival-calc 0 -- --f\t<0> <--> <--f>\t'
)
lines=()
for case in "${cases[@]}"; do
    lines+=("${case%%$'\t'*}")
done
# Every option, from the line "kestrival-calc --" and a Tab.
lines+=("kestrival-calc --")
results=$(python3 "$here/complete_in_bash.py" "$bash_completion" "$completion" "${lines[@]}") \
    || fail_now "$results"
mapfile -t got <<<"$results"
for i in "${!cases[@]}"; do
    [[ ${got[i]} == "${cases[i]}" ]] || fail "'${lines[i]}' and a Tab: got '${got[i]}', expected '${cases[i]}'"
done

offered=$(cut -f3 <<<"${got[-1]}" | tr ' ' '\n' | grep -v '^--$' | sort)
listed=$("$tool" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[[ $offered == "$listed" ]] || fail "the options offered differ from those --help lists:
$(diff <(echo "$offered") <(echo "$listed"))"

finish "bash completion in a real bash"
