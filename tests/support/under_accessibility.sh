#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Qt program as under_x11.sh does, on a private session bus with the
# accessibility bus and Qt's bridge to it on, as on a desktop where a screen
# reader runs: the program's accessibility events are then sent.
# Usage: under_accessibility.sh LOG_DIR PROGRAM [ARGUMENT...]; exits as the
# program does. Exits 77 (skipped) where the tools are missing, unless CI=true.
set -uo pipefail
log_dir=$1
shift
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x "$launcher" ]] || lacking "at-spi2-core is not installed"
require_tools Xvfb dbus-run-session
mkdir -p "$log_dir"
trap stop_started EXIT
start_xvfb "$log_dir/xvfb.log"
private_session "$log_dir"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
# shellcheck disable=SC2016 # expanded by the inner shell
dbus-run-session -- bash -c '
    "$1" --launch-immediately >>"$2/bus.log" 2>&1 &
    launcher=$!
    shift 2
    "$@"
    status=$?
    kill "$launcher" 2>/dev/null
    wait 2>/dev/null
    exit "$status"
' accessibility "$launcher" "$log_dir" "$@"
