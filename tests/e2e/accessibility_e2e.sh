#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a screen reader hears: starts the real kestrival binary under Xvfb on
# a private session bus with the accessibility bus, reads its tree over
# AT-SPI before and after the first calculation, which it starts through the
# button's action, and compares both with the window's, line for line. A
# text field set over AT-SPI must read back what was set, a long text too.
# Usage: accessibility_e2e.sh KESTRIVAL OUTPUT_DIR. Exits 77 (skipped) where the
# tools are missing, unless CI=true.
set -uo pipefail

program=$1
out=$2
here=$(dirname "${BASH_SOURCE[0]}")
mkdir -p "$out"

source "$here/../support/session.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x "$launcher" ]] || lacking "at-spi2-core is not installed"
require_tools Xvfb dbus-run-session xdotool xclip
# Debian's interpreter, which has the GObject bindings, before any other.
python=
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
        python=$candidate
        break
    fi
done
[[ -n "$python" ]] || lacking "python3-gi with gir1.2-atspi-2.0 is not installed"

trap stop_started EXIT
start_xvfb "$out/xvfb.log"
private_session "$out"
# Qt talks to the accessibility bus when this is set, as it does when a
# desktop has a screen reader running.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The tree before and after the first calculation, read by one client: the
# lists are there from the start, hidden until the first run, each with its
# viewport and its scroll bars' containers (the horizontal one never shows);
# the "%" signs say nothing of their own, the percentage fields carry their
# boxes' names with the unit, and the status bar's size grip is left out.
list() {
    local name=$1 hidden=$2
    printf '%s\n' \
        $'    text\t'"$name$hidden" \
        $'      filler\t'"$hidden" \
        $'      filler\t\thidden' \
        $'        scroll bar\t\thidden' \
        $'      filler\t'"$hidden" \
        $'        scroll bar\t'"$hidden"
}
controls() {
    local hidden=$1
    echo $'application\tkestrival'
    echo $'  frame\tKestrival v 2.1'
    echo $'    label\tОчей ранга (сейчас)'
    echo $'    label\tОчей ранга, до повышения'
    list 'Кол-во мобов' "$hidden"
    echo $'    text\tОчей ранга (сейчас)'
    list 'Кол-во кораблей' "$hidden"
    printf '%s\n' \
        $'    text\tОчей ранга, до повышения' \
        $'    push button\tРассчитать' \
        $'    status bar\tСтрока состояния' \
        $'      label\tАвтор: команда Kestrival · Сообщество пилотов: kestrival.example.org'
    list 'Кол-во порталов' "$hidden"
    printf '%s\n' \
        $'    check box\tСтим (опыт)' \
        $'    text\tДосье (Опыт), %' \
        $'    check box\tСтим (честь)' \
        $'    text\tСтим (опыт), %' \
        $'    check box\tДизайн (честь +10%)' \
        $'    check box\tДизайн (опыт +10%)' \
        $'    check box\tДосье (Опыт)' \
        $'    text\tСтим (честь), %' \
        $'    text\tДосье (Честь), %' \
        $'    check box\tДосье (Честь)'
}
expected=$(
    controls $'\thidden'
    echo "--- after"
    controls ""
)

# The field gets a pasted text longer than what its line edit holds, then
# the one a screen reader's user sets over it; both must read back exactly,
# and the calculation then takes the second.
long=$(printf '%05d' $(seq 1 1000) | tr -d '\n')

# This run's logs only.
rm -f "$out/bus.log" "$out/kestrival.log" "$out/tree.txt"
# shellcheck disable=SC2016 # expanded by the inner shell
dbus-run-session -- bash -c '
    "$1" --launch-immediately >>"$4/bus.log" 2>&1 &
    launcher=$!
    "$2" >>"$4/kestrival.log" 2>&1 &
    app=$!
    "$3" "$5" kestrival Рассчитать "paste:Очей ранга (сейчас)=$6" "Очей ранга (сейчас)=0" "Очей ранга, до повышения=1000" \
        >"$4/tree.txt" 2>>"$4/bus.log"
    status=$?
    kill "$app" "$launcher" 2>/dev/null
    wait 2>/dev/null
    exit "$status"
' accessibility "$launcher" "$program" "$python" "$out" "$here/accessible_tree.py" "$long" 2>>"$out/bus.log"
status=$?
if ((status != 0)); then
    kill -0 "${pids[0]}" 2>/dev/null && echo "(Xvfb $DISPLAY is running)" || echo "(Xvfb $DISPLAY has ended)"
    cat "$out/bus.log" "$out/kestrival.log" "$out/tree.txt" 2>/dev/null
    fail_now "the tree could not be read (status $status)"
fi
diff -u <(echo "$expected") "$out/tree.txt" ||
    fail "the accessible tree differs from the window's (above: expected, then read)"
finish "the accessible tree over AT-SPI"
