#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Qt program on a private Xvfb through Qt's X11 platform, so that it
# meets the X11 key bindings (Ctrl+K, Ctrl+U) and a primary selection.
# Usage: under_x11.sh LOG_DIR PROGRAM [ARGUMENT...]; exits as the program does.
# Exits 77 (skipped) where Xvfb is missing, unless CI=true.
set -uo pipefail
log_dir=$1
shift
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
require_tools Xvfb
mkdir -p "$log_dir"
trap stop_started EXIT
start_xvfb "$log_dir/xvfb.log"
private_session "$log_dir"
# No session bus: keeps Qt from starting a dbus-daemon that outlives the run
# (and libdbus from leaving the allocations of the attempt behind).
DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent QT_QPA_PLATFORM=xcb "$@"
