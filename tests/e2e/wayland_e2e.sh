#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Kestrival in a Wayland session without X: a headless weston, WAYLAND_DISPLAY
# set and DISPLAY unset. The real program must start and keep running (it
# used to abort for want of the wayland platform plugin), and the window test
# must see its caption, its client size and a calculation.
# Usage: wayland_e2e.sh KESTRIVAL WAYLAND_TEST OUTPUT_DIR
# Exits 77 (skipped) where weston or Qt's wayland plugin is missing, unless
# CI=true.
set -uo pipefail
program=$1
test=$2
out=$3
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
require_tools weston
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null \
    || lacking "Qt's wayland platform plugin (qt6-wayland) is not installed"

unset DISPLAY
trap stop_started EXIT
# The compositor's socket lives in the private runtime folder.
private_session "$out"
export WAYLAND_DISPLAY=kestrival-e2e
# Qt's wayland plugin leaves some of libwayland-client's allocations to the
# end of the process; LeakSanitizer (the asan build) is told so. The file
# lives in the short folder, as the option cannot hold a path with blanks.
printf 'leak:libwayland-client.so\n' >"$XDG_RUNTIME_DIR/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$XDG_RUNTIME_DIR/lsan.supp
# Qt's EGL buffer integration loads Mesa's driver and unloads it again at
# exit, and LeakSanitizer then takes what the driver's globals held for
# leaks it cannot name. The window's widgets draw into shared memory either
# way, so the test goes without the EGL integration.
export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 --idle-time=0 \
    >"$out/weston.log" 2>&1 &
weston=$!
pids+=("$weston")
# Up or ended: a compositor that ended is not waited for.
weston_settled() { [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || ! kill -0 "$weston" 2>/dev/null; }
wait_for "$start_timeout" weston_settled
[[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || {
    cat "$out/weston.log"
    fail_now "weston did not start (waited up to $start_timeout s)"
}

status=0
timeout 3 "$program" >"$out/kestrival.log" 2>&1 || status=$?
((status == 124)) || { fail "kestrival ended with status $status under Wayland"; cat "$out/kestrival.log"; }
"$test" >"$out/test.log" 2>&1 || { fail "the window test under Wayland"; cat "$out/test.log"; }

finish "the window under a Wayland compositor"
