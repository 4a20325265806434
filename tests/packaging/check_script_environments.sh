#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's two commands where a newcomer's machine differs from the
# developers': each class of difference in the environment, the checkout's
# place and its owner, in copies of the checkout's tracked files.
#  - HOME unset: the scripts take the home folder from the password database.
#  - a home folder (so the links' and the cache's folders) that cannot be
#    written: one sentence naming the variable that chooses another.
#  - a checkout moved or renamed after a build, each of plain and "#" to
#    plain and "#": the stale build folder is made anew.
#  - two builds of one preset at once: the second waits, and both succeed.
#  - a checkout whose path is over 1,024 bytes: the compressed documents
#    build (gzip takes no such name).
#  - a read-only checkout, built or not: one sentence saying so.
#  - scripts/run through sudo: it installs as root and builds as the user;
#    a build/ that another user owns: one sentence saying what to do.
#  - --help, and a wrong argument (status 2), for scripts/run,
#    scripts/test, scripts/build-deb and scripts/check-debian, before anything
#    is installed or built.
#  - a user whom sudo refuses: the list of packages to ask root for.
#  - no display: the suggestion names only what the machine has, or says
#    how to install it.
# Usage: check_script_environments.sh SOURCE_DIR OUTPUT_DIR
set -uo pipefail
source_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdict.sh"
output_folder "$2"
export KESTRIVAL_LINKS_DIR=$out/links

source "$source_dir/scripts/lib/tracked_files.sh"
# Copies the checkout's tracked files to the folder COPY.
copy_checkout() { kestrival_copy_tracked "$source_dir" "$1"; }

# Writes the script scripts/probe into the checkout COPY: the scripts' way
# in, then one build of the tool through the app preset, as scripts/run
# builds.
add_probe() {
    cat >"$1/scripts/probe" <<'SH'
#!/usr/bin/env bash
set -euo pipefail
source "$(dirname "$0")/lib/checkout.sh"
case ${1:-} in
home) printf '%s\n' "$HOME" ;;
build) kestrival_build app --target kestrival-calc >/dev/null ;;
esac
SH
    chmod +x "$1/scripts/probe"
}

# Says whether the message in the file FILE is one line that starts with
# "error:" and holds the text TEXT.
one_error() {
    [[ $(wc -l <"$1") -eq 1 ]] && grep -q "^error: .*$2" "$1"
}

probe=$out/probe
copy_checkout "$probe" || fail_now "could not copy the checkout"
add_probe "$probe"

# HOME unset: the password database's home folder, in a checkout reached
# directly and in one reached through a link (the links' folder is HOME's).
expected=$(getent passwd "$(id -u)" | cut -d: -f6)
home=$(env -u HOME "$probe/scripts/probe" home 2>"$out/home.err") || fail "HOME unset: $(cat "$out/home.err")"
[[ $home == "$expected" ]] || fail "HOME unset: HOME became '$home', not '$expected'"

# An unwritable home: the links' folder, and the Windows libraries' cache.
mkdir -p "$out/linked#home"
cp -a "$probe/scripts" "$out/linked#home/"
printf 'a file' >"$out/not-a-folder"
env -u KESTRIVAL_LINKS_DIR -u XDG_CACHE_HOME HOME="$out/not-a-folder/home" "$out/linked#home/scripts/probe" home \
    >/dev/null 2>"$out/links.err" && fail "an unwritable home: the run went on"
one_error "$out/links.err" KESTRIVAL_LINKS_DIR || fail "an unwritable home, the links: it said $(cat "$out/links.err")"
env -u KESTRIVAL_CACHE_DIR -u XDG_CACHE_HOME HOME="$out/not-a-folder/home" "$probe/scripts/windows-sdk" \
    >/dev/null 2>"$out/cache.err" && fail "an unwritable home: the Windows libraries' run went on"
one_error "$out/cache.err" KESTRIVAL_CACHE_DIR || fail "an unwritable home, the cache: it said $(cat "$out/cache.err")"

# Moved or renamed after a build, with two builds of the first place at once.
n=0
for from in plain '#'; do
    for to in plain '#'; do
        n=$((n + 1))
        first="$out/moved/$n/$from-before/kestrival" second="$out/moved/$n/$to-after/kestrival"
        copy_checkout "$first" && add_probe "$first" || fail_now "could not copy the checkout"
        "$first/scripts/probe" build 2>"$out/first.err" &
        other=$!
        "$first/scripts/probe" build 2>"$out/second.err" || fail "[$from] a build at once with another failed: $(tail -n 5 "$out/second.err")"
        wait "$other" || fail "[$from] a build at once with another failed: $(tail -n 5 "$out/first.err")"
        grep -hq 'waiting for another build' "$out/first.err" "$out/second.err" ||
            fail "[$from] of two builds at once, neither waited"
        mkdir -p "$(dirname "$second")"
        mv "$first" "$second"
        "$second/scripts/probe" build 2>"$out/moved.err" ||
            fail "[$from to $to] the moved checkout did not build: $(tail -n 5 "$out/moved.err")"
        grep -q 'building it anew' "$out/moved.err" || fail "[$from to $to] it said $(cat "$out/moved.err")"
        [[ $("$second/build/app/cli/kestrival-calc" -- 0 1000 | head -n 1) == "17 Голиафов" ]] ||
            fail "[$from to $to] the tool built there does not count"
        rm -rf "$out/moved/$n"
    done
done

# A path over 1,024 bytes: the documents compressed for the package.
# CMake warns from 1,000 bytes on (object files), so the checkout's path is
# exactly that long.
long=$out/long
while ((${#long} < 1000 - 10)); do long+=/a-folder-of-forty-letters-in-all-really; done
long=${long:0:1000 - 10}/kestrival
copy_checkout "$long" || fail_now "could not copy the checkout"
if cmake -S "$long" -B "$long/build" -G Ninja -DBUILD_TESTING=OFF >"$out/long.log" 2>&1 &&
    cmake --build "$long/build" --target kestrival_doc kestrival_man_pages >>"$out/long.log" 2>&1; then
    [[ $(gzip -dc <"$long/build/packaging/doc/CHANGELOG.md.gz") == "$(cat "$source_dir/CHANGELOG.md")" ]] ||
        fail "a path of ${#long} bytes: the changelog came out otherwise"
else
    fail "a path of ${#long} bytes: the documents did not build: $(grep -m 3 -A 3 'rror\|FAILED' "$out/long.log")"
fi
rm -rf "$out/long"

# A read-only checkout, built or not: a read-only mount where this runs as
# root (root writes through any mode), modes otherwise.
for state in fresh built; do
    writable=$out/writable-$state readonly=$out/readonly-$state
    copy_checkout "$writable" && add_probe "$writable" || fail_now "could not copy the checkout"
    [[ $state == fresh ]] || mkdir -p "$writable/build/app"
    if ((EUID == 0)); then
        mkdir -p "$readonly"
        mount --bind -o ro "$writable" "$readonly" 2>/dev/null || lacking "a read-only mount (mount --bind -o ro)"
    else
        chmod -R a-w "$writable"
        readonly=$writable
    fi
    "$readonly/scripts/probe" build >/dev/null 2>"$out/readonly.err" && fail "[$state] a read-only checkout built"
    one_error "$out/readonly.err" "is read-only" || fail "[$state] a read-only checkout: it said $(cat "$out/readonly.err")"
    if ((EUID == 0)); then umount "$readonly"; else chmod -R u+w "$writable"; fi
done

# --help and a wrong argument.
for script in run test build-deb check-debian; do
    "$probe/scripts/$script" --help >"$out/help.out" 2>&1 || fail "$script --help: status $?"
    grep -q "^usage: scripts/$script" "$out/help.out" || fail "$script --help printed $(cat "$out/help.out")"
    "$probe/scripts/$script" --window >"$out/wrong.out" 2>"$out/wrong.err"
    status=$?
    ((status == 2)) || fail "$script with a wrong argument: status $status"
    [[ ! -s $out/wrong.out ]] && grep -q '^error: unknown argument "--window"' "$out/wrong.err" &&
        grep -q "^usage: scripts/$script" "$out/wrong.err" || fail "$script with a wrong argument: $(cat "$out/wrong.err")"
done
[[ ! -e $probe/build ]] || fail "--help or a wrong argument built something"

# What runs as another user (nobody) lies in a folder that user can reach.
if ((EUID == 0)); then
    shared=$(mktemp -d /tmp/kestrival-environments.XXXXXX) || fail_now "no folder in /tmp"
    trap 'rm -rf "$shared"' EXIT
    chmod 755 "$shared"
    cp -a "$probe/scripts" "$shared/"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
    shared=$probe
    as_user=()
fi

# A user whom sudo refuses: every package is missing, and sudo says no.
mkdir -p "$shared/refusing"
printf '#!/bin/sh\necho "$(id -un) is not in the sudoers file." >&2\nexit 1\n' >"$shared/refusing/sudo"
printf '#!/bin/sh\nexit 1\n' >"$shared/refusing/dpkg-query"
chmod +x "$shared/refusing/"*
"${as_user[@]}" env PATH="$shared/refusing:$PATH" "$shared/scripts/setup" >"$out/refused.out" 2>"$out/refused.err" &&
    fail "sudo refused: setup succeeded"
grep -q '^Ask root to install them with: apt-get install cmake ninja-build' "$out/refused.err" &&
    ! grep -q 'Installing' "$out/refused.out" || fail "sudo refused: it said $(cat "$out/refused.out" "$out/refused.err")"

# Through sudo, then as the user; a build/ that root made. Needs root to be
# another user.
if ((EUID == 0)); then
    user=$shared/through-sudo
    copy_checkout "$user" || fail_now "could not copy the checkout"
    chown -R nobody:nogroup "$user"
    env -u DISPLAY -u WAYLAND_DISPLAY SUDO_USER=nobody SUDO_UID="$(id -u nobody)" SUDO_GID="$(id -g nobody)" \
        "$user/scripts/run" >"$out/sudo.out" 2>"$out/sudo.err"
    grep -q 'Kestrival is built' "$out/sudo.err" || fail "through sudo: $(tail -n 10 "$out/sudo.err")"
    [[ -z $(find "$user/build" ! -user nobody -print -quit) ]] || fail "through sudo: root owns files in build/"

    # No display, on a machine without Xvfb: the suggestion says how to get
    # it.
    mkdir -p "$shared/no-xvfb"
    for tool in /usr/bin/* /bin/*; do
        [[ $(basename "$tool") == Xvfb ]] || ln -sf "$tool" "$shared/no-xvfb/" 2>/dev/null
    done
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$shared/no-xvfb" setpriv --reuid=nobody --regid=nogroup --clear-groups \
        "$user/scripts/run" >/dev/null 2>"$out/no-xvfb.err"
    grep -q 'apt-get install xvfb' "$out/no-xvfb.err" || fail "no display, no Xvfb: it said $(cat "$out/no-xvfb.err")"

    mkdir -p "$shared/owned/build"
    cp -a "$probe/scripts" "$shared/owned/"
    chown nobody:nogroup "$shared/owned"
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$shared/owned/scripts/probe" build >/dev/null 2>"$out/owned.err" &&
        fail "a build/ that root owns: the run went on"
    one_error "$out/owned.err" "sudo rm -rf build" || fail "a build/ that root owns: it said $(cat "$out/owned.err")"
else
    echo "not root: the runs through sudo are left out"
fi

finish "the scripts in every environment"
