#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Kestrival in a Wayland session without X: a headless weston, WAYLAND_DISPLAY
# set and DISPLAY unset. The real program must start and keep running (it
# used to abort for want of the wayland platform plugin), and the window test
# must see its caption, its client size and a calculation.
# Usage: wayland_e2e.sh KESTRIVAL WAYLAND_TEST OUTPUT_DIR
# Exits 77 (skipped) where weston or Qt's wayland plugin is missing.
set -uo pipefail
program=$1
test=$2
out=$3
mkdir -p "$out"
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null \
    || { echo "SKIP: Qt's wayland platform plugin (qt6-wayland) is not installed"; exit 77; }

unset DISPLAY
# The compositor's socket lives here, and a socket's path may not exceed 107
# bytes: a short folder of its own, not one inside a build tree that may be
# deep.
export XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kestrival-XXXXXX")
export WAYLAND_DISPLAY=kestrival-e2e
# Qt's wayland plugin leaves some of libwayland-client's allocations to the
# end of the process; LeakSanitizer (the asan build) is told so. The file
# lives in the short folder, as the option cannot hold a path with blanks.
printf 'leak:libwayland-client.so\n' >"$XDG_RUNTIME_DIR/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$XDG_RUNTIME_DIR/lsan.supp
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 --idle-time=0 \
    >"$out/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null; wait 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
for _ in $(seq 50); do
    [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && break
    sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || { echo "SKIP: weston did not start"; cat "$out/weston.log"; exit 77; }

failures=0
status=0
timeout 3 "$program" >"$out/kestrival.log" 2>&1 || status=$?
((status == 124)) || { echo "FAIL: kestrival ended with status $status under Wayland"; cat "$out/kestrival.log"; failures=$((failures + 1)); }
"$test" >"$out/test.log" 2>&1 || { echo "FAIL: the window test under Wayland"; cat "$out/test.log"; failures=$((failures + 1)); }

((failures == 0)) && echo "PASS: the window under a Wayland compositor"
exit $((failures > 0))
