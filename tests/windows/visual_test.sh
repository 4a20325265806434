#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program's look, to the pixel: installs the setup program
# silently into a fresh Wine prefix under an Xvfb of the test's own, with
# the Wine of Debian 12 or 13 and only Wine's own fonts, then shows the installed
# kestrival.exe in both looks (the "Elegant" skin, and the standard look
# with the skin folder taken away), at start and after a calculation typed
# in with xdotool, and compares each shot of the window with its reference
# in tests/windows/reference; then starts it as users do, from its
# Start-menu shortcut and from a folder on another drive, and holds the
# window to the same reference. A shot that differs fails, and the shot and a
# diff image (differing pixels in red) stay in OUTPUT_DIR.
#
# To remake the references after a change that was looked at and judged
# right: KESTRIVAL_VISUAL_UPDATE=1 ctest --preset windows -R windows.visual,
# then look at every image, zoomed in, before committing it.
# Usage: visual_test.sh SETUP_EXE OUTPUT_DIR. Exits 77 (skipped) where a tool
# or the references of the installed Wine are missing, unless CI=true.
set -uo pipefail

setup=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
references=$here/reference
source "$here/../support/wine_session.sh"
output_folder "$2"
require_tools compare convert

# The references hold what one Wine draws; another draws text otherwise.
# reference/ holds Debian 12's Wine's, reference/wine-VERSION Debian 13's
# (and any other Wine's whose images were made and looked at).
wine_version=$(dpkg-query -W -f='${Version}' wine 2>/dev/null)
if [[ $wine_version != 8.0~repack-4 ]]; then
    references=$here/reference/wine-$wine_version
    [[ -d $references || ${KESTRIVAL_VISUAL_UPDATE:-} == 1 ]] ||
        lacking "no reference images for Wine '$wine_version' (there are for Debian 12's and Debian 13's)"
    mkdir -p "$references"
fi

# A pixel differs when a channel is off by more than 10 %; a shot fails
# when more than this many pixels do (fewer than the 13 of a text cursor).
tolerance=4

export FONTCONFIG_FILE=$here/fonts.conf
export XDG_CACHE_HOME=$out/cache
wine_session "$out"
install_silently "$setup"

shoot() { import -window "$window" "$1" 2>/dev/null; }

# How many pixels of two images of one size differ; "size" where the sizes
# differ.
differing() {
    if [[ "$(identify -format '%wx%h' "$1")" != "$(identify -format '%wx%h' "$2")" ]]; then
        echo size
        return
    fi
    compare -metric AE -fuzz 10% -highlight-color red "$1" "$2" "$3" 2>&1
}

# The text cursor blinks under Wine, whatever the settings say. A new
# reference is the shot that shows it, the darkest of two seconds' shots; a
# check passes as soon as a shot matches its reference, within ten seconds.
# Usage: check NAME [REFERENCE_NAME], where a shot taken otherwise is held
# to the reference of another (and makes none).
check() {
    local name=$1 shot=$out/$1.png reference=$references/${2:-$1}.png diff=$out/diff-$1.png count='' darkest=2 mean
    [[ $# -gt 1 && "${KESTRIVAL_VISUAL_UPDATE:-}" == 1 ]] && return
    if [[ "${KESTRIVAL_VISUAL_UPDATE:-}" == 1 ]]; then
        sleep 1
        for _ in $(seq 20); do
            shoot "$shot"
            mean=$(convert "$shot" -colorspace gray -format '%[fx:mean]' info:)
            if awk -v a="$mean" -v b="$darkest" 'BEGIN { exit !(a < b) }'; then
                darkest=$mean
                cp "$shot" "$reference"
            fi
            sleep 0.1
        done
        echo "wrote $reference; look at it before committing it"
        return
    fi
    [[ -f "$reference" ]] || { fail "no reference image $reference"; return; }
    for _ in $(seq 100); do
        shoot "$shot"
        count=$(differing "$reference" "$shot" "$diff")
        [[ "$count" =~ ^[0-9]+$ ]] && ((count <= tolerance)) && break
        sleep 0.1
    done
    if [[ "$count" == size ]]; then
        fail "$name: the window is $(identify -format '%wx%h' "$shot"), the reference $(identify -format '%wx%h' "$reference")"
    elif [[ ! "$count" =~ ^[0-9]+$ ]] || ((count > tolerance)); then
        fail "$name: $count pixels differ from the reference (see $shot and $diff)"
    else
        echo "$name: as judged ($count pixels differ)"
        rm -f "$diff"
    fi
}

for look in elegant standard; do
    echo "the $look look"
    [[ $look == standard ]] && mv "$installed/skins" "$installed/skins-away"
    # The pointer off the window, so that nothing shows as hot.
    xdotool mousemove 1000 740
    if start_installed kestrival.exe; then
        check "$look-start"
        calculate_example
        check "$look-calculated"
        stop_installed
    fi
    [[ $look == standard ]] && mv "$installed/skins-away" "$installed/skins"
done

# Started as users start it, the window is the same: from its Start-menu
# shortcut, in the working folder the shortcut names (the program's own, on
# C:), and from a folder of non-ASCII letters on another drive. (A shortcut
# into a non-ASCII folder would not start under Wine, which writes a
# shortcut's paths in the ANSI code page; a folder on the page does.)
# start.exe does not wait for what it starts: the window is closed by the
# program's name.
stop_by_name() {
    wine taskkill /im kestrival.exe >>"$out/wine.log" 2>&1
    wineserver -w
    window=
}
xdotool mousemove 1000 740
shortcut=$(find "$WINEPREFIX/drive_c" -iname 'Kestrival.lnk' | head -n 1)
[[ -n $shortcut ]] || fail "no Start-menu shortcut"
echo "from the Start-menu shortcut"
if [[ -n $shortcut ]] && start_window wine start /unix "$shortcut"; then
    check shortcut-start elegant-start
    stop_by_name
fi
echo "from a folder on another drive"
drive=$XDG_RUNTIME_DIR/drive-d
mkdir -p "$drive/Ω Тест"
ln -s "$drive" "$WINEPREFIX/dosdevices/d:"
if start_window wine start /d 'D:\Ω Тест' "$windows_folder\\kestrival.exe"; then
    check other-drive-start elegant-start
    stop_by_name
fi

finish "the Windows window looks as judged"
