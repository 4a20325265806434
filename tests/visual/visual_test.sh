#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the visual test on an Xvfb display of its own, as the window shows on
# a real X server. Usage: visual_test.sh TEST_BINARY OUTPUT_DIR. Exits 77
# (skipped) where Xvfb is not installed, unless CI=true.
set -uo pipefail

binary=$1
out=$2
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
require_tools Xvfb
trap stop_started EXIT
start_xvfb "$out/xvfb.log"
private_session "$out"
# The fonts the references were made with, and nothing of the machine's or
# the user's font configuration; fontconfig's cache goes to the private
# folder.
export FONTCONFIG_FILE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/fonts.conf
export XDG_CACHE_HOME=$XDG_RUNTIME_DIR/cache
export QT_QPA_PLATFORM=xcb
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export KESTRIVAL_VISUAL_OUTPUT=$out
"$binary"
