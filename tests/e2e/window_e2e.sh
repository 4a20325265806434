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
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop.sh"
[[ -f "$packed" ]] || fail_now "$packed is missing"
rm -rf "$skins"
mkdir -p "$skins"
cp "$packed" "$skins/Elegant.asz"

require_tools Xvfb xdotool xclip import
trap stop_started EXIT
start_xvfb "$out/xvfb.log"
# No session bus: keeps Qt from starting a dbus-daemon that outlives the test.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
private_session "$out"

# Starts the program and waits for its window; sets app and window.
start() {
    start_window "$program" "$@" || {
        cat "$out/kestrival.log"
        exit 1
    }
}

stop() {
    kill "$app" 2>/dev/null
    end_program
}

# The program takes no arguments: Qt's own options must not reach the toolkit.
start -qwindowtitle Hacked -reverse
calculate_example
import -window "$window" "$out/window-elegant.png"
# After the button comes the portal list.
xdotool key Tab
portals=$(copy_focused)
expected=$'1 Альф\n0 Бетт\n0 Гамм\n0 Дельт'
[[ "$portals" == "$expected"* ]] || fail "portal list: got '$portals'"
# Back to the ship list: it follows the current-rank field.
xdotool key shift+Tab shift+Tab shift+Tab
ships=$(copy_focused)
[[ "$ships" == $'17 Голиафов\n21 Веников\n333 Пипеток'* ]] || fail "ship list: got '${ships:0:80}'"

# A rank text that is not a number: the error box, then back to the window.
xdotool key Tab ctrl+a
type_text abc
xdotool key Tab space
if box=$(copy_box kestrival); then
    [[ "$box" == *$'\nkestrival\n'*$'\n\'\'abc\'\' is not a valid integer value.\n'* ]] || fail "box text: got '$box'"
    close_box kestrival
else
    fail "no error box titled 'kestrival'"
fi
window_shown "$window_title" || fail "the window closed after the error"
stop

# Without the skin: the standard look, and no box.
rm "$skins/Elegant.asz"
start
window_shown Error && fail "a box appeared without a skin"
calculate_example
import -window "$window" "$out/window-standard.png"
stop

# A broken skin: the "Error" box before the window, then the standard look.
printf 'PK\003\004 broken' >"$skins/Elegant.asz"
launch "$program"
if box=$(copy_box Error); then
    window_shown "$window_title" && fail "the window showed before the skin's box"
    [[ "$box" == *"Elegant.asz: not a readable zip archive"* ]] || fail "skin box text: got '$box'"
    xdotool key Return
    window=$(find_window "$start_timeout" "$window_title") || fail "the window did not appear after the skin's box"
else
    fail "no 'Error' box for a broken skin"
fi
stop

finish "window end to end (screenshots: $out/window-elegant.png, $out/window-standard.png)"
