# SPDX-License-Identifier: MIT
# Sourced by the tests that run the installed Windows program under Wine:
# an Xvfb and a fresh Wine prefix of the test's own, a silent install, and
# the installed program started and stopped.
# Usage: wine_session OUTPUT_DIR [XVFB_SCREEN]
[[ -z ${kestrival_wine_session_sourced:-} ]] || return 0
kestrival_wine_session_sourced=1
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

# Wine's processes first, so that waiting for ours cannot hang.
wine_cleanup() {
    wineserver -k 2>/dev/null
    stop_started
}

# Wine's windows take their time.
type_delay=50
settle_time=1

wine_session() {
    out=$1
    require_tools wine wineserver Xvfb xdotool xclip import
    trap wine_cleanup EXIT
    start_xvfb "$out/xvfb.log" "${2:-1024x768x24}"
    # The fresh Wine prefix lives in the short private folder.
    private_session "$out"
    export WINEPREFIX=$XDG_RUNTIME_DIR/wine
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # Wine cannot enter a working folder longer than Windows allows, and a
    # program it then starts elsewhere came up scaled out of all proportion.
    cd "$XDG_RUNTIME_DIR" || exit 1
    echo "making a fresh Wine prefix"
    wine wineboot --init >"$out/wine.log" 2>&1
    wineserver -w
}

# Installs the setup program silently; sets installed (the folder on this
# side) and windows_folder (the same as Windows names it).
# Usage: install_silently SETUP_EXE
install_silently() {
    echo "installing silently"
    # Absolute, by the name it was given: the real path of a checkout
    # reached through a link may hold what Wine cannot open.
    wine "$(realpath -s -- "$1")" /S >>"$out/wine.log" 2>&1 || fail "the silent install failed"
    wineserver -w
    installed=
    local folder
    for folder in "$WINEPREFIX/drive_c/Program Files/Kestrival" "$WINEPREFIX"/drive_c/users/*/AppData/Local/Programs/Kestrival; do
        [[ -f "$folder/kestrival.exe" ]] && installed=$folder
    done
    [[ -n "$installed" ]] || fail_now "kestrival.exe was not installed"
    windows_folder="C:${installed#"$WINEPREFIX/drive_c"}"
    windows_folder=${windows_folder//\//\\}
}

# Starts an installed program and waits for its window; sets app and window.
# Usage: start_installed PROGRAM [NAME=VALUE...]
start_installed() {
    local program=$1
    shift
    start_window env "$@" wine "$windows_folder\\$program"
}

# Closes the window started last and waits for its program to end.
stop_installed() {
    [[ -n "${window:-}" ]] && xdotool windowclose "$window" 2>/dev/null
    end_program
    wineserver -w
}
