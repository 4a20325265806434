# SPDX-License-Identifier: MIT
# Sourced by every script as its first step: takes the shell into the
# checkout's root, by a way that CMake, Ninja and Qt's CMake can build in.
#
# They cannot have some characters in the folders they build in or read
# sources from: "#", "<", ">" and "|" (Ninja's and CMake's own syntax), "["
# and "]" (Qt's CMake packages), "$" (CMake leaves it unescaped in the
# dependency files of Qt's automatic moc, which Ninja then rejects), '"',
# ";" and "\" (CMake's compiler checks and lists), and control characters. Where the checkout's path holds one,
# the build goes to a folder named by a digest of that path in
# ~/.cache/kestrival/builds (or $KESTRIVAL_BUILDS_DIR). The scripts reach
# the checkout there through a link named "source", and the checkout's
# "build" is a link to that folder's "build", so that build/ci,
# build/release and the rest are where the README says. Elsewhere nothing
# changes: the build folders are in the checkout.
#
# Afterwards $PWD is the way in.

# Sets the variable named NAME to the first of the characters above that
# TEXT holds, or to nothing.
kestrival_find_unbuildable() {
    local -n found=$1
    local text=$2 i
    found=
    for ((i = 0; i < ${#text}; i++)); do
        case ${text:i:1} in
        [\#\<\>\|\[\]\$\"\;\\] | [[:cntrl:]])
            found=${text:i:1}
            return
            ;;
        esac
    done
}

# How a character is named in a message: a control character by its code.
kestrival_character_name() {
    case $1 in
    [[:cntrl:]]) printf 'the control character 0x%02X' "'$1" ;;
    '"') printf "'\"'" ;;
    *) printf '"%s"' "$1" ;;
    esac
}

kestrival_enter_checkout() {
    local checkout character builds place unusable
    checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd) || return 1
    cd "$checkout" || return 1
    kestrival_find_unbuildable character "$checkout"
    [[ -n $character ]] || return 0

    builds=${KESTRIVAL_BUILDS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrival/builds}
    [[ $builds == /* ]] || builds=$PWD/$builds
    place=$builds/$(printf '%s' "$checkout" | sha256sum | cut -c1-16)
    kestrival_find_unbuildable unusable "$place"
    if [[ -n $unusable ]]; then
        echo "error: this checkout's folder holds $(kestrival_character_name "$character"), which CMake cannot build in, and the folder $builds, where the build would go instead, holds $(kestrival_character_name "$unusable"); set KESTRIVAL_BUILDS_DIR to a folder without either and run this again." >&2
        exit 1
    fi
    if [[ -e build && ! -L build ]]; then
        echo "error: this checkout's folder holds $(kestrival_character_name "$character"), which CMake cannot build in, so the build goes to $place/build; move the build folder that is in the checkout out of the way (rm -rf build) and run this again." >&2
        exit 1
    fi
    mkdir -p "$place/build" || exit 1
    if [[ ! -L $place/source || $(readlink "$place/source") != "$checkout" ]]; then
        ln -sfn "$checkout" "$place/source" || exit 1
    fi
    if [[ ! -L build || $(readlink build) != "$place/build" ]]; then
        ln -sfn "$place/build" build || exit 1
    fi
    echo "note: this checkout's folder holds $(kestrival_character_name "$character"), which CMake cannot build in; building in $place (the checkout's build links there)" >&2
    cd "$place/source" || exit 1
    export PWD
}

kestrival_enter_checkout
