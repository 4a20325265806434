# SPDX-License-Identifier: MIT
# Sourced by the tests of the Windows installer, after wine_session: the
# prefix's registry entry, files and shortcuts, the programs run as a user
# or a deployment tool runs them, and the installer's windows.
[[ -z ${kestrival_nsis_session_sourced:-} ]] || return 0
kestrival_nsis_session_sourced=1
source "$(dirname "${BASH_SOURCE[0]}")/wine_session.sh"

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrival'

# wine_session, and the prefix's C: drive in drive_c and a private folder
# for the snapshots in private_dir. Usage: nsis_session OUTPUT_DIR
nsis_session() {
    wine_session "$1"
    export LC_ALL=C.UTF-8
    drive_c=$WINEPREFIX/drive_c
    private_dir=$(mktemp -d "$XDG_RUNTIME_DIR/state-XXXXXX")
}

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
# Runs a command line exactly as written, as Windows runs an entry's
# uninstall command (an argument may hold blanks unquoted, as NSIS's _?=
# must, where Wine would quote it), and returns its exit status. Needs
# command_line, the path of the tests' command_line.exe.
# Usage: as_written COMMAND_LINE
as_written() { run_beside "$command_line" "$1"; }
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

# Uninstalls what the entry of HIVE names by its quiet uninstall command,
# run as written, as a deployment tool runs it; returns its exit status.
# uninstall_quietly then waits for every program of Wine's to end (the
# uninstaller's last copy among them), uninstall_beside not (a program that
# runs beside it would never end). Usage: uninstall_quietly HIVE
uninstall_beside() {
    local command
    command=$(entry "$1" QuietUninstallString)
    [[ -n $command ]] || { fail "no quiet uninstall command in $1"; return 1; }
    as_written "$command"
}
uninstall_quietly() {
    uninstall_beside "$1"
    local status=$?
    wineserver -w
    return $status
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
    for _ in $(seq 300); do
        found=$(xdotool search --onlyvisible --name "^Kestrival [0-9.]+ $2 ?\$" 2>/dev/null | grep -vx "$1" | head -n 1)
        [[ -n $found ]] && break
        sleep 0.1
    done
    [[ -n $found ]] || return 1
    xdotool windowfocus --sync "$found" 2>/dev/null
    import -window root "$out/$3.png" 2>/dev/null
}

