#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders each man page with groff and fails on any warning; checks that every
# option kestrival-calc --help lists is in its page.
# Usage: check_man_pages.sh KESTRIVAL_CALC PAGE...
set -uo pipefail
tool=$1
shift
failures=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$page" 2>&1)
    [[ -z "$warnings" ]] || { echo "FAIL: $page: $warnings"; failures=$((failures + 1)); }
done
calcPage=$(printf '%s\n' "$@" | grep 'kestrival-calc\.1$')
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 groff -k -man -Tutf8 -P-c -P-b -P-u "$calcPage" 2>/dev/null)
options=$("$tool" --help | grep -oE -- '--[a-z][a-z-]*')
for option in $options; do
    grep -qF -- "$option" <<<"$rendered" || { echo "FAIL: $option is not in $calcPage"; failures=$((failures + 1)); }
done
((failures == 0)) && echo "PASS: man pages"
exit $((failures > 0))
