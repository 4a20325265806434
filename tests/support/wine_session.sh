# SPDX-License-Identifier: MIT
# Sourced by the tests that run the installed Windows program under Wine:
# an Xvfb and a fresh Wine prefix of the test's own, a silent install, and
# the installed program started and stopped. Needs session.sh.
# Usage: wine_session OUTPUT_DIR [XVFB_SCREEN]

# Wine's processes first, so that waiting for ours cannot hang.
wine_cleanup() {
    wineserver -k 2>/dev/null
    stop_started
}

failures=0
# Counts a failure and keeps a screenshot of the whole screen beside it.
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

# Prints the first visible window whose name matches the pattern $2, once
# one shows within $1 seconds. xdotool's own --sync waiting ends with an X
# error where a window it looks at goes away meanwhile, as Wine's windows
# do while a program starts or closes: this asks again instead.
findWindow() {
    local seconds=$1 pattern=$2 found
    for _ in $(seq $((seconds * 5))); do
        found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
        [[ -n $found ]] && { printf '%s\n' "$found"; return 0; }
        sleep 0.2
    done
    return 1
}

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
# side) and windowsFolder (the same as Windows names it).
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
    [[ -n "$installed" ]] || { fail "kestrival.exe was not installed"; exit 1; }
    windowsFolder="C:${installed#"$WINEPREFIX/drive_c"}"
    windowsFolder=${windowsFolder//\//\\}
}

# Starts an installed program and waits for its window; sets app and window.
# Usage: start PROGRAM [NAME=VALUE...]
start() {
    local program=$1
    shift
    env "$@" wine "$windowsFolder\\$program" >>"$out/kestrival.log" 2>&1 &
    app=$!
    pids+=("$app")
    window=$(findWindow 30 '^Kestrival v 2\.1$')
    [[ -n "$window" ]] || { fail "the window of $program did not appear"; return 1; }
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 1
}

# Closes the window started last and waits for its program to end.
stop() {
    [[ -n "${window:-}" ]] && xdotool windowclose "$window" 2>/dev/null
    waitFor 10 bash -c "! kill -0 $app 2>/dev/null" || kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    wineserver -w
    window=
}
