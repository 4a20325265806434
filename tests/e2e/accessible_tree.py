# SPDX-License-Identifier: MIT
"""Prints what a screen reader sees of a running application over AT-SPI:
one line per object, indented by depth, with its role and name, and
"hidden" for an object that is not showing. Waits up to thirty seconds for
the application to appear. With a button's name after the application's,
prints the tree, types each TEXT into the text field named FIELD, presses
the button through its action, waits until the tree shows something new (up
to ten seconds) and prints the tree again, after a line "--- after". The
second reading comes from the same connection, so it sees only what the
application announced. Usage: accessible_tree.py NAME [BUTTON [FIELD=TEXT...]]"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def walk(node, depth, lines, found):
    line = "%s%s\t%s" % ("  " * depth, node.get_role_name(), node.get_name())
    if not node.get_state_set().contains(Atspi.StateType.SHOWING):
        line += "\thidden"
    lines.append(line)
    found.setdefault((node.get_role_name(), node.get_name()), node)
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1, lines, found)


def tree(app):
    lines = []
    found = {}
    walk(app, 0, lines, found)
    return lines, found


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


app = find(sys.argv[1])
before, found = tree(app)
print("\n".join(before))
if len(sys.argv) > 2:
    button = found.get(("push button", sys.argv[2]))
    if button is None:
        sys.exit("no push button named %s" % sys.argv[2])
    for argument in sys.argv[3:]:
        field, text = argument.split("=", 1)
        if ("text", field) not in found:
            sys.exit("no text field named %s" % field)
        found[("text", field)].set_text_contents(text)
    button.do_action(0)
    deadline = time.monotonic() + 10
    after = before
    while after == before and time.monotonic() < deadline:
        # Events reach this connection only while it takes them in.
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        time.sleep(0.1)
        after, _ = tree(app)
    print("--- after")
    print("\n".join(after))
