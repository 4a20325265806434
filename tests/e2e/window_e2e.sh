#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real program under Xvfb as a person would: keys typed with
# xdotool, the lists read back by select-all and copy, the error box checked
# by copying its text; then the start-up without the skin and with a broken
# one. Usage: window_e2e.sh KESTRIVAL PACKED_SKIN SKIN_FOLDER OUTPUT_DIR,
# where SKIN_FOLDER is the folder KESTRIVAL was built to read its skin from,
# the test's own: it is made afresh from PACKED_SKIN at every start, so a run
# that was killed half-way leaves the next one nothing to trip on. Exits 77
# (skipped) where a tool is missing, unless CI=true.
set -uo pipefail

program=$1
packed=$2
skins=$3
out=$4
mkdir -p "$out"
# A run whose CTest was killed may still be at work: this one waits for it.
# flock holds the lock for the test and keeps it from the test's own
# processes (-o), so none that outlives the test holds it on.
if [[ -z ${KESTRIVAL_E2E_WINDOW_LOCKED:-} ]]; then
    KESTRIVAL_E2E_WINDOW_LOCKED=1 flock -o -w 60 -E 75 "$out/lock" "$0" "$@"
    status=$?
    ((status != 75)) || { echo "FAIL: an earlier run still held $out after 60 s"; status=1; }
    exit "$status"
fi
rm -f "$out"/kestrival.log "$out"/failure-*.png
[[ -f "$packed" ]] || { echo "FAIL: $packed is missing"; exit 1; }
rm -rf "$skins"
mkdir -p "$skins"
cp "$packed" "$skins/Elegant.asz"

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
require_tools Xvfb xdotool xclip import
trap stop_started EXIT
start_xvfb "$out/xvfb.log"
# No session bus: keeps Qt from starting a dbus-daemon that outlives the test.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
private_session "$out"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
    [[ -n "${window:-}" ]] && import -window root "$out/failure-$failures.png"
}

# Starts the program and waits for its window; sets app and window.
start() {
    "$program" "$@" >>"$out/kestrival.log" 2>&1 &
    app=$!
    pids+=("$app")
    window=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --name '^Kestrival v 2\.1$' | head -n 1)
    [[ -n "$window" ]] || { fail "the window did not appear"; cat "$out/kestrival.log"; exit 1; }
    xdotool windowfocus --sync "$window"
    sleep 0.3
}

stop() {
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
}

# The caption and text of a message box, which Ctrl+C copies.
copyBox() {
    sleep 0.3
    xdotool windowfocus --sync "$1" 2>/dev/null
    printf '' | xclip -selection clipboard
    xdotool keydown ctrl key c keyup ctrl
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null
}

# Types the example ranks and presses the button; the focus starts in the
# current-rank field.
calculateExample() {
    xdotool type --delay 20 '0'
    xdotool key Tab
    xdotool type --delay 20 '1000'
    xdotool key Tab space
    sleep 0.5
}

# The program takes no arguments: Qt's own options must not reach the toolkit.
start -qwindowtitle Hacked -reverse

copyFocused() {
    printf '' | xclip -selection clipboard
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null
}

calculateExample
import -window "$window" "$out/window-elegant.png"
# After the button comes the portal list.
xdotool key Tab
portals=$(copyFocused)
expected=$'1 Альф\n0 Бетт\n0 Гамм\n0 Дельт'
[[ "$portals" == "$expected"* ]] || fail "portal list: got '$portals'"
# Back to the ship list: it follows the current-rank field.
xdotool key shift+Tab shift+Tab shift+Tab
ships=$(copyFocused)
[[ "$ships" == $'17 Голиафов\n21 Веников\n333 Пипеток'* ]] || fail "ship list: got '${ships:0:80}'"

# A rank text that is not a number: the error box, then back to the window.
xdotool key Tab ctrl+a
xdotool type --delay 20 'abc'
xdotool key Tab space
box=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --name '^kestrival$' | head -n 1)
if [[ -z "$box" ]]; then
    fail "no error box titled 'kestrival'"
else
    boxText=$(copyBox "$box")
    [[ "$boxText" == *$'\nkestrival\n'*$'\n\'\'abc\'\' is not a valid integer value.\n'* ]] || fail "box text: got '$boxText'"
    xdotool key Return
    sleep 0.5
    xdotool search --onlyvisible --name '^kestrival$' >/dev/null && fail "the error box did not close on Enter"
fi
xdotool search --name '^Kestrival v 2\.1$' >/dev/null || fail "the window closed after the error"
stop

# Without the skin: the standard look, and no box.
rm "$skins/Elegant.asz"
start
xdotool search --onlyvisible --name '^Error$' >/dev/null && fail "a box appeared without a skin"
calculateExample
import -window "$window" "$out/window-standard.png"
stop

# A broken skin: the "Error" box before the window, then the standard look.
printf 'PK\003\004 broken' >"$skins/Elegant.asz"
"$program" >>"$out/kestrival.log" 2>&1 &
app=$!
pids+=("$app")
box=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --name '^Error$' | head -n 1)
if [[ -z "$box" ]]; then
    fail "no 'Error' box for a broken skin"
else
    xdotool search --onlyvisible --name '^Kestrival v 2\.1$' >/dev/null && fail "the window showed before the skin's box"
    boxText=$(copyBox "$box")
    [[ "$boxText" == *"Elegant.asz: not a readable zip archive"* ]] || fail "skin box text: got '$boxText'"
    xdotool key Return
    window=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --name '^Kestrival v 2\.1$' | head -n 1)
    [[ -n "$window" ]] || fail "the window did not appear after the skin's box"
fi
stop

((failures == 0)) && echo "PASS: window end to end (screenshots: $out/window-elegant.png, $out/window-standard.png)"
exit $((failures > 0))
