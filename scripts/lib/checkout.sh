# SPDX-License-Identifier: MIT
# Sourced by every script as its first step: takes the shell into the
# checkout's root, by a way that CMake, Ninja and Qt's CMake can build in.
#
# They cannot have some characters in the folders they build in or read
# sources from: "#", "<", ">" and "|" (Ninja's and CMake's own syntax), "["
# and "]" (Qt's CMake packages), "$" (CMake leaves it unescaped in the
# dependency files of Qt's automatic moc, which Ninja then rejects), '"'
# and ";" (CMake's compiler checks and lists), "*" and "?" (Wine, which
# runs the Windows build's tests, takes them for wildcards), and control
# characters.
# Where the checkout's path holds one, the scripts reach the checkout
# through a link named by a digest of that path in
# ~/.cache/kestrival/checkouts (or $KESTRIVAL_LINKS_DIR): CMake and the
# tools it runs see the sources and the build folders (build/ci,
# build/release and the rest, in the checkout as ever) by that name only.
# Elsewhere nothing changes. A "\" no link can hide: CMake takes the
# working folder's real path to find its presets, and reads every "\" in
# it as a folder separator; the scripts refuse such a checkout.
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
        [\#\<\>\|\[\]\$\"\;\\\*\?] | [[:cntrl:]])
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
    local checkout character links link unusable
    checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd) || return 1
    cd "$checkout" || return 1
    if [[ $checkout == *\\* ]]; then
        echo "error: the checkout's folder $checkout holds \"\\\", which CMake reads as a folder separator in any path it finds the checkout by, so move or clone the checkout into a folder whose path has no \"\\\" and run this again." >&2
        exit 1
    fi
    kestrival_find_unbuildable character "$checkout"
    [[ -n $character ]] || return 0

    links=${KESTRIVAL_LINKS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrival/checkouts}
    [[ $links == /* ]] || links=$PWD/$links
    link=$links/$(printf '%s' "$checkout" | sha256sum | cut -c1-16)
    kestrival_find_unbuildable unusable "$link"
    if [[ -n $unusable ]]; then
        echo "error: this checkout's folder holds $(kestrival_character_name "$character"), which CMake cannot build in, and the folder $links, where a link to it would go, holds $(kestrival_character_name "$unusable"); set KESTRIVAL_LINKS_DIR to a folder without either and run this again." >&2
        exit 1
    fi
    if [[ ! -L $link || $(readlink "$link") != "$checkout" ]]; then
        mkdir -p "$links" && ln -sfn "$checkout" "$link" || exit 1
    fi
    echo "note: this checkout's folder holds $(kestrival_character_name "$character"), which CMake cannot build in; building through the link $link" >&2
    cd "$link" || exit 1
    export PWD
}

kestrival_enter_checkout
