#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kestrival-calc.exe writing to a console of its own under Wine: what the
# console's screen shows afterwards must be exactly what the tool writes to a
# pipe, for the help, the version, the counts with their Cyrillic names and
# an error message, and the exit status the same.
# Usage: console_test.sh WINE_RUN CONSOLE_PROBE_EXE KESTRIVAL_CALC_EXE
set -uo pipefail
run=$1
probe=$2
tool=$3
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdict.sh"

# The text as a screen shows it: no CRs, no blanks at the ends of lines, no
# empty lines at the end.
screen_text() { tr -d '\r' | sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {
    local name=$1
    shift
    local piped_status console_status
    LC_ALL=C.UTF-8 "$run" "$tool" "$@" >"$work/piped" 2>&1
    piped_status=$?
    LC_ALL=C.UTF-8 "$run" "$probe" "$tool" "$@" >"$work/console"
    console_status=$?
    local piped console
    piped=$(screen_text <"$work/piped")
    console=$(screen_text <"$work/console")
    [[ -n $piped ]] || fail "$name: nothing through the pipe"
    [[ "$console" == "$piped" ]] || fail "$name: the console shows
$console
---- instead of ----
$piped"
    ((console_status == piped_status)) \
        || fail "$name: exit status $console_status on the console, $piped_status through a pipe"
}

check "--help" --help
check "--version" --version
check "the counts" -- 0 1000
check "an error message" -- 0 'Р12'

finish "kestrival-calc.exe on a console of its own"
