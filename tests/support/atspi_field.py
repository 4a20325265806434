# SPDX-License-Identifier: MIT
"""What an AT-SPI client does with Kestrival's text fields, shared by the
accessibility test and the benchmark of what a screen reader asks."""
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def paste(node, text, timeout=10):
    """Pastes text into the field with the keys: the field takes the focus
    from the client, the window the keyboard's from the X server; Ctrl+A and
    Ctrl+V then replace what it holds. Whether the field holds as many
    characters within timeout seconds."""
    subprocess.run(["xclip", "-selection", "clipboard"], input=text.encode(), check=True)
    Atspi.Component.grab_focus(node)
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kestrival v 2\\.1$"],
                            capture_output=True, text=True, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "ctrl+a", "ctrl+v"], check=True)
    deadline = time.monotonic() + timeout
    while Atspi.Text.get_character_count(node) != len(text) and time.monotonic() < deadline:
        time.sleep(0.1)
    return Atspi.Text.get_character_count(node) == len(text)
