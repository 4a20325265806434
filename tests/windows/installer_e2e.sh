#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer end to end, under Wine and Xvfb, as a user would
# meet it: a silent install into a fresh Wine prefix; the installed
# kestrival.exe started, two rank texts typed and the button pressed with
# xdotool, all 47 lines read back through the clipboard (Wine shares it with
# X); an error box (caption, full stop, OK closes it, the window goes on);
# the "Elegant" skin applied; a comma locale in a percentage field; the
# title rule on a renamed copy; then a silent uninstall that must leave
# nothing behind. Usage: installer_e2e.sh SETUP_EXE OUTPUT_DIR
# Exits 77 (skipped) where a tool is missing, unless CI=true.
set -uo pipefail

setup=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
require_tools wine wineserver Xvfb xdotool xclip import

# Wine's processes first, so that waiting for ours cannot hang.
cleanup() {
    wineserver -k 2>/dev/null
    stop_started
}
trap cleanup EXIT
start_xvfb "$out/xvfb.log"
# The fresh Wine prefix lives in the short private folder.
private_session "$out"
export WINEPREFIX=$XDG_RUNTIME_DIR/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine cannot enter a working folder longer than Windows allows, and a
# program it then starts elsewhere came up scaled out of all proportion.
cd "$XDG_RUNTIME_DIR" || exit 1

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
    import -window root "$out/failure-$failures.png" 2>/dev/null
}

# Waits until a command succeeds, for at most $1 seconds.
waitFor() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

echo "making a fresh Wine prefix"
wine wineboot --init >"$out/wine.log" 2>&1
wineserver -w

echo "installing silently"
wine "$(realpath "$setup")" /S >>"$out/wine.log" 2>&1 || fail "the silent install failed"
wineserver -w
installed=
for folder in "$WINEPREFIX/drive_c/Program Files/Kestrival" "$WINEPREFIX"/drive_c/users/*/AppData/Local/Programs/Kestrival; do
    [[ -f "$folder/kestrival.exe" ]] && installed=$folder
done
[[ -n "$installed" ]] || { fail "kestrival.exe was not installed"; exit 1; }
for file in kestrival-calc.exe uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    skins/Elegant/Options.dat; do
    [[ -f "$installed/$file" ]] || fail "$file was not installed"
done
find "$WINEPREFIX/drive_c" -iname 'Kestrival.lnk' | grep -q . || fail "no Start-menu entry"
uninstallKey='Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrival'
registered() {
    wine reg query "HKLM\\$uninstallKey" /v DisplayName >/dev/null 2>&1 \
        || wine reg query "HKCU\\$uninstallKey" /v DisplayName >/dev/null 2>&1
}
registered || fail "the program is not listed among the installed programs"
windowsFolder="C:${installed#"$WINEPREFIX/drive_c"}"
windowsFolder=${windowsFolder//\//\\}

# Starts an installed program and waits for its window; sets app and window.
start() {
    local program=$1
    shift
    env "$@" wine "$windowsFolder\\$program" >>"$out/kestrival.log" 2>&1 &
    app=$!
    pids+=("$app")
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kestrival v 2\.1$' | head -n 1)
    [[ -n "$window" ]] || { fail "the window of $program did not appear"; return 1; }
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 1
}

stop() {
    [[ -n "${window:-}" ]] && xdotool windowclose "$window" 2>/dev/null
    waitFor 10 bash -c "! kill -0 $app 2>/dev/null" || kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    wineserver -w
    window=
}

copyFocused() {
    printf '' | xclip -selection clipboard
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.5
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r'
}

# The caption and text of a box titled $1, which Ctrl+C copies.
copyBox() {
    local box
    box=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
    [[ -n "$box" ]] || return 1
    xdotool windowfocus --sync "$box" 2>/dev/null
    sleep 0.5
    printf '' | xclip -selection clipboard
    xdotool key --clearmodifiers ctrl+c
    sleep 0.5
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r'
}

closeBox() {
    xdotool key Return
    waitFor 5 bash -c "! xdotool search --onlyvisible --name '^$1\$' >/dev/null" || fail "the box '$1' did not close"
}

echo "running the installed program"
if start kestrival.exe; then
    xdotool type --delay 50 '0'
    xdotool key Tab
    xdotool type --delay 50 '1000'
    xdotool key Tab space
    sleep 1
    import -window "$window" "$out/window-elegant.png"
    xdotool key Tab
    portals=$(copyFocused)
    [[ "$portals" == $'1 Альф\n0 Бетт\n0 Гамм\n0 Дельт'* ]] || fail "portal list: got '$portals'"
    xdotool key shift+Tab shift+Tab shift+Tab
    ships=$(copyFocused)
    xdotool key shift+Tab shift+Tab
    mobs=$(copyFocused)
    lines=$(printf '%s\n%s\n%s\n' "$ships" "$mobs" "$portals" | grep -c .)
    ((lines == 47)) || fail "expected 47 lines, read $lines"
    [[ "$ships" == $'17 Голиафов\n21 Веников\n333 Пипеток'* ]] || fail "ship list: got '${ships:0:80}'"
    [[ "$mobs" == $'2000 Штройенров\n'*$'\n125 Убер ШтройнеРов'* ]] || fail "mob list: got '${mobs:0:80}'"

    # The skin: Elegant's window background, not the standard grey.
    background=$(convert "$out/window-elegant.png" -format '%[hex:p{190,40}]' info: 2>/dev/null)
    [[ "${background^^}" == EDF1F6* ]] || fail "the Elegant skin is not applied (background $background)"

    # A rank text that is not a number: from the mob list, Tab leads to the
    # current rank, then past the ship list and the promotion to the button.
    xdotool key Tab ctrl+a
    xdotool type --delay 50 'abc'
    xdotool key Tab Tab Tab space
    box=$(copyBox kestrival) || fail "no error box titled 'kestrival'"
    [[ "$box" == *$'\nkestrival\n'*$'\n\'\'abc\'\' is not a valid integer value.\n'* ]] || fail "box text: got '$box'"
    closeBox kestrival
    xdotool search --name '^Kestrival v 2\.1$' >/dev/null || fail "the window closed after the error"
    stop
fi

echo "a comma as the decimal separator"
if start kestrival.exe LC_ALL=de_DE.UTF-8; then
    # sCheckBox1 alone converts sEdit4, which follows sCheckBox2 in the tab order.
    xdotool type --delay 50 '0'
    xdotool key Tab
    xdotool type --delay 50 '10'
    xdotool key Tab Tab space Tab Tab Tab ctrl+a
    xdotool type --delay 50 '1,5'
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab space
    sleep 1
    xdotool search --onlyvisible --name '^kestrival$' >/dev/null && fail "'1,5' was rejected under a comma locale"
    xdotool key Tab Tab Tab Tab Tab ctrl+a
    xdotool type --delay 50 '1.5'
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
    box=$(copyBox kestrival) || fail "'1.5' was accepted under a comma locale"
    [[ "$box" == *"'1.5' is not a valid floating point value."* ]] || fail "comma box text: got '$box'"
    closeBox kestrival
    stop
fi

echo "the title rule on a renamed copy"
cp "$installed/kestrival.exe" "$installed/RadaRudi.Final.EXE"
if start RadaRudi.Final.EXE; then
    xdotool type --delay 50 'x'
    xdotool key Tab Tab space
    box=$(copyBox Radarudi) || fail "no error box titled 'Radarudi'"
    closeBox Radarudi
    stop
fi
rm -f "$installed/RadaRudi.Final.EXE"

echo "uninstalling silently"
wine "$windowsFolder\\uninstall.exe" /S >>"$out/wine.log" 2>&1
# The uninstaller runs on from a copy of itself; wait until it has finished.
waitFor 60 bash -c '[[ ! -e $1 ]]' gone "$installed" || fail "the uninstaller left $(find "$installed" | head -n 5 | tr '\n' ' ')"
wineserver -w
find "$WINEPREFIX/drive_c" -iname 'Kestrival.lnk' | grep -q . && fail "the Start-menu entry is left"
registered && fail "the program is still listed among the installed programs"

((failures == 0)) && echo "PASS: the Windows installer end to end (screenshot: $out/window-elegant.png)"
exit $((failures > 0))
