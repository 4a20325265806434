# SPDX-License-Identifier: MIT
# Sourced by the end-to-end tests. Each keeps the processes it starts in the
# array pids; stop_started ends them all (call it from the EXIT trap).
pids=()
stop_started() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
}

# A private runtime folder under OUTPUT_DIR, as Qt wants it, and a UTF-8
# locale. Usage: private_session OUTPUT_DIR
private_session() {
    export XDG_RUNTIME_DIR=$1/runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export LC_ALL=C.UTF-8
}

# Starts an Xvfb of its own on a free display (it tells its number through
# -displayfd), adds its process to pids and exports DISPLAY. Exits 77
# (skipped) where none can start. Usage: start_xvfb LOG_FILE
start_xvfb() {
    local log=$1 displayfd display=
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        read -r -t 0.1 -u "$displayfd" display && break
    done
    [[ -n "$display" ]] || { echo "SKIP: Xvfb did not start"; cat "$log"; exit 77; }
    export DISPLAY=:$display
}
