# SPDX-License-Identifier: MIT
# Sourced by the tests that drive the program's window as a person would,
# with xdotool's keys and xclip's clipboard, on an X display of their own
# (session.sh starts it). The test sets out, its output folder, first: the
# program's log and a screenshot of each failure go there.
[[ -z ${kestrival_desktop_sourced:-} ]] || return 0
kestrival_desktop_sourced=1
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

window_title='Kestrival v 2.1'
# The milliseconds between typed characters, and the seconds a program is
# given after its window shows and after a calculation.
type_delay=20
settle_time=0.3

# Keeps the whole screen beside a failure. Usage: keep_screenshot NUMBER
keep_screenshot() {
    import -window root "$out/failure-$1.png" 2>/dev/null
}
on_failure=keep_screenshot

# Usage: type_text TEXT
type_text() {
    xdotool type --delay "$type_delay" "$1"
}

# Prints the first visible window titled exactly TITLE, once one shows
# within SECONDS seconds. xdotool's own --sync waiting ends with an X error
# where a window it looks at goes away meanwhile, as Wine's windows do while
# a program starts or closes: this asks again instead.
# Usage: find_window SECONDS TITLE
find_window() {
    local seconds=$1 pattern found
    pattern=^$(printf '%s' "$2" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$
    wait_for "$seconds" window_found || return 1
    printf '%s\n' "$found"
}
# Sets find_window's found to a window that matches its pattern.
window_found() {
    found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
    [[ -n $found ]]
}

# Whether a window titled exactly TITLE shows now. Usage: window_shown TITLE
window_shown() {
    find_window 0 "$1" >/dev/null
}

# Starts a program in the background, its output to the log; sets app.
# Usage: launch COMMAND...
launch() {
    "$@" >>"$out/kestrival.log" 2>&1 &
    app=$!
    pids+=("$app")
}

# Starts a program and waits for its window; sets app and window. A window
# that does not show is a failure, and the status 1.
# Usage: start_window COMMAND...
start_window() {
    launch "$@"
    window=$(find_window "$start_timeout" "$window_title") || {
        fail "the window of $* did not appear"
        return 1
    }
    # Without a window manager, only the focus can be set.
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep "$settle_time"
}

# Waits for the program started last to end, for at most ten seconds, then
# kills it. Usage: after asking it to end, end_program
end_program() {
    wait_for 10 program_ended || kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    window=
}
program_ended() { ! kill -0 "$app" 2>/dev/null; }

# Presses KEYS on the focused window until the clipboard holds something,
# and prints what it holds, without CRs (Wine's clipboard ends lines in CR
# LF). Usage: copy_by KEY...
copy_by() {
    local copied
    # xclip stays to serve the empty selection until a program takes it:
    # its output must not hold the caller's command substitution open.
    printf '' | xclip -selection clipboard >/dev/null 2>&1
    for _ in 1 2 3 4 5; do
        xdotool key --clearmodifiers "$@"
        wait_for 1 clipboard_holds && break
    done
    printf '%s' "$copied"
}
# Sets copy_by's copied to the clipboard's text; fails where it is empty.
clipboard_holds() {
    copied=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
    [[ -n $copied ]]
}

# All of the focused control's text (a field's, a list's lines), which
# Ctrl+A and Ctrl+C copy.
copy_focused() {
    copy_by ctrl+a ctrl+c
}

# The caption and text of a message box titled TITLE, which Ctrl+C copies;
# the status 1 where no such box shows while a program may take to start.
# Usage: copy_box TITLE
copy_box() {
    local box
    box=$(find_window "$start_timeout" "$1") || return 1
    xdotool windowfocus --sync "$box" 2>/dev/null
    copy_by ctrl+c
}

# Closes the message box titled TITLE by Enter; a box that stays is a
# failure. Usage: close_box TITLE
close_box() {
    xdotool key Return
    wait_for 5 window_gone "$1" || fail "the box '$1' did not close"
}
window_gone() { ! window_shown "$1"; }

# Types the example ranks, 0 now and 1000 before the promotion, and presses
# the button: the focus starts in the current-rank field, and the
# promotion's field and the button follow it in the tab order.
calculate_example() {
    type_text 0
    xdotool key Tab
    type_text 1000
    xdotool key Tab space
    sleep "$settle_time"
}
