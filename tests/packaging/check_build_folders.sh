#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build in folders as odd as a user's:
#  - a folder holding every printable ASCII character that builds in place
#    (all but "/" and those below) and non-ASCII letters: a small project
#    there hands the code, through kestrival_paths_header, a text of every
#    character, which must come out exactly, and clang-tidy reads its compile
#    commands through the style check's copy; the project itself configures
#    and builds its resources and the tool there;
#  - for each character that CMake cannot build in, the scripts' way into
#    the checkout (scripts/lib/checkout.sh) goes through a link with a plain
#    name and says so in one line; for "\", and where the link cannot have
#    a plain name, it refuses at once, naming the character.
# Usage: check_build_folders.sh SOURCE_DIR OUTPUT_DIR
set -uo pipefail
source_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdict.sh"
output_folder "$2"

diverted='#<>|[]$";*?'
in_place=
for ((code = 0x20; code < 0x7f; code++)); do
    printf -v character "\\x$(printf %x "$code")"
    [[ $character == / || $character == \\ || $diverted == *"$character"* ]] || in_place+=$character
done
in_place+='éПилот中'
odd=$out/$in_place

# 1. Every character through the paths header, and clang-tidy on the result,
# in the odd folder with a "$" added: CMake and Ninja build a project without
# Qt's automatic moc there, and CMake doubles the sign in its commands.
project=$odd\$/project
mkdir -p "$project"
cp "$source_dir/cmake/paths_header.cmake" "$project/"
text=
for ((code = 1; code < 0x80; code++)); do
    printf -v character "\\x$(printf %x "$code")"
    text+=$character
done
text+='éПилот中😀 @PROJECT_NAME@ ${PROJECT_NAME} $<CONFIG> #cmakedefine'
printf '%s' "$text" >"$project/text.txt"
cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(paths CXX)
include(paths_header.cmake)
file(READ text.txt KESTRIVAL_TEXT)
add_executable(probe probe.cpp)
kestrival_paths_header(probe PRIVATE probe_paths.h KESTRIVAL_TEXT)
CMAKE
cat >"$project/probe.cpp" <<'CPP'
#include "probe_paths.h"

#include <cstdio>

int main() { return std::fwrite(KESTRIVAL_TEXT, 1, sizeof KESTRIVAL_TEXT - 1, stdout) == sizeof KESTRIVAL_TEXT - 1 ? 0 : 1; }
CPP
if cmake -S "$project" -B "$project/build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$out/project.log" 2>&1 &&
    cmake --build "$project/build" >>"$out/project.log" 2>&1; then
    "$project/build/probe" >"$out/text.out" || fail "the probe failed"
    cmp -s "$out/text.out" "$project/text.txt" ||
        fail "the text came out as $(od -c "$out/text.out" | head -n 20)"
    mkdir -p "$out/database"
    listed=$(printf 'probe.cpp\0' | python3 "$source_dir/scripts/lib/tidy_database.py" "$project/build" "$out/database" "$project")
    [[ $listed == probe.cpp ]] || fail "the style check's copy of the commands does not list probe.cpp: '$listed'"
    if command -v clang-tidy >/dev/null; then
        tidy=$(cd "$project" && clang-tidy -p "$out/database" --quiet --checks=-*,bugprone-* probe.cpp 2>&1) ||
            fail "clang-tidy could not read the commands in $project: $tidy"
    fi
else
    fail "the project in the odd folder did not build: $(tail -n 20 "$out/project.log")"
fi

# 2. The scripts' way into a checkout.
fake_checkout() {
    local checkout=$1
    mkdir -p "$checkout/scripts/lib"
    cp "$source_dir/scripts/lib/checkout.sh" "$checkout/scripts/lib/"
    cat >"$checkout/scripts/where" <<'SH'
#!/usr/bin/env bash
set -euo pipefail
source "$(dirname "$0")/lib/checkout.sh"
printf '%s\n' "$PWD"
SH
    chmod +x "$checkout/scripts/where"
}
export KESTRIVAL_LINKS_DIR=$out/links
n=0
for ((i = 0; i < ${#diverted}; i++)); do
    character=${diverted:i:1}
    n=$((n + 1))
    checkout=$out/checkouts/$n/a${character}b/kestrival
    fake_checkout "$checkout"
    for run in first second; do
        where=$("$checkout/scripts/where" 2>"$out/where.err") || { fail "[$character] the $run run failed: $(cat "$out/where.err")"; continue; }
        said=$(cat "$out/where.err")
        [[ $(wc -l <"$out/where.err") -eq 1 && $said == note:* &&
            ($said == *"\"$character\""* || $said == *"'$character'"*) ]] || fail "[$character] the $run run said: $said"
        [[ $where == "$KESTRIVAL_LINKS_DIR"/* && $where -ef $checkout && $(readlink "$where") == "$checkout" ]] ||
            fail "[$character] the $run run is in $where, not a link to the checkout"
        [[ $where != *"$character"* ]] || fail "[$character] the way in holds the character: $where"
    done
done
# A control character, by its code.
checkout=$out/checkouts/tab/a$'\t'b/kestrival
fake_checkout "$checkout"
"$checkout/scripts/where" >/dev/null 2>"$out/where.err" && grep -q 'the control character 0x09' "$out/where.err" ||
    fail "[tab] the run said: $(cat "$out/where.err")"

# In a folder the build can use, nothing changes.
checkout=$odd/fake/kestrival
fake_checkout "$checkout"
where=$("$checkout/scripts/where" 2>"$out/where.err")
[[ $where == "$checkout" && ! -s $out/where.err ]] ||
    fail "[in place] the run went to $where, said '$(cat "$out/where.err")'"

# A "\\", which no link hides from CMake, and a link that cannot go to its
# folder: the scripts refuse at once and say why.
checkout=$out/checkouts/backslash/a\\b/kestrival
fake_checkout "$checkout"
"$checkout/scripts/where" >/dev/null 2>"$out/where.err" && fail "[\\] the checkout was used"
said=$(cat "$out/where.err")
[[ $(wc -l <"$out/where.err") -eq 1 && $said == error:*'"\"'* ]] || fail "[\\] it said: $said"

checkout=$out/checkouts/refused/a#b/kestrival
fake_checkout "$checkout"
if KESTRIVAL_LINKS_DIR="$out/links;here" "$checkout/scripts/where" >/dev/null 2>"$out/where.err"; then
    fail "[refused] a folder of links holding \";\" was used"
fi
said=$(cat "$out/where.err")
[[ $said == error:*'"#"'*'";"'*KESTRIVAL_LINKS_DIR* && ! -e "$out/links;here" ]] || fail "[refused] it said: $said"

# 3. The project itself in the odd folder: its resources and the tool.
copy=$odd/kestrival
source "$source_dir/scripts/lib/tracked_files.sh"
kestrival_copy_tracked "$source_dir" "$copy" || fail "could not copy the tracked files"
if cmake -S "$copy" -B "$copy/build/odd" -G Ninja -DBUILD_TESTING=OFF -DKESTRIVAL_BENCHMARKS=OFF \
    -DKESTRIVAL_SKIN_DIR="$copy/data/skins" >"$out/copy.log" 2>&1 &&
    cmake --build "$copy/build/odd" --target kestrival_toolkit kestrival_ui kestrival-calc >>"$out/copy.log" 2>&1; then
    first=$("$copy/build/odd/cli/kestrival-calc" -- 0 1000 | head -n 1)
    [[ $first == "17 Голиафов" ]] || fail "kestrival-calc built there printed '$first'"
else
    fail "the project did not build in the odd folder: $(grep -m 5 -A 5 'rror' "$out/copy.log" | head -n 30)"
fi

finish "every folder"
