#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the visual test on an Xvfb display of its own, as the window shows on
# a real X server. Usage: visual_test.sh TEST_BINARY OUTPUT_DIR. Exits 77
# (skipped) where no X server can start.
set -uo pipefail

binary=$1
out=$2
mkdir -p "$out"
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
trap stop_started EXIT
start_xvfb "$out/xvfb.log"
private_session "$out"
export QT_QPA_PLATFORM=xcb
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export KESTRIVAL_VISUAL_OUTPUT=$out
"$binary"
