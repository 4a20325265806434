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
# Usage: installer_upgrade_test.sh SETUP_EXE EARLIER_SETUP_EXE OUTPUT_DIR
# Exits 77 (skipped) where a tool is missing, unless CI=true.
set -uo pipefail

# Absolute, by the names they were given: the real path of a checkout
# reached through a link may hold what Wine cannot open.
setup=$(realpath -s -- "$1")
earlier=$(realpath -s -- "$2")
source "$(dirname "${BASH_SOURCE[0]}")/../support/wine_session.sh"
output_folder "$3"
require_tools iconv md5sum
wine_session "$out"
export LC_ALL=C.UTF-8

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrival'
drive_c=$WINEPREFIX/drive_c

# The folder on this side of a Windows path on C:.
unix_path() {
    local path=${1#C:}
    printf '%s%s' "$drive_c" "${path//\\//}"
}

# The value NAME of the entry in HIVE (HKLM or HKCU); nothing where there is
# no entry. Read from an export, which keeps every letter (reg query
# prints in the console's code page).
entry() {
    local export=$private_dir/entry.reg
    rm -f "$export"
    wine reg export "$1\\$uninstall_key" 'Z:'"${export//\//\\}" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$export" | tr -d '\r' | sed -n "s/^\"$2\"=\"\\(.*\\)\"\$/\\1/p" | sed 's/\\\(.\)/\1/g'
}
entries() { echo "$(entry HKLM DisplayName | grep -c .) $(entry HKCU DisplayName | grep -c .)"; }
same_sum() { [[ "$(md5sum <"$1" 2>/dev/null)" == "$2" ]]; }
shortcuts() { find "$drive_c" -iname 'Kestrival.lnk' | grep -c .; }

# Runs a Windows program and returns its exit status; run also waits for
# every process of Wine's to end, as an uninstaller goes on in a copy of
# itself. Usage: run PROGRAM ARGUMENT...
run_beside() { wine "$@" >>"$out/wine.log" 2>&1; }
# Runs a command line as a user types it at the prompt, where an argument
# may hold blanks unquoted, as NSIS's _?= must (Wine would quote it), and
# returns its exit status. Usage: at_prompt COMMAND_LINE
at_prompt() {
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$drive_c/command.bat"
    run_beside cmd /c 'C:\command.bat'
    local status=$?
    rm -f "$drive_c/command.bat"
    return $status
}
run() {
    run_beside "$@"
    local status=$?
    wineserver -w
    return $status
}

# The files of the prefix's C: drive and its registry's keys, but for what
# Wine itself changes as it runs (the temporary folders and caches, and its
# own keys), and every registry line that names Kestrival.
snapshot() {
    wineserver -w
    (cd "$drive_c" && find . | grep -viE '/(temp|inetcache)(/|$)' | sort) >"$1.files"
    {
        cat "$WINEPREFIX"/*.reg | sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' | grep -vF '\\Wine\\'
        # Wine's menu builder's record of the menu files it wrote, named by
        # their Unix paths.
        grep -ih kestrival "$WINEPREFIX"/*.reg | grep -vF '"\\\\?\\'
    } | sort >"$1.registry"
}
# Fails where the prefix holds a file, a key or a line naming Kestrival
# that the snapshot NAME does not. Usage: as_before NAME WHAT_RAN
as_before() {
    local kind
    snapshot "$private_dir/now"
    for kind in files registry; do
        comm -13 "$private_dir/$1.$kind" "$private_dir/now.$kind" >"$out/$1-$kind.left"
        [[ -s "$out/$1-$kind.left" ]] && fail "$2 left $kind: $(head -c 600 "$out/$1-$kind.left")"
    done
}

# Uninstalls what the entry of HIVE names, by its quiet uninstall command,
# and waits for the uninstaller's copy of itself to finish.
uninstall_quietly() {
    local command program arguments
    command=$(entry "$1" QuietUninstallString)
    [[ -n $command ]] || { fail "no quiet uninstall command in $1"; return; }
    program=${command#\"}
    program=${program%%\"*}
    read -ra arguments <<<"${command#*\" }"
    run "$program" "${arguments[@]}" || fail "the uninstaller of $1 failed"
}

# The window of the installer or the uninstaller (KIND Setup or Uninstall)
# once it shows. Usage: nsis_window KIND
nsis_window() {
    local found
    for _ in $(seq 300); do
        found=$(xdotool search --onlyvisible --name "^Kestrival [0-9.]+ $1 ?\$" 2>/dev/null | head -n 1)
        [[ -n $found ]] && break
        sleep 0.1
    done
    [[ -n $found ]] || return 1
    xdotool windowfocus --sync "$found" 2>/dev/null
    sleep "$settle_time"
    printf '%s\n' "$found"
}

# Waits for the message box over the window PAGE of KIND (Setup or
# Uninstall), and keeps a shot of the screen in OUTPUT_DIR/NAME.png. (Wine's
# message box copies no text here, with no window manager to give it the
# focus.) Usage: box_over PAGE KIND NAME
box_over() {
    local found
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --name "^Kestrival [0-9.]+ $2 ?\$" 2>/dev/null | grep -vx "$1" | head -n 1)
        [[ -n $found ]] && break
        sleep 0.1
    done
    [[ -n $found ]] || return 1
    xdotool windowfocus --sync "$found" 2>/dev/null
    import -window root "$out/$3.png" 2>/dev/null
}

private_dir=$(mktemp -d "$XDG_RUNTIME_DIR/state-XXXXXX")
snapshot "$private_dir/fresh"

echo "/D= for all users, quoted"
folder='C:\Program Files\Ω Тест'
run "$setup" /S "/D=$folder" || fail "the install into '$folder' failed"
[[ -f "$(unix_path "$folder")/kestrival.exe" ]] || fail "nothing was installed into '$folder'"
[[ -e "$drive_c/Program Files/Kestrival" ]] && fail "the install went to Program Files\\Kestrival"
[[ "$(entry HKLM InstallLocation)" == "$folder" ]] || fail "the entry names '$(entry HKLM InstallLocation)'"
new_uninstaller=$(md5sum <"$(unix_path "$folder")/uninstall.exe")
uninstall_quietly HKLM
as_before fresh "the uninstall from '$folder'"

echo "/D= for the current user, in a folder it makes"
folder='C:\Игры\Ω\Kestrival'
# Unquoted (Wine quotes an argument only where it holds a blank), as NSIS
# reads /D= itself: the rest of the command line.
run "$setup" /S /CurrentUser "/D=$folder" || fail "the install into '$folder' failed"
[[ -f "$(unix_path "$folder")/kestrival.exe" ]] || fail "nothing was installed into '$folder'"
[[ "$(entries)" == "0 1" ]] || fail "entries for all users and the current user: $(entries), expected 0 1"
uninstall_quietly HKCU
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
uninstall_quietly HKLM
as_before games "the uninstall of the upgrade"
rmdir "$drive_c/Games"

echo "the scopes"
run "$setup" /S || fail "the install for all users failed"
run "$setup" /S /CurrentUser && fail "an install for the current user over one for all users was not refused"
[[ "$(entries)" == "1 0" ]] || fail "after the refusal, entries: $(entries), expected 1 0"
(($(shortcuts) == 1)) || fail "after the refusal, $(shortcuts) shortcuts"
uninstall_quietly HKLM
run "$setup" /S /CurrentUser || fail "the install for the current user failed"
run "$setup" /S || fail "the upgrade of the install for the current user failed"
[[ "$(entries)" == "0 1" ]] || fail "after the upgrade for the current user, entries: $(entries), expected 0 1"
[[ "$(entry HKCU InstallLocation)" == *'\AppData\Local\Programs\Kestrival' ]] ||
    fail "the current user's install moved to '$(entry HKCU InstallLocation)'"
run "$setup" /S /AllUsers && fail "an install for all users over one for the current user was not refused"
[[ "$(entries)" == "0 1" ]] || fail "after the refusal, entries: $(entries), expected 0 1"
uninstall_quietly HKCU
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
# In place (_?=), the uninstaller's exit status is its own.
at_prompt "\"$folder\\uninstall.exe\" /AllUsers /S _?=$folder"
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
