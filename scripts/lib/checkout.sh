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
# build/debian and the rest, in the checkout as ever) by that name only.
# Elsewhere nothing changes. A "\" no link can hide: CMake takes the
# working folder's real path to find its presets, and reads every "\" in
# it as a folder separator; the scripts refuse such a checkout.
#
# Afterwards $PWD is the way in, and $KESTRIVAL_CHECKOUT the checkout's real
# folder. The scripts build through kestrival_build, which makes anew a
# build folder that a moved or renamed checkout left behind, and lets one
# build of a preset run at a time in the checkout.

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

# Stops the script with one sentence on standard error.
kestrival_fail() {
    echo "error: $*" >&2
    exit 1
}

# HOME names the caches and the links' folder. Where the environment has
# none (a service, env -i), it is the user's home from the password
# database.
kestrival_find_home() {
    [[ -n ${HOME:-} ]] && return
    HOME=$(getent passwd "$(id -u)" | cut -d: -f6)
    [[ -n $HOME ]] ||
        kestrival_fail "HOME is not set and the user $(id -un) has no home folder; set HOME (or XDG_CACHE_HOME) to a writable folder and run this again."
    export HOME
}

# Prints the folder where the scripts keep what they make once and reuse
# (the Windows libraries, the clean Debian root): $KESTRIVAL_CACHE_DIR, or
# kestrival in the user's cache folder.
kestrival_cache_dir() {
    printf '%s\n' "${KESTRIVAL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrival}"
}

# Makes the folder FOLDER, or stops naming the variable VARIABLE that
# chooses another.
kestrival_make_folder() {
    local folder=$1 variable=$2
    mkdir -p "$folder" 2>/dev/null && [[ -w $folder ]] ||
        kestrival_fail "the folder $folder cannot be made or written (is the home folder read-only?); set $variable to a writable folder and run this again."
}

# The build folders are the checkout's own: a checkout the user cannot write
# (a read-only mount), or one whose build/ another user owns (an earlier run
# through sudo), cannot be built in.
kestrival_check_writable() {
    local checkout=$1 probe
    if [[ -e build && ! -O build ]]; then
        kestrival_fail "the folder $checkout/build belongs to $(stat -c %U build), not to $(id -un) (an earlier run as another user, such as through sudo, made it); remove it as that user (sudo rm -rf build) and run this again as yourself."
    fi
    probe=$(mktemp -p "$checkout" .kestrival-write-probe.XXXXXX 2>/dev/null) ||
        kestrival_fail "the checkout $checkout is read-only, so it cannot hold its build folders; clone it into a writable folder (git clone $checkout ~/kestrival) and run this there."
    rm -f "$probe"
}

kestrival_enter_checkout() {
    local checkout character links link unusable
    checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd) || return 1
    cd "$checkout" || return 1
    KESTRIVAL_CHECKOUT=$(pwd -P)
    kestrival_find_home
    kestrival_check_writable "$checkout"
    if [[ $checkout == *\\* ]]; then
        kestrival_fail "the checkout's folder $checkout holds \"\\\", which CMake reads as a folder separator in any path it finds the checkout by, so move or clone the checkout into a folder whose path has no \"\\\" and run this again."
    fi
    kestrival_find_unbuildable character "$checkout"
    [[ -n $character ]] || return 0

    links=${KESTRIVAL_LINKS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrival/checkouts}
    [[ $links == /* ]] || links=$PWD/$links
    link=$links/$(printf '%s' "$checkout" | sha256sum | cut -c1-16)
    kestrival_find_unbuildable unusable "$link"
    if [[ -n $unusable ]]; then
        kestrival_fail "this checkout's folder holds $(kestrival_character_name "$character"), which CMake cannot build in, and the folder $links, where a link to it would go, holds $(kestrival_character_name "$unusable"); set KESTRIVAL_LINKS_DIR to a folder without either and run this again."
    fi
    if [[ ! -L $link || $(readlink "$link") != "$checkout" ]]; then
        kestrival_make_folder "$links" KESTRIVAL_LINKS_DIR
        ln -sfn "$checkout" "$link" || exit 1
    fi
    echo "note: this checkout's folder holds $(kestrival_character_name "$character"), which CMake cannot build in; building through the link $link" >&2
    cd "$link" || exit 1
    export PWD
}

# For a script that takes no arguments: --help prints USAGE and exits, any
# other argument prints it on standard error and exits with status 2.
# Usage: kestrival_no_arguments USAGE "$@"
kestrival_no_arguments() {
    local usage=$1
    shift
    (($#)) || return 0
    if [[ $1 == --help || $1 == -h ]] && (($# == 1)); then
        printf '%s\n' "$usage"
        exit 0
    fi
    printf 'error: unknown argument "%s"\n%s\n' "$1" "$usage" >&2
    exit 2
}

# Configures the build folder of the preset PRESET and builds it (cmake
# --build --preset, with the options that follow), the one build of that
# preset in this checkout at a time: another one waits, and says so. A
# build folder that the checkout had under another path (it was moved,
# renamed or reached through another link) is made anew: CMake refuses to
# reuse it.
kestrival_build() {
    local preset=$1 folder cached lock
    shift
    folder=build/$preset
    mkdir -p build
    exec {lock}>"build/.$preset.lock"
    if ! flock -n "$lock"; then
        echo "note: waiting for another build of $folder in this checkout to finish" >&2
        flock "$lock"
    fi
    cached=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$folder/CMakeCache.txt" 2>/dev/null) || true
    if [[ -n $cached && $cached != "$PWD/$folder" ]]; then
        echo "note: $folder was built where the checkout was before ($cached); building it anew" >&2
        rm -rf "$folder"
    fi
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" "$@"
    exec {lock}>&-
}

# Where a script runs as root through sudo, it has installed what it needs
# by now: the rest runs as the user who ran sudo, so the build stays theirs.
# Usage: kestrival_drop_sudo SCRIPT ARGUMENTS...
kestrival_drop_sudo() {
    local script=$1 home
    shift
    ((EUID == 0)) && [[ -n ${SUDO_UID:-} && $SUDO_UID != 0 ]] || return 0
    home=$(getent passwd "$SUDO_UID" | cut -d: -f6)
    echo "note: installed as root; building as ${SUDO_USER:-user $SUDO_UID}" >&2
    exec setpriv --reuid="$SUDO_UID" --regid="${SUDO_GID:-$SUDO_UID}" --init-groups \
        env -u SUDO_UID -u SUDO_GID -u SUDO_USER -u SUDO_COMMAND HOME="$home" USER="${SUDO_USER:-}" LOGNAME="${SUDO_USER:-}" \
        "$KESTRIVAL_CHECKOUT/$script" "$@"
}

kestrival_enter_checkout
