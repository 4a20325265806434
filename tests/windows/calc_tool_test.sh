#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kestrival-calc.exe under Wine, read through a pipe as a script would:
# Cyrillic names come out as UTF-8, a non-ASCII argument arrives exactly as
# typed (the command line is UTF-16), and the decimal separator follows the
# user's regional settings (Wine takes them from LC_ALL).
# Usage: calc_tool_test.sh WINE_RUN KESTRIVAL_CALC_EXE
set -uo pipefail
run=$1
tool=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

out=$(LC_ALL=C.UTF-8 "$run" "$tool" -- 0 1000 2>/dev/null | tr -d '\r')
[[ "$out" == $'17 Голиафов\n21 Веников\n333 Пипеток\n'* ]] || fail "the ship lines: got '${out:0:60}'"
[[ "$out" == *$'\n\n2000 Штройенров\n'* ]] || fail "the mob lines do not follow an empty line"
[[ "$out" == *$'0 Дельт' ]] || fail "the output does not end with the last portal"
(($(grep -c . <<<"$out") == 47)) || fail "expected 47 lines, got $(grep -c . <<<"$out")"

err=$(LC_ALL=C.UTF-8 "$run" "$tool" -- 0 'Р12' 2>&1 >/dev/null | tr -d '\r')
[[ "$err" == "''Р12'' is not a valid integer value." ]] || fail "a Cyrillic rank text: got '$err'"

LC_ALL=C.UTF-8 "$run" "$tool" -- 0 'Р12' >/dev/null 2>&1
status=$?
((status == 1)) || fail "a rejected text exits with $status, not 1"

for locale in de_DE.UTF-8; do
    LC_ALL=$locale "$run" "$tool" --booster-xp --booster-xp-percent=1,5 -- 0 10 >/dev/null 2>&1 \
        || fail "'1,5' is rejected under $locale"
    # (bash itself warns on stderr where Linux lacks the locale; Wine does not need it.)
    err=$(LC_ALL=$locale "$run" "$tool" --booster-xp --booster-xp-percent=1.5 -- 0 10 2>&1 >/dev/null | tr -d '\r' \
        | grep -v '^bash: warning: setlocale')
    [[ "$err" == "'1.5' is not a valid floating point value." ]] || fail "'1.5' under $locale: got '$err'"
done
LC_ALL=C.UTF-8 "$run" "$tool" --booster-xp --booster-xp-percent=1.5 -- 0 10 >/dev/null 2>&1 \
    || fail "'1.5' is rejected under C.UTF-8"

((failures == 0)) && echo "PASS: kestrival-calc.exe under Wine"
exit $((failures > 0))
