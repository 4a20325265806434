# SPDX-License-Identifier: MIT
"""Times what a screen reader asks of a field holding a long text, over
AT-SPI, as its client sees it: a character (the round trip with next to
nothing to carry), the word around the middle (here the whole text, one
number or one Cyrillic word), and the whole text read at once, which
carries the same answer with no rule to find it by. The word's time less the
whole text's is then what the field spends finding the word; the rest is
the answer's way over the bus. Each figure is the median of ROUNDS calls.
Usage: accessible_text_bench.py SIZE ROUNDS"""
import os
import statistics
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from atspi_field import paste  # noqa: E402

# The reading calls by boundary are the ones a screen reader makes, though
# the bindings call them deprecated.
warnings.simplefilter("ignore", DeprecationWarning)

FIELD = "Очей ранга (сейчас)"


def find_field():
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is None or app.get_name() != "kestrival":
                continue
            pending = [app]
            while pending:
                node = pending.pop()
                if node.get_role_name() == "text" and node.get_name() == FIELD:
                    return node
                pending.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
        time.sleep(0.2)
    sys.exit("no field named %s on the accessibility bus" % FIELD)


def median_ms(call, rounds):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        call()
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


size, rounds = int(sys.argv[1]), int(sys.argv[2])
field = find_field()
print("| text | a character | the word around the middle | the sentence around the middle | the whole text |")
print("|---|---|---|---|---|")
for name, letter in (("digits", "7"), ("Cyrillic", "я")):
    text = letter * size
    if not paste(field, text, timeout=60):
        sys.exit("the field did not take the pasted text")
    middle = size // 2
    word = Atspi.Text.get_text_at_offset(field, middle, Atspi.TextBoundaryType.WORD_START)
    if len(word.content) != size:
        sys.exit("the word around the middle has %d characters, not %d" % (len(word.content), size))
    figures = (
        median_ms(lambda: Atspi.Text.get_text(field, middle, middle + 1), rounds),
        median_ms(lambda: Atspi.Text.get_text_at_offset(field, middle, Atspi.TextBoundaryType.WORD_START), rounds),
        median_ms(lambda: Atspi.Text.get_text_at_offset(field, middle, Atspi.TextBoundaryType.SENTENCE_START), rounds),
        median_ms(lambda: Atspi.Text.get_text(field, 0, size), rounds),
    )
    print("| %d %s | %.2f ms | %.1f ms | %.1f ms | %.1f ms |" % ((size, name) + figures))
