#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package that scripts/build-deb made: its fields and
# contents, and that the programs in it run.
# Usage: check_package.sh PACKAGE.deb VERSION
set -euo pipefail
deb=$1
version=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdict.sh"

[[ "$(dpkg-deb -f "$deb" Package)" == kestrival ]] || fail "package name"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "version: $(dpkg-deb -f "$deb" Version)"
[[ "$(dpkg-deb -f "$deb" Depends)" == *libqt6widgets6* ]] || fail "Depends lacks Qt: $(dpkg-deb -f "$deb" Depends)"
[[ "$(dpkg-deb -f "$deb" Depends)" == *libzip* ]] || fail "Depends lacks libzip"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
app=org.kestrival.Kestrival
for path in ./usr/bin/kestrival ./usr/bin/kestrival-calc \
    ./usr/share/kestrival/skins/Elegant/Options.dat \
    ./usr/share/applications/$app.desktop ./usr/share/metainfo/$app.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/$app.png ./usr/share/icons/hicolor/48x48/apps/$app.png \
    ./usr/share/icons/hicolor/64x64/apps/$app.png ./usr/share/icons/hicolor/128x128/apps/$app.png \
    ./usr/share/icons/hicolor/256x256/apps/$app.png ./usr/share/icons/hicolor/scalable/apps/$app.svg \
    ./usr/share/man/man1/kestrival.1.gz ./usr/share/man/man1/kestrival-calc.1.gz \
    ./usr/share/bash-completion/completions/kestrival-calc \
    ./usr/share/doc/kestrival/copyright ./usr/share/doc/kestrival/changelog.gz \
    ./usr/share/doc/kestrival/README.md.gz ./usr/share/doc/kestrival/CHANGELOG.md.gz \
    ./usr/share/doc/kestrival/skins.md.gz; do
    grep -qx -- "$path" <<<"$contents" || fail "missing $path"
done

[[ "$(dpkg-deb -f "$deb" Section)" == utils ]] || fail "section: $(dpkg-deb -f "$deb" Section)"
[[ "$(dpkg-deb -f "$deb" Recommends)" == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland"
[[ "$(dpkg-deb -f "$deb" Description | sed -n 2p)" == " Kestrival tells"* ]] || fail "the description's second line"

# A software centre's view of the metadata (scripts/check-debian runs
# lintian on this package, with the source and the .changes).
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
if command -v appstreamcli >/dev/null; then
    appstreamcli compose --no-net --result-root="$root/compose" --origin=kestrival "$root" >"$root/compose.log" 2>&1 \
        || { cat "$root/compose.log"; fail "appstreamcli compose"; }
    [[ -f "$root/compose/usr/share/swcatalog/icons/kestrival/64x64/$app.png" ]] || fail "compose found no 64x64 icon"
    appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >/dev/null \
        || fail "appstreamcli validate --pedantic"
fi
[[ "$("$root/usr/bin/kestrival-calc" --version)" == "kestrival-calc $version" ]] || fail "kestrival-calc --version"
[[ "$("$root/usr/bin/kestrival-calc" -- 0 1000 | head -n 1)" == "17 Голиафов" ]] || fail "kestrival-calc -- 0 1000"
# The program looks for its skin where the package puts it.
strings -el "$root/usr/bin/kestrival" | grep -qx '/usr/share/kestrival/skins' || fail "skin folder is not /usr/share/kestrival/skins"
# It starts and keeps running until it is told to stop.
status=0
XDG_RUNTIME_DIR=$root QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/kestrival" >/dev/null 2>&1 || status=$?
[[ $status -eq 124 ]] || fail "kestrival ended by itself with status $status"

finish "$deb"
