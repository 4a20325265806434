#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/windows-sdk with apt-get, dpkg-query and cmake stood in for, on a
# cache of the test's own: it builds each library only at exactly the
# version the machine has (reading the source lists afresh where they are
# older than the machine's packages), fails with a clear message where the
# mirror has no such source, and waits while another run holds the cache.
# Usage: check_windows_sdk.sh WINDOWS_SDK_SCRIPT OUTPUT_DIR
set -uo pipefail
script=$1
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdict.sh"
output_folder "$2"
mkdir -p "$out/bin"
export KESTRIVAL_CACHE_DIR=$out/cache STUB_DIR=$out PATH=$out/bin:$PATH

# The machine's packages.
cat >"$out/bin/dpkg-query" <<'STUB'
#!/bin/sh
case "$*" in
*qt6-base-dev-tools*) printf '6.4.2+dfsg-99' ;;
*libzip-dev*) printf '1.7.3-1' ;;
esac
STUB
# A mirror that has the source packages named in $STUB_DIR/mirror; the lists
# know what the mirror had when they were last read ($STUB_DIR/lists).
cat >"$out/bin/apt-get" <<'STUB'
#!/bin/bash
for word; do
    case $word in
    update)
        echo update >>"$STUB_DIR/calls"
        cp "$STUB_DIR/mirror" "$STUB_DIR/lists"
        exit 0
        ;;
    source) verb=source ;;
    -*) ;;
    *) [[ ${verb:-} == source ]] && wanted=$word ;;
    esac
done
echo "source $wanted" >>"$STUB_DIR/calls"
grep -qxF -- "$wanted" "$STUB_DIR/lists" 2>/dev/null || { echo "E: Can not find version for $wanted" >&2; exit 100; }
mkdir -p "${wanted%%=*}-source"
STUB
# A build that installs an empty prefix.
cat >"$out/bin/cmake" <<'STUB'
#!/bin/bash
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    case ${args[i]} in
    -B) build=${args[i + 1]} ;;
    -DCMAKE_INSTALL_PREFIX=*) prefix=${args[i]#*=} ;;
    --install) mkdir -p "$(cat "${args[i + 1]}/prefix")" ;;
    esac
done
if [[ -n ${prefix:-} ]]; then
    echo "configure $prefix" >>"$STUB_DIR/calls"
    printf '%s\n%s\n' "$PWD" "$(pwd -P)" >>"$STUB_DIR/folders"
    mkdir -p "$build"
    echo "$prefix" >"$build/prefix"
fi
STUB
chmod +x "$out/bin/"*

# Lists read before the machine's Qt was updated: read afresh, then the
# machine's own version is built, never another.
printf '%s\n' qt6-base=6.4.2+dfsg-98 libzip=1.7.3-1 >"$out/lists"
printf '%s\n' qt6-base=6.4.2+dfsg-99 libzip=1.7.3-1 >"$out/mirror"
mkdir -p "$KESTRIVAL_CACHE_DIR/apt" && touch "$KESTRIVAL_CACHE_DIR/apt/ready"
: >"$out/calls"
prefixes=$("$script" 2>"$out/stale.log") || fail "stale lists: status $? ($(cat "$out/stale.log"))"
expected=$'source qt6-base=6.4.2+dfsg-99\nupdate\nsource qt6-base=6.4.2+dfsg-99\nconfigure \nsource libzip=1.7.3-1\nconfigure '
[[ "$(cut -d/ -f1 "$out/calls")" == "$expected" ]] \
    || fail "stale lists: the calls were $(cat "$out/calls")"
[[ "$prefixes" == "$KESTRIVAL_CACHE_DIR/qt6-base-6.4.2_dfsg-99-mingw64-"*$'\n'"$KESTRIVAL_CACHE_DIR/libzip-1.7.3-1-mingw64-"* ]] \
    || fail "stale lists: the prefixes were '$prefixes'"

# Another run holds the cache: this one waits, and touches nothing.
: >"$out/calls"
flock "$KESTRIVAL_CACHE_DIR/lock" sleep 4 &
holder=$!
sleep 0.5
timeout 2 "$script" >/dev/null 2>"$out/lock.log"
status=$?
((status == 124)) || fail "a held cache: status $status, not still waiting ($(cat "$out/lock.log"))"
[[ ! -s "$out/calls" ]] || fail "a held cache: the waiting run called $(cat "$out/calls")"
grep -q 'waiting for another run' "$out/lock.log" || fail "a held cache: no word of waiting"
wait "$holder"

# A mirror that has moved on past the machine's Qt: a clear failure, and no
# build.
rm -rf "$KESTRIVAL_CACHE_DIR"/qt6-base-*
printf '%s\n' qt6-base=6.4.2+dfsg-98 libzip=1.7.3-1 >"$out/lists"
printf '%s\n' qt6-base=6.4.2+dfsg-100 libzip=1.7.3-1 >"$out/mirror"
: >"$out/calls"
"$script" >/dev/null 2>"$out/gone.log" && fail "a version the mirror lacks: the run succeeded"
grep -q "no source of qt6-base 6.4.2+dfsg-99" "$out/gone.log" || fail "a version the mirror lacks: said $(cat "$out/gone.log")"
grep -q '^configure\|^source qt6-base$' "$out/calls" && fail "a version the mirror lacks: still built ($(cat "$out/calls"))"

# A checkout reached through a link (its folder holds "#"): the libraries
# build from a working folder that is its own real path, as Qt's build
# resolves paths relative to it; and no path handed to CMake climbs out of
# the link with "..".
checkout="$out/checkouts/a#b/kestrival"
mkdir -p "$checkout/scripts/lib" "$checkout/cmake"
cp "$script" "$checkout/scripts/"
cp "$(dirname "$script")/lib/"*.sh "$checkout/scripts/lib/"
cp "$(dirname "$script")/../cmake/mingw-w64-x86_64.cmake" "$checkout/cmake/"
rm -rf "$KESTRIVAL_CACHE_DIR"/qt6-base-* "$KESTRIVAL_CACHE_DIR"/libzip-*
printf '%s\n' qt6-base=6.4.2+dfsg-99 libzip=1.7.3-1 >"$out/lists"
cp "$out/lists" "$out/mirror"
: >"$out/calls"
: >"$out/folders"
KESTRIVAL_LINKS_DIR=$out/links "$checkout/scripts/windows-sdk" >/dev/null 2>"$out/linked.log" ||
    fail "through a link: status $? ($(cat "$out/linked.log"))"
mapfile -t folders <"$out/folders"
((${#folders[@]} == 4)) || fail "through a link: CMake configured ${#folders[@]} / 2 times ($(cat "$out/linked.log"))"
for ((i = 0; i + 1 < ${#folders[@]}; i += 2)); do
    [[ ${folders[i]} == "${folders[i + 1]}" ]] ||
        fail "through a link: CMake ran in ${folders[i]}, whose real path is ${folders[i + 1]}"
done

finish "windows-sdk"
