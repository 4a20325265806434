# SPDX-License-Identifier: MIT
"""Prints what a screen reader sees of a running application over AT-SPI:
one line per object, indented by depth, with its role and name, and
"hidden" for an object that is not showing. Waits up to thirty seconds for
the application to appear. With a button's name after the application's,
prints the tree, sets the text field named FIELD to each TEXT in turn (as
a screen reader's user does, through the editable text interface) and reads
it back through the text interface, where it must be TEXT exactly (with
"paste:" before FIELD, TEXT is pasted into it with the keys instead), presses
the button through its action, waits until the tree shows something new and
holds still (up to ten seconds) and prints the tree again, after a line
"--- after". The
second reading comes from the same connection, so it sees only what the
application announced. Usage: accessible_tree.py NAME [BUTTON [[paste:]FIELD=TEXT...]]"""
import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_field import paste  # noqa: E402


def role_name(node):
    """The role's name, the same under every version of AT-SPI: at-spi2-core
    2.56 (Debian 13) names the push button "button" where 2.46 (Debian 12)
    names it "push button", by get_role_name() and in the enumeration alike."""
    role = node.get_role()
    if role == Atspi.Role.PUSH_BUTTON:
        return "push button"
    return role.value_nick.replace("-", " ")


def walk(node, depth, lines, found):
    role = role_name(node)
    line = "%s%s\t%s" % ("  " * depth, role, node.get_name())
    if not node.get_state_set().contains(Atspi.StateType.SHOWING):
        line += "\thidden"
    lines.append(line)
    found.setdefault((role, node.get_name()), node)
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
        pasted = field.startswith("paste:")
        field = field.removeprefix("paste:")
        if ("text", field) not in found:
            sys.exit("no text field named %s" % field)
        node = found[("text", field)]
        if pasted:
            paste(node, text)
        else:
            Atspi.EditableText.set_text_contents(node, text)
        count = Atspi.Text.get_character_count(node)
        read = Atspi.Text.get_text(node, 0, count)
        if count != len(text) or read != text:
            sys.exit("%s set to %d characters reads %d: %.40r..." % (field, len(text), count, read))
    Atspi.Action.do_action(button, 0)
    # The application announces its changes one control at a time: the
    # reading is taken once the tree has changed and then held still for
    # half a second.
    deadline = time.monotonic() + 10
    after = before
    changed = time.monotonic()
    while time.monotonic() < deadline:
        # Events reach this connection only while it takes them in.
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        time.sleep(0.1)
        now, _ = tree(app)
        if now != after:
            after, changed = now, time.monotonic()
        elif after != before and time.monotonic() - changed >= 0.5:
            break
    print("--- after")
    print("\n".join(after))
