# SPDX-License-Identifier: MIT
# Sourced by the end-to-end tests. Each keeps the processes it starts in the
# array pids; stop_started ends them all and removes the private runtime
# folder (call it from the EXIT trap).
[[ -z ${kestrival_session_sourced:-} ]] || return 0
kestrival_session_sourced=1
source "$(dirname "${BASH_SOURCE[0]}")/verdict.sh"

pids=()
private_runtime=
stop_started() {
    if ((${#pids[@]})); then
        kill "${pids[@]}" 2>/dev/null
        # An Xvfb that is told to end while it is still starting may miss
        # it: what has not ended after five seconds is killed.
        (
            sleep 5
            kill -KILL "${pids[@]}" 2>/dev/null
        ) &
        local watchdog=$!
        wait "${pids[@]}" 2>/dev/null
        kill "$watchdog" 2>/dev/null
    fi
    wait 2>/dev/null
    [[ -z $private_runtime ]] || rm -rf "$private_runtime"
}

# How long a server (Xvfb, weston) may take to start on a loaded machine.
start_timeout=30

# A private runtime folder, as Qt wants it, a UTF-8 locale and no desktop
# portal. The sockets of the accessibility bus and of a compositor live in
# the folder, and a socket's path holds at most 107 bytes: so it is a short
# folder under /tmp, never one inside a build tree that may be deep. Its
# name comes from the test's output folder, so a run that was killed leaves
# its folder to the next run, which makes it afresh.
# Usage: private_session OUTPUT_DIR
private_session() {
    private_runtime=/tmp/kestrival-$(printf '%s' "$1" | sha256sum | cut -c1-16)
    rm -rf "$private_runtime"
    mkdir -m 700 "$private_runtime" || fail_now "cannot make $private_runtime"
    export XDG_RUNTIME_DIR=$private_runtime
    export LC_ALL=C.UTF-8
    # Nothing of the desktop's portal: Qt 6.8 asks it for its screenshot
    # service as the platform starts, and leaves the call's watcher behind
    # where no answer comes before the program ends, which LeakSanitizer
    # then reports.
    export QT_NO_XDG_DESKTOP_PORTAL=1
}

# Starts an Xvfb of its own on a free display, adds its process to pids and
# exports DISPLAY. An Xvfb that does not start is a failure.
# Usage: start_xvfb LOG_FILE [SCREEN]
start_xvfb() {
    local log=$1 screen=${2:-1024x768x24} deadline=$((SECONDS + start_timeout)) attempts=5 displayfd display= number
    local xvfb starting line part
    # The tests, run two at a time, choose their displays one after the
    # other, and only displays that no server holds: Xvfb's own choice
    # (-displayfd alone) looks at lock files only, and took displays whose
    # servers were still shutting down, then failed.
    exec {starting}>"/tmp/kestrival-xvfb-$(id -u).lock"
    flock -w "$start_timeout" "$starting"
    : >"$log"
    for number in $(seq 100 399); do
        [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
        grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null && continue
        ((SECONDS < deadline && attempts-- > 0)) || break
        echo "== Xvfb :$number" >>"$log"
        exec {displayfd}<> <(:)
        # -noreset: a server resets when its last client goes, and one that
        # connects while it resets is turned away; the accessibility bus's
        # launcher is such a client, gone just as the program comes.
        Xvfb ":$number" -displayfd "$displayfd" -screen 0 "$screen" -nolisten tcp -noreset >>"$log" 2>&1 \
            {starting}>&- &
        xvfb=$!
        # The number comes as a line; a read that times out keeps the part
        # of it that came so far.
        line=
        while ((SECONDS < deadline)); do
            if read -r -t 0.1 -u "$displayfd" part; then
                display=$line$part
                break
            fi
            line+=$part
            kill -0 "$xvfb" 2>/dev/null || break
        done
        exec {displayfd}<&-
        [[ -n $display ]] && break
        # A server that ended at once may have met one that holds the display
        # without a trace in the file system yet: the next display, then, a
        # few times.
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
        echo "== ended with status $?" >>"$log"
    done
    exec {starting}>&-
    [[ -n "$display" ]] || {
        cat "$log"
        fail_now "Xvfb did not start (waited up to $start_timeout s)"
    }
    pids+=("$xvfb")
    export DISPLAY=:$display
}
