#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Qt test built for Windows under Wine and prints its log. Under Wine
# a Qt test's own output to a pipe is lost, so the test writes its log to a
# file, which this prints for CTest (and for the skips that scripts/test
# names). Usage: qt_test.sh WINE_RUN TEST_EXE [ARGUMENT...]
set -uo pipefail
run=$1
test=$2
shift 2
log=$(mktemp /tmp/kestrival-qt-XXXXXX)
trap 'rm -f "$log"' EXIT
"$run" "$test" -o "$log,txt" "$@"
status=$?
cat "$log"
exit "$status"
