# SPDX-License-Identifier: MIT
"""Prints what a screen reader sees of a running application over AT-SPI:
one line per object, indented by depth, with its role and name. Waits up to
ten seconds for the application to appear. Usage: accessible_tree.py NAME"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, depth, lines):
    lines.append("%s%s\t%s" % ("  " * depth, node.get_role_name(), node.get_name()))
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1, lines)


def find(name):
    # As long as a server may take to start on a loaded machine.
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_name() == name and app.get_child_count() > 0:
                return app
        time.sleep(0.2)
    sys.exit("no application named %s on the accessibility bus" % name)


lines = []
walk(find(sys.argv[1]), 0, lines)
print("\n".join(lines))
