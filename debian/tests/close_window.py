# SPDX-License-Identifier: MIT
"""Starts PROGRAM, waits for its top-level window titled TITLE, asks it to
close as a window manager does (WM_DELETE_WINDOW) and checks that the
program then ends with status 0. Usage: close_window.py PROGRAM TITLE"""
import subprocess
import sys
import time

from Xlib import X, display, protocol


def titled(screen, connection, title):
    utf8 = connection.intern_atom("UTF8_STRING")
    net_name = connection.intern_atom("_NET_WM_NAME")
    for window in screen.root.query_tree().children:
        name = window.get_full_property(net_name, utf8)
        if name is not None and name.value.decode() == title:
            return window
    return None


def main():
    program, title = sys.argv[1:]
    child = subprocess.Popen([program])
    connection = display.Display()
    screen = connection.screen()
    deadline = time.monotonic() + 30
    window = None
    while window is None:
        if child.poll() is not None:
            sys.exit(f"FAIL: {program} ended with status {child.returncode} before its window showed")
        if time.monotonic() > deadline:
            child.kill()
            sys.exit(f"FAIL: no window titled {title!r} within 30 s")
        time.sleep(0.2)
        window = titled(screen, connection, title)
    print(f"the window {title!r} is shown")
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete = connection.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    connection.flush()
    try:
        status = child.wait(timeout=10)
    except subprocess.TimeoutExpired:
        child.kill()
        sys.exit("FAIL: the program did not end within 10 s of being asked to close")
    if status != 0:
        sys.exit(f"FAIL: the program ended with status {status}")
    print("PASS: it ended with status 0 when asked to close")


main()
