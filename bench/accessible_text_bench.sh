#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the window under Xvfb on a private session bus with the
# accessibility bus, pastes a long text into the first rank field and times
# what a screen reader asks of it over AT-SPI (accessible_text_bench.py).
# Needs the tools of the accessibility test: Xvfb, dbus-run-session,
# at-spi2-core, xdotool, xclip and python3-gi with gir1.2-atspi-2.0.
# Usage: accessible_text_bench.sh KESTRIVAL [SIZE [ROUNDS]]
set -uo pipefail

program=$1
size=${2:-10000000}
rounds=${3:-15}
here=$(dirname "${BASH_SOURCE[0]}")
out=$(mktemp -d)

source "$here/../tests/support/session.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x "$launcher" ]] || lacking "at-spi2-core is not installed"
require_tools Xvfb dbus-run-session xdotool xclip
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null \
    || lacking "python3-gi with gir1.2-atspi-2.0 is not installed"

trap 'stop_started; rm -rf "$out"' EXIT
start_xvfb "$out/xvfb.log"
private_session "$out"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# shellcheck disable=SC2016 # expanded by the inner shell
dbus-run-session -- bash -c '
    "$1" --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    "$2" >/dev/null 2>&1 &
    app=$!
    /usr/bin/python3 "$3" "$4" "$5"
    status=$?
    kill "$app" "$launcher" 2>/dev/null
    wait 2>/dev/null
    exit "$status"
' bench "$launcher" "$program" "$here/accessible_text_bench.py" "$size" "$rounds"
