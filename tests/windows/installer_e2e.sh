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
source "$(dirname "${BASH_SOURCE[0]}")/../support/wine_session.sh"
output_folder "$2"
wine_session "$out"
install_silently "$setup"
for file in kestrival-calc.exe uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    skins/Elegant/Options.dat; do
    [[ -f "$installed/$file" ]] || fail "$file was not installed"
done
find "$WINEPREFIX/drive_c" -iname 'Kestrival.lnk' | grep -q . || fail "no Start-menu entry"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrival'
registered() {
    wine reg query "HKLM\\$uninstall_key" /v DisplayName >/dev/null 2>&1 \
        || wine reg query "HKCU\\$uninstall_key" /v DisplayName >/dev/null 2>&1
}
registered || fail "the program is not listed among the installed programs"

echo "running the installed program"
if start_installed kestrival.exe; then
    calculate_example
    import -window "$window" "$out/window-elegant.png"
    xdotool key Tab
    portals=$(copy_focused)
    [[ "$portals" == $'1 Альф\n0 Бетт\n0 Гамм\n0 Дельт'* ]] || fail "portal list: got '$portals'"
    xdotool key shift+Tab shift+Tab shift+Tab
    ships=$(copy_focused)
    xdotool key shift+Tab shift+Tab
    mobs=$(copy_focused)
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
    type_text 'abc'
    xdotool key Tab Tab Tab space
    box=$(copy_box kestrival) || fail "no error box titled 'kestrival'"
    [[ "$box" == *$'\nkestrival\n'*$'\n\'\'abc\'\' is not a valid integer value.\n'* ]] || fail "box text: got '$box'"
    close_box kestrival
    window_shown "$window_title" || fail "the window closed after the error"
    stop_installed
fi

echo "a comma as the decimal separator"
if start_installed kestrival.exe LC_ALL=de_DE.UTF-8; then
    # sCheckBox1 alone converts sEdit4, which follows sCheckBox2 in the tab order.
    type_text '0'
    xdotool key Tab
    type_text '10'
    xdotool key Tab Tab space Tab Tab Tab ctrl+a
    type_text '1,5'
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab space
    sleep "$settle_time"
    window_shown kestrival && fail "'1,5' was rejected under a comma locale"
    xdotool key Tab Tab Tab Tab Tab ctrl+a
    type_text '1.5'
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
    box=$(copy_box kestrival) || fail "'1.5' was accepted under a comma locale"
    [[ "$box" == *"'1.5' is not a valid floating point value."* ]] || fail "comma box text: got '$box'"
    close_box kestrival
    stop_installed
fi

echo "the title rule on a renamed copy"
cp "$installed/kestrival.exe" "$installed/RadaRudi.Final.EXE"
if start_installed RadaRudi.Final.EXE; then
    type_text 'x'
    xdotool key Tab Tab space
    box=$(copy_box Radarudi) || fail "no error box titled 'Radarudi'"
    close_box Radarudi
    stop_installed
fi
rm -f "$installed/RadaRudi.Final.EXE"

echo "uninstalling silently"
wine "$windows_folder\\uninstall.exe" /S >>"$out/wine.log" 2>&1
# The uninstaller runs on from a copy of itself; wait until it has finished.
wait_for 60 test ! -e "$installed" || fail "the uninstaller left $(find "$installed" | head -n 5 | tr '\n' ' ')"
wineserver -w
find "$WINEPREFIX/drive_c" -iname 'Kestrival.lnk' | grep -q . && fail "the Start-menu entry is left"
registered && fail "the program is still listed among the installed programs"

finish "the Windows installer end to end (screenshot: $out/window-elegant.png)"
