# SPDX-License-Identifier: MIT
"""Copies a build's compile commands for clang-tidy, and names the tracked
sources that the build compiles.

Usage: python3 tidy_database.py BUILD_FOLDER COPY_FOLDER ROOT < NAMES
NAMES are the tracked files, relative to ROOT and each ended by a NUL (as
`git ls-files -z` gives them); those the build compiles are printed, one a
line. CMake writes a "$" in a folder's name into the commands as "\\$$",
escaped for the shell and doubled for Ninja and Make, and clang-tidy, which
reads the commands as a shell would, takes that for two: the copy in
COPY_FOLDER has each one once.
"""
import json
import sys


def main():
    build, copy, root = sys.argv[1:]
    with open(build + "/compile_commands.json", encoding="utf-8") as file:
        commands = json.load(file)
    for command in commands:
        if "command" in command:
            command["command"] = command["command"].replace("\\$$", "\\$")
    with open(copy + "/compile_commands.json", "w", encoding="utf-8") as file:
        json.dump(commands, file, ensure_ascii=False, indent=1)
    compiled = {command["file"] for command in commands}
    for name in sys.stdin.buffer.read().decode("utf-8").split("\0"):
        if name and root + "/" + name in compiled:
            sys.stdout.buffer.write(name.encode("utf-8") + b"\n")


if __name__ == "__main__":
    main()
