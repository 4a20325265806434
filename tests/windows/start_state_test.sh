#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kestrival.exe started as Windows starts it, in a Wine prefix of the test's
# own with a virtual desktop (explorer /desktop), where Wine manages the
# windows itself:
#  - with each show command of a shortcut's STARTUPINFO: SW_SHOWMAXIMIZED
#    opens the window maximised and in front, SW_SHOWMINNOACTIVE minimised
#    and not in front, any other in the normal state and in front;
#  - on screens of 120, 144 and 192 dpi (the user's LogPixels): the client
#    area as the layout rule makes it, and every control's place and font
#    through the high-density Qt test, which then runs under the density
#    Windows reports rather than under Qt's own scaling.
# The client sizes, worked by hand. At 120, 144 and 192 dpi the window
# font, Tahoma 11 pixels at design, is 13.75, 16.5 and 22 pixels, which
# Windows rounds to 14, 17 and 22; its text height there (Tahoma's Windows
# ascent 2049 and descent 423 per 2048 of the size, each rounded) is 17, 21
# and 27 (see tests/qt/tst_high_dpi.cpp). The design's 616 x 358 becomes
# round(616 r) x round(358 r) device pixels for r = 17/13, 21/13 and 27/13:
# 805.5 x 468.2, 995.1 x 578.3 and 1279.4 x 743.5, so 806 x 468, 995 x 578
# and 1279 x 744. Qt sizes a window in whole logical pixels, the device
# pixels over the factor 1.25, 1.5 or 2, rounded: 645 x 374, 663 x 385 and
# 640 x 372 (1279 / 2 = 639.5 goes up), which Windows gets back as
# 806 x 468, 995 x 578 and 1280 x 744. At 192 dpi the width is therefore one
# device pixel over the rule's: at a factor of 2 a window is an even number
# of device pixels wide.
# Usage: start_state_test.sh WINE_RUN QT_TEST_SH PROBE_EXE KESTRIVAL_EXE HIGH_DPI_TEST_EXE OUTPUT_DIR
set -uo pipefail
run=$1
qt_test=$2
probe=$3
program=$4
high_dpi=$5
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdict.sh"
output_folder "$6"
require_tools Xvfb xvfb-run

# The prefix lives in a short private folder, as Wine cannot enter a deep one.
private=$(mktemp -d /tmp/kestrival-start-XXXXXX)
export KESTRIVAL_WINEPREFIX=$private/wine LC_ALL=C.UTF-8
cleanup() {
    WINEPREFIX=$KESTRIVAL_WINEPREFIX wineserver -k 2>/dev/null
    rm -rf "$private"
}
trap cleanup EXIT

windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }

# Starts the program through the probe with the show command $1 on a
# virtual desktop of the size $2 and prints what the probe saw, on one line.
state() {
    local report=$private/state.txt
    rm -f "$report"
    timeout 120 xvfb-run -a -s "-screen 0 ${2}x24 -nolisten tcp" "$run" explorer "/desktop=kestrival,$2" \
        "$(windows_path "$probe")" "$(windows_path "$report")" "$1" "Kestrival v 2.1" "$(windows_path "$program")" \
        >>"$out/wine.log" 2>&1
    tr -d '\r' <"$report" 2>/dev/null | tr '\n' ' '
}

echo "the show commands"
while read -r name command expected; do
    got=$(state "$command" 1024x768)
    [[ $got == "$expected"* ]] || fail "$name ($command): got '$got', expected '$expected'"
done <<'COMMANDS'
SW_SHOWMAXIMIZED 3 iconic=0 zoomed=1 foreground=1
SW_SHOWMINNOACTIVE 7 iconic=1 zoomed=0 foreground=0
SW_SHOWNORMAL 1 iconic=0 zoomed=0 foreground=1 client=616x358
SW_SHOWDEFAULT 10 iconic=0 zoomed=0 foreground=1 client=616x358
SW_SHOWMINIMIZED 2 iconic=0 zoomed=0 foreground=1 client=616x358
SW_HIDE 0 iconic=0 zoomed=0 foreground=1 client=616x358
COMMANDS

echo "the densities"
while read -r dpi factor client; do
    "$run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >>"$out/wine.log" 2>&1 ||
        fail "could not set $dpi dpi"
    WINEPREFIX=$KESTRIVAL_WINEPREFIX wineserver -k 2>/dev/null
    got=$(state 1 1600x1200)
    [[ $got == *"client=$client "* ]] || fail "$dpi dpi: got '$got', expected a client area of $client"
    timeout 120 xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$qt_test" "$run" "$high_dpi" \
        "layoutFollowsTheRuleInDevicePixels:$factor" "headingsAreBold:$factor" >"$out/high-dpi-$dpi.log" 2>&1 ||
        fail "$dpi dpi: the layout test failed: $(grep -E '^(FAIL|   Loc)' "$out/high-dpi-$dpi.log" | head -n 6)"
done <<'DENSITIES'
120 1.25 806x468
144 1.5 995x578
192 2 1280x744
DENSITIES

finish "the show commands and the densities under Wine"
