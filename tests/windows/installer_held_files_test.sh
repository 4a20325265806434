#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer and uninstaller, all or nothing, whatever program
# holds one of their files, under Wine and Xvfb in a fresh Wine prefix. Each
# file of the install is held in turn by another program, opened for
# reading (shared for reading only) and, for the programs and libraries,
# mapped as the loader maps a library; each folder is held as a program's
# current folder:
#  - a silent install over the portable folder, a reinstall and an upgrade
#    from the earlier installer each exit with 2 and change no file and no
#    entry;
#  - a file taken while the install writes the others (by a program that
#    waits for the first file to be written) makes the install put the
#    earlier one back and exit with 2; where a second program holds a file
#    to be put back, it exits with 4 and a second run finishes;
#  - the entry's quiet uninstall command, run as written, exits with 2 and
#    removes nothing while a file is held; with a folder held it exits with
#    3, removes the rest and the entry, and the folder goes when Windows
#    next starts (under Wine, wineboot --restart does what Windows does at
#    its start);
#  - interactively, the installer names the held file and goes on at Retry;
#    the uninstaller removes the held file at the next start on Ignore and
#    says so.
# Usage: installer_held_files_test.sh SETUP_EXE EARLIER_SETUP_EXE FILE_HOLDER
#                                     COMMAND_LINE PORTABLE_FOLDER OUTPUT_DIR
# Exits 77 (skipped) where a tool is missing, unless CI=true.
set -uo pipefail

# Absolute, by the names they were given: the real path of a checkout
# reached through a link may hold what Wine cannot open.
setup=$(realpath -s -- "$1")
earlier=$(realpath -s -- "$2")
holder=$(realpath -s -- "$3")
command_line=$(realpath -s -- "$4")
portable=$(realpath -s -- "$5")
source "$(dirname "${BASH_SOURCE[0]}")/../support/nsis_session.sh"
output_folder "$6"
require_tools iconv md5sum
nsis_session "$out"

folder='C:\Program Files\Kestrival'
installed=$(unix_path "$folder")
ready='C:\holder-ready'

# Holds PATH (relative to the install folder, "" for the folder) in MODE
# (read, library or folder), with TRIGGER (relative too) after that file is
# written, until release. Usage: hold MODE PATH [TRIGGER]
hold() {
    local path=$folder${2:+\\$2}
    rm -f "$(unix_path "$ready")"*
    if (($# == 3)); then
        run_beside "$holder" "$1" "$path" "$ready" "$folder\\$3" &
    else
        run_beside "$holder" "$1" "$path" "$ready" &
    fi
    holders=("$!")
    wait_for 20 test -e "$(unix_path "$ready")" || fail_now "the holder did not take $path"
}
# Lets go and waits for the holders to exit.
release() {
    rm -f "$(unix_path "$ready")"*
    wait "${holders[@]}"
}

# What the install is: every file's path, time and sum, and the entry.
state() {
    wineserver -w
    if [[ -d $installed ]]; then
        (cd "$installed" && find . -type f -printf '%P %T@ ' -exec md5sum {} \; | sort)
        (cd "$installed" && find . -type d | sort)
    fi
    printf 'entry %s %s\n' "$(entry HKLM DisplayVersion)" "$(entry HKLM UninstallString)"
    printf 'shortcuts %s\n' "$(shortcuts)"
}
# Without the times, which a copy put back keeps only to 100 ns.
contents() { state | sed 's/ [0-9.]* / /'; }

# The install's files, relative, and the modes that hold each.
files=()
modes_of() {
    case $1 in
    *.dll | *.exe) echo read library ;;
    *) echo read ;;
    esac
}
windows_name() { printf '%s' "${1//\//\\}"; }

# Runs COMMAND with every file held in turn, but for the one named in
# unchecked; each run must exit with 2 and leave the state as it was.
# Usage: refused_for_every_file WHAT COMMAND...
unchecked=
refused_for_every_file() {
    local what=$1 before file mode status
    shift
    before=$(state)
    for file in "${files[@]}"; do
        [[ -e $installed/$file && $file != "$unchecked" ]] || continue
        for mode in $(modes_of "$file"); do
            hold "$mode" "$(windows_name "$file")"
            "$@"
            status=$?
            release
            ((status == 2)) || fail "$what with $file held ($mode) exited with $status"
            [[ "$(state)" == "$before" ]] || fail_now "$what with $file held ($mode) changed the install"
        done
    done
}

echo "the install's files"
run "$setup" /S || fail_now "the install failed"
mapfile -t files < <(cd "$installed" && find . -type f -printf '%P\n' | sort)
((${#files[@]} > 10)) || fail_now "the install has only ${#files[@]} files"
new_state=$(contents)

echo "a reinstall"
refused_for_every_file "a reinstall" run_beside "$setup" /S

echo "the quiet uninstall"
# The uninstaller's own file is not asked for: the uninstaller that the
# command starts runs from it, and Wine lets no one open a running
# program's file for removal.
unchecked=uninstall.exe refused_for_every_file "the quiet uninstall" uninstall_beside HKLM

echo "a folder held by a program standing in it"
mapfile -t folders < <(cd "$installed" && find . -mindepth 1 -type d -printf '%P\n' | sort -r)
for held_folder in "${folders[@]}" ""; do
    hold folder "$(windows_name "$held_folder")"
    uninstall_beside HKLM
    status=$?
    ((status == 3)) || fail "the quiet uninstall with the folder '$held_folder' held exited with $status"
    [[ -z "$(entry HKLM DisplayName)" ]] || fail "the uninstall with the folder '$held_folder' held kept the entry"
    release
    wineserver -w
    left=$(cd "$drive_c/Program Files" && find Kestrival -printf '%p\n' 2>/dev/null | sort)
    expected=$(cd "$drive_c/Program Files" && path=Kestrival${held_folder:+/$held_folder} &&
        while [[ $path != . ]]; do echo "$path"; path=$(dirname "$path"); done | sort)
    [[ $left == "$expected" ]] || fail "the uninstall with the folder '$held_folder' held left: $left"
    run wine wineboot --restart
    [[ -e $installed ]] && fail "after a restart, the folder '$held_folder' is still there"
    run "$setup" /S || fail_now "the install after the restart failed"
done

echo "a file taken while the others are written"
# The libraries are written in order of their names: Qt6Core.dll among the
# first, zlib1.dll last, and then the uninstaller.
for late in zlib1.dll uninstall.exe; do
    for mode in read library; do
        before=$(contents)
        hold "$mode" "$late" Qt6Core.dll
        run_beside "$setup" /S
        status=$?
        [[ -e "$(unix_path "$ready").held" ]] || fail "the holder did not take $late while the install ran"
        release
        ((status == 2)) || fail "the install with $late taken ($mode) exited with $status"
        [[ "$(contents)" == "$before" ]] || fail "the install with $late taken ($mode) did not put the earlier one back"
    done
done
# A second program maps Qt6Core.dll once the next file is written: the
# earlier one cannot be put back over it.
rm -f "$(unix_path "$ready")"*
run_beside "$holder" read "$folder\\zlib1.dll" "$ready" "$folder\\Qt6Core.dll" &
holders=("$!")
run_beside "$holder" library "$folder\\Qt6Core.dll" "$ready-2" "$folder\\Qt6Gui.dll" &
holders+=("$!")
wait_for 20 test -e "$(unix_path "$ready-2")" || fail_now "the second holder did not start"
run_beside "$setup" /S
status=$?
rm -f "$(unix_path "$ready-2")"*
release
((status == 4)) || fail "the install that could not put Qt6Core.dll back exited with $status"
run "$setup" /S || fail "the second run after a half-way install failed"
[[ "$(contents)" == "$new_state" ]] || fail "the second run did not finish the install"

echo "an upgrade from the earlier installer"
uninstall_quietly HKLM || fail_now "the uninstall failed"
run "$earlier" /S || fail_now "the earlier install failed"
refused_for_every_file "an upgrade" run_beside "$setup" /S
before=$(contents)
hold read zlib1.dll Qt6Core.dll
run_beside "$setup" /S
status=$?
release
((status == 2)) || fail "the upgrade with zlib1.dll taken exited with $status"
[[ "$(contents)" == "$before" ]] || fail "the upgrade with zlib1.dll taken did not put the earlier install back"
run "$setup" /S || fail "the upgrade failed"
uninstall_quietly HKLM || fail "the uninstall of the upgrade failed"

echo "over the portable folder, with no entry"
mkdir -p "$installed"
cp -r "$portable"/. "$installed"
refused_for_every_file "an install over the portable folder" run_beside "$setup" /S
run "$setup" /S || fail "the install over the portable folder failed"

echo "interactively"
written=$(stat -c %Y.%y "$installed/uninstall.exe")
hold read 'platforms\qwindows.dll'
launch wine "$setup"
page=$(nsis_window Setup) || fail_now "the installer did not show"
xdotool key Return # I Agree
box_over "$page" Setup installer-names-held-file || fail "the installer did not ask for the file to be let go"
release
xdotool key Return # Retry
rewritten() { [[ "$(stat -c %Y.%y "$installed/uninstall.exe")" != "$written" ]]; }
wait_for 60 rewritten || fail "the installer did not go on once the file was let go"
sleep "$settle_time"
xdotool key Return # Close
wineserver -w

hold library 'platforms\qwindows.dll'
# Through the entry's command, as the list of installed programs runs it.
command=$(entry HKLM UninstallString)
(as_written "$command"; echo $? >"$private_dir/status") &
page=$(nsis_window Uninstall) || fail_now "the uninstaller did not show"
xdotool key Return # Uninstall
box_over "$page" Uninstall uninstaller-names-held-file || fail "the uninstaller did not ask for the file to be let go"
xdotool key i # Ignore
no_box() { ! xdotool search --onlyvisible --name '^Kestrival [0-9.]+ Uninstall ?$' 2>/dev/null | grep -qvx "$page"; }
wait_for 10 no_box || fail "the uninstaller's box did not close on Ignore"
box_over "$page" Uninstall uninstaller-says-restart || fail "the uninstaller did not say that a restart finishes"
xdotool key Return
wait_for 10 no_box || fail "the uninstaller's box did not close"
sleep "$settle_time"
xdotool windowfocus --sync "$page" 2>/dev/null
import -window root "$out/uninstaller-finished.png" 2>/dev/null
xdotool key Return # Close
wait_for 60 test -s "$private_dir/status" || fail_now "the uninstaller did not finish"
(($(cat "$private_dir/status") == 3)) || fail "the uninstall that left a file for the restart exited with $(cat "$private_dir/status")"
[[ -z "$(entry HKLM DisplayName)" ]] || fail "the uninstall kept the entry"
release
wineserver -w
run wine wineboot --restart
[[ -e $installed ]] && fail "after a restart, $installed is still there: $(find "$installed")"

finish "the Windows installer and uninstaller with each file in use"
