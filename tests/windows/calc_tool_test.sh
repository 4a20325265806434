#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kestrival-calc.exe under Wine, read through files and pipes as a script
# would: Cyrillic names come out as UTF-8, lines end in CR LF in every
# format, a non-ASCII argument arrives exactly as typed (the command line is
# UTF-16), and the decimal separator follows the user's regional settings
# (Wine takes them from LC_ALL, and the user's own from the registry).
# Usage: calc_tool_test.sh WINE_RUN KESTRIVAL_CALC_EXE
set -uo pipefail
run=$1
tool=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdict.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Redirected, every format ends its lines in CR LF, as Windows text does:
# the file holds exactly LINES lines, each ending in CR LF, and nothing else.
crlf_lines() {
    local file=$1 lines=$2 what=$3
    local total crlf
    total=$(tr -cd '\n' <"$file" | wc -c)
    crlf=$(grep -c $'\r$' "$file")
    ((total == lines && crlf == lines)) || fail "$what: $total lines, $crlf of them in CR LF; expected $lines"
    [[ $(tail -c2 "$file" | od -An -c | tr -d ' ') == '\r\n' ]] || fail "$what does not end in CR LF"
}

LC_ALL=C.UTF-8 "$run" "$tool" -- 0 1000 >"$work/text" 2>/dev/null
crlf_lines "$work/text" 49 "the text output"
out=$(tr -d '\r' <"$work/text")
[[ "$out" == $'17 Голиафов\n21 Веников\n333 Пипеток\n'* ]] || fail "the ship lines: got '${out:0:60}'"
[[ "$out" == *$'\n\n2000 Штройенров\n'* ]] || fail "the mob lines do not follow an empty line"
[[ "$out" == *$'0 Дельт' ]] || fail "the output does not end with the last portal"
(($(grep -c . <<<"$out") == 47)) || fail "expected 47 lines, got $(grep -c . <<<"$out")"

LC_ALL=C.UTF-8 "$run" "$tool" --format=tsv -- 0 1000 >"$work/tsv" 2>/dev/null
crlf_lines "$work/tsv" 47 "the TSV output"
[[ $(head -n1 "$work/tsv") == $'ships\t17\tГолиафов\r' ]] || fail "the TSV output: got '$(head -n1 "$work/tsv")'"
LC_ALL=C.UTF-8 "$run" "$tool" --format=json -- 0 1000 >"$work/json" 2>/dev/null
crlf_lines "$work/json" 1 "the JSON output"
[[ $(head -c 13 "$work/json") == '{"ships":[{"c' ]] || fail "the JSON output: got '$(head -c 13 "$work/json")'"
LC_ALL=C.UTF-8 "$run" "$tool" --version >"$work/version" 2>/dev/null
crlf_lines "$work/version" 1 "the version"

LC_ALL=C.UTF-8 "$run" "$tool" -- 0 'Р12' 2>"$work/err" >/dev/null
crlf_lines "$work/err" 1 "the error message"
err=$(tr -d '\r' <"$work/err")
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

# The user's own separator in the regional settings, which may be any one
# to three characters: one outside ASCII ("٫", the Arabic decimal separator)
# is the separator; three give ".". Wine's locales have no such separator,
# so the test sets it as a user does, in a Wine prefix of its own, as the
# setting holds for every program of a prefix.
export KESTRIVAL_WINEPREFIX=$work/prefix
while read -r setting passes rejected; do
    LC_ALL=C.UTF-8 "$run" reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d "$setting" /f \
        >/dev/null 2>&1 || fail "could not set the separator to '$setting'"
    LC_ALL=C.UTF-8 "$run" "$tool" --booster-xp "--booster-xp-percent=$passes" -- 0 10 >/dev/null 2>&1 \
        || fail "'$passes' is rejected with the setting '$setting'"
    err=$(LC_ALL=C.UTF-8 "$run" "$tool" --booster-xp "--booster-xp-percent=$rejected" -- 0 10 2>&1 >/dev/null | tr -d '\r')
    [[ "$err" == "'$rejected' is not a valid floating point value." ]] ||
        fail "'$rejected' with the setting '$setting': got '$err'"
done <<'SETTINGS'
٫ 1٫5 1.5
,,. 1.5 1,5
SETTINGS
unset KESTRIVAL_WINEPREFIX
WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
LC_ALL=C.UTF-8 "$run" "$tool" --booster-xp --booster-xp-percent=1.5 -- 0 10 >/dev/null 2>&1 \
    || fail "'1.5' is rejected under C.UTF-8"

finish "kestrival-calc.exe under Wine"
