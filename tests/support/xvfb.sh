# SPDX-License-Identifier: MIT
# Sourced by the end-to-end tests: starts an Xvfb of its own on a free
# display (it tells its number through -displayfd), adds its process to the
# array pids and exports DISPLAY. Exits 77 (skipped) where none can start.
# Usage: start_xvfb LOG_FILE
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
