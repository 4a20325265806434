#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Types partial kestrival-calc command lines into a real interactive bash
on a pseudo-terminal, presses Tab and then Enter, and prints for each line
what bash did: the words the completed line ran with, and the candidates
it listed, if any.

Usage: complete_in_bash.py BASH_COMPLETION COMPLETION_FILE LINE...
Each result is one line: the line as typed, a tab, the words of the
completed line as "<word>", a tab, and the listed candidates sorted and
separated by blanks.
"""
import codecs
import os
import pty
import re
import select
import sys
import time

PROMPT = "PROMPT> "
ESCAPES = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b[=>]|\x07")


def main():
    bash_completion, completion, lines = sys.argv[1], sys.argv[2], sys.argv[3:]
    pid, fd = pty.fork()
    if pid == 0:
        # The two files' paths reach the shell as variables: a folder may
        # hold quotes, blanks or any other letters.
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "dumb", "HOME": "/nonexistent",
                       "INPUTRC": "/dev/null", "LC_ALL": "C.UTF-8", "KESTRIVAL_BASH_COMPLETION": bash_completion,
                       "KESTRIVAL_COMPLETION": completion}
        os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i"], environment)

    decoder = codecs.getincrementaldecoder("utf-8")("replace")
    pending = ""

    # Waits for the pattern in what bash writes, escapes and CRs taken out;
    # returns what came before it and the match, and keeps what came after.
    def read_until(pattern, timeout=20.0):
        nonlocal pending
        deadline = time.monotonic() + timeout
        while True:
            match = re.search(pattern, pending)
            if match:
                before = pending[:match.start()]
                pending = pending[match.end():]
                return before, match
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                sys.exit(f"complete_in_bash: bash did not answer; it wrote: {pending!r}")
            ready, _, _ = select.select([fd], [], [], remaining)
            if ready:
                try:
                    chunk = os.read(fd, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    sys.exit(f"complete_in_bash: bash ended; it wrote: {pending!r}")
                pending += ESCAPES.sub("", decoder.decode(chunk)).replace("\r", "")

    def send(text):
        os.write(fd, text.encode())

    # The tool is a function that prints the words it runs with, so that a
    # completed line can be read back; the completion is registered by name.
    send(f"PS1='{PROMPT}'; bind 'set show-all-if-ambiguous on'; bind 'set completion-query-items 0';"
         " bind 'set page-completions off'; bind 'set enable-bracketed-paste off';"
         ' source "$KESTRIVAL_BASH_COMPLETION"; source "$KESTRIVAL_COMPLETION";'
         " kestrival-calc() { printf 'ARGS'; printf ' <%s>' \"$@\"; printf '\\n'; }; echo READY\n")
    read_until(r"\nREADY\n")
    read_until(re.escape(PROMPT))
    for line in lines:
        send(line + "\t\n")
        before, match = read_until(r"ARGS(.*)\n")
        words = match.group(1).strip()
        read_until(re.escape(PROMPT))
        # What bash listed stands on lines of its own between the typed line
        # and the prompt it draws again.
        listed = []
        for row in before.split("\n")[1:]:
            if not row.startswith(PROMPT):
                listed += row.split()
        print(f"{line}\t{words}\t{' '.join(sorted(listed))}")
    send("exit\n")
    os.waitpid(pid, 0)


if __name__ == "__main__":
    main()
