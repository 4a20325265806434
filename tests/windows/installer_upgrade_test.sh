#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer keeping its word, under Wine and Xvfb, in a fresh
# Wine prefix (where the user is an administrator):
#  - /D= names the folder of a silent install, for all users and for the
#    current user, quoted or not;
#  - an install over one that the earlier installer put in a folder of the
#    user's choosing goes into that folder and leaves one entry and one
#    shortcut; an install over one for the current user stays in that scope;
#    one for the other scope, or into another folder, is refused with the
#    exit status 2;
#  - an uninstaller removes the entry and the shortcut only while the entry
#    names its own folder;
#  - while Kestrival runs, a silent install or uninstall stops with the exit
#    status 2 and changes nothing, and an interactive one asks for it to be
#    closed, and goes on when it is;
#  - each uninstall leaves the prefix's files and registry as they were
#    before the install (NSIS's copy of the uninstaller in the temporary
#    folder, and the menu files Wine's own menu builder writes for a
#    shortcut, aside).
# A shortcut into a folder of non-ASCII letters does not start under Wine,
# which writes a shortcut's paths in the ANSI code page: those folders are
# installed into and removed, not started from.
# Usage: installer_upgrade_test.sh SETUP_EXE EARLIER_SETUP_EXE COMMAND_LINE OUTPUT_DIR
# Exits 77 (skipped) where a tool is missing, unless CI=true.
set -uo pipefail

# Absolute, by the names they were given: the real path of a checkout
# reached through a link may hold what Wine cannot open.
setup=$(realpath -s -- "$1")
earlier=$(realpath -s -- "$2")
command_line=$(realpath -s -- "$3")
source "$(dirname "${BASH_SOURCE[0]}")/../support/nsis_session.sh"
output_folder "$4"
require_tools iconv md5sum
nsis_session "$out"

snapshot "$private_dir/fresh"

echo "/D= for all users, quoted"
folder='C:\Program Files\Ω Тест'
run "$setup" /S "/D=$folder" || fail "the install into '$folder' failed"
[[ -f "$(unix_path "$folder")/kestrival.exe" ]] || fail "nothing was installed into '$folder'"
[[ -e "$drive_c/Program Files/Kestrival" ]] && fail "the install went to Program Files\\Kestrival"
[[ "$(entry HKLM InstallLocation)" == "$folder" ]] || fail "the entry names '$(entry HKLM InstallLocation)'"
new_uninstaller=$(md5sum <"$(unix_path "$folder")/uninstall.exe")
uninstall_quietly HKLM || fail "the quiet uninstall failed"
as_before fresh "the uninstall from '$folder'"

echo "/D= for the current user, in a folder it makes"
folder='C:\Игры\Ω\Kestrival'
# Unquoted (Wine quotes an argument only where it holds a blank), as NSIS
# reads /D= itself: the rest of the command line.
run "$setup" /S /CurrentUser "/D=$folder" || fail "the install into '$folder' failed"
[[ -f "$(unix_path "$folder")/kestrival.exe" ]] || fail "nothing was installed into '$folder'"
[[ "$(entries)" == "0 1" ]] || fail "entries for all users and the current user: $(entries), expected 0 1"
uninstall_quietly HKCU || fail "the quiet uninstall failed"
as_before fresh "the uninstall from '$folder', with the folders it made"

echo "an upgrade of the earlier installer's install in a folder of the user's choosing"
folder='C:\Games\Kestrival'
mkdir -p "$drive_c/Games"
snapshot "$private_dir/games"
# Through its folder page: the earlier installer takes no /D= in silence.
launch wine "$earlier"
page=$(nsis_window Setup) || fail_now "the earlier installer did not show"
xdotool key Return # I Agree
sleep "$settle_time"
xdotool key End shift+Home
type_text "$folder"
xdotool key Return # Install
wait_for 60 test -f "$(unix_path "$folder")/uninstall.exe" || fail_now "the earlier installer did not install"
sleep "$settle_time"
xdotool key Return # Close
end_program
wineserver -w
[[ "$(entry HKLM InstallLocation)" == "$folder" ]] || fail_now "the earlier install is not in '$folder'"
run "$setup" /S || fail "the upgrade failed"
[[ "$(md5sum <"$(unix_path "$folder")/uninstall.exe")" == "$new_uninstaller" ]] ||
    fail "the upgrade did not replace the install in '$folder'"
[[ -e "$drive_c/Program Files/Kestrival" ]] && fail "the upgrade made a second copy in Program Files"
[[ "$(entries)" == "1 0" ]] || fail "after the upgrade, entries: $(entries), expected 1 0"
(($(shortcuts) == 1)) || fail "after the upgrade, $(shortcuts) shortcuts"
run "$setup" /S '/D=C:\Elsewhere' && fail "an install into another folder was not refused"
[[ -e "$drive_c/Elsewhere" ]] && fail "the refused install made its folder"

echo "an uninstaller whose folder the entry does not name"
cp -r "$(unix_path "$folder")" "$drive_c/Copy"
run 'C:\Copy\uninstall.exe' /AllUsers /S
[[ -e "$drive_c/Copy" ]] && fail "a copy's uninstaller left its folder"
[[ "$(entry HKLM InstallLocation)" == "$folder" ]] || fail "a copy's uninstaller removed the entry"
(($(shortcuts) == 1)) || fail "a copy's uninstaller removed the shortcut"
uninstall_quietly HKLM || fail "the quiet uninstall failed"
as_before games "the uninstall of the upgrade"
rmdir "$drive_c/Games"

echo "the scopes"
run "$setup" /S || fail "the install for all users failed"
run "$setup" /S /CurrentUser && fail "an install for the current user over one for all users was not refused"
[[ "$(entries)" == "1 0" ]] || fail "after the refusal, entries: $(entries), expected 1 0"
(($(shortcuts) == 1)) || fail "after the refusal, $(shortcuts) shortcuts"
uninstall_quietly HKLM || fail "the quiet uninstall failed"
run "$setup" /S /CurrentUser || fail "the install for the current user failed"
run "$setup" /S || fail "the upgrade of the install for the current user failed"
[[ "$(entries)" == "0 1" ]] || fail "after the upgrade for the current user, entries: $(entries), expected 0 1"
[[ "$(entry HKCU InstallLocation)" == *'\AppData\Local\Programs\Kestrival' ]] ||
    fail "the current user's install moved to '$(entry HKCU InstallLocation)'"
run "$setup" /S /AllUsers && fail "an install for all users over one for the current user was not refused"
[[ "$(entries)" == "0 1" ]] || fail "after the refusal, entries: $(entries), expected 0 1"
uninstall_quietly HKCU || fail "the quiet uninstall failed"
as_before fresh "the uninstall for the current user"

echo "while Kestrival runs"
folder='C:\Program Files\Kestrival'
run "$earlier" /S || fail "the earlier install failed"
earlier_uninstaller=$(md5sum <"$(unix_path "$folder")/uninstall.exe")
windows_folder=$folder
start_installed kestrival.exe || fail_now "the installed program did not start"
run_beside "$setup" /S
status=$?
((status == 2)) || fail "a silent install while Kestrival runs exited with $status"
[[ "$(md5sum <"$(unix_path "$folder")/uninstall.exe")" == "$earlier_uninstaller" ]] ||
    fail "a silent install while Kestrival runs changed the install"
# Interactive: the license, then the box that asks; Retry once the window
# is closed.
launch wine "$setup"
page=$(nsis_window Setup) || fail_now "the installer did not show"
xdotool key Return # I Agree
box_over "$page" Setup installer-asks || fail "the installer did not ask for Kestrival to be closed"
wine taskkill /im kestrival.exe >>"$out/wine.log" 2>&1
wait_for 10 window_gone "$window_title" || fail "Kestrival did not close"
xdotool key Return # Retry
wait_for 60 same_sum "$(unix_path "$folder")/uninstall.exe" "$new_uninstaller" ||
    fail "the interactive install did not go on once Kestrival was closed"
sleep "$settle_time"
xdotool key Return # Close
wineserver -w

start_installed kestrival.exe || fail_now "the installed program did not start"
# The entry's quiet command, run as written, gives the uninstaller's status.
uninstall_beside HKLM
status=$?
((status == 2)) || fail "a silent uninstall while Kestrival runs exited with $status"
[[ -f "$(unix_path "$folder")/Qt6Core.dll" ]] || fail "a silent uninstall while Kestrival runs removed files"
launch wine "$folder\\uninstall.exe" /AllUsers
page=$(nsis_window Uninstall) || fail_now "the uninstaller did not show"
xdotool key Return # Uninstall
box_over "$page" Uninstall uninstaller-asks || fail "the uninstaller did not ask for Kestrival to be closed"
wine taskkill /im kestrival.exe >>"$out/wine.log" 2>&1
wait_for 10 window_gone "$window_title" || fail "Kestrival did not close"
xdotool key Return # Retry
wait_for 60 test ! -e "$(unix_path "$folder")" || fail "the interactive uninstall did not go on once Kestrival was closed"
sleep "$settle_time"
xdotool key Return # Close
wineserver -w
as_before fresh "the uninstall after Kestrival was closed"

finish "the Windows installer's folders, upgrades, scopes and files in use"
