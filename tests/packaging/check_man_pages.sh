#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders each man page with groff and fails on any warning; checks that the
# page configured for an odd skin folder shows that folder exactly, and that
# every option kestrival-calc --help lists is in its page. The pages go to
# groff on its standard input, as man hands them over, so that the folder
# they lie in plays no part.
# Usage: check_man_pages.sh KESTRIVAL_CALC ODD_FOLDER ODD_FOLDER_PAGE PAGE...
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdict.sh"
tool=$1
odd_folder=$2
shift 2
render() { LC_ALL=C.UTF-8 MANWIDTH=200 groff -k -man -Tutf8 -P-c -P-b -P-u "$@"; }
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z <"$page" 2>&1)
    [[ -z "$warnings" ]] || fail "$page: $warnings"
done
rendered=$(render <"$1" 2>/dev/null)
for file in Elegant.asz Elegant/Options.dat; do
    grep -qxF -- "       $odd_folder/$file" <<<"$rendered" ||
        fail "$1 does not show $odd_folder/$file on a line of its own"
done
calc_page=$(printf '%s\n' "$@" | grep 'kestrival-calc\.1$')
rendered=$(render <"$calc_page" 2>/dev/null)
options=$("$tool" --help | grep -oE -- '--[a-z][a-z-]*')
for option in $options; do
    grep -qF -- "$option" <<<"$rendered" || fail "$option is not in $calc_page"
done
finish "man pages"
