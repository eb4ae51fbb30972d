#!/usr/bin/env bash
# Builds the Debian package from the build at $1, checks what it holds and what it depends on,
# unpacks it into a fresh folder and runs the end-to-end test on the program installed there,
# started as its desktop entry starts it.
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/session_lib.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/package/stop-sign_*.deb)
pass "cpack made $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
# libqt6gui6 carries the X11 platform plugin, qt6-wayland the Wayland one.
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-wayland fonts-liberation \
    fonts-terminus-otb; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "Depends lacks $needed: $depends"
done
pass "it depends on Qt 6's runtime, its X11 and Wayland platform plugins and the two faces"

# apt-get resolves the dependencies as it would for apt-get install ./stop-sign_*.deb.
apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get"; }
grep -q -e '^Inst stop-sign ' -e 'stop-sign is already the newest version' "$work/apt.log" ||
    { cat "$work/apt.log" >&2; fail "apt-get plan"; }
pass "apt-get would install it"

# Debian's checks of a package: nothing but what only a real maintainer's address would mend.
allowed=(malformed-contact bogus-mail-host-in-debian-changelog)
lintian --fail-on none "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian"; }
complaints=$(grep -E '^[EW]: ' "$work/lintian.log" | grep -v -F -f <(printf ': %s \n' "${allowed[@]}")) ||
    true
[[ -z $complaints ]] || fail "lintian: $complaints"
pass "lintian finds no error or warning but the maintainer's address"

root="$work/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
for file in bin/stop-sign share/applications/stop-sign.desktop \
    share/icons/hicolor/scalable/apps/stop-sign.svg \
    share/metainfo/io.github.stopsign.StopSign.metainfo.xml share/man/man1/stop-sign.1.gz \
    share/doc/stop-sign/copyright share/doc/stop-sign/changelog.Debian.gz; do
    [[ -f $root/usr/$file ]] || fail "missing /usr/$file"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/stop-sign.png"
    [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] || fail "icon $png"
done
pass "it installs the program, its desktop entry, metainfo, manual page, licence, changelog and icons from 16 to 256 and SVG"

desktop-file-validate "$share/applications/stop-sign.desktop" || fail "desktop-file-validate"
pass "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/io.github.stopsign.StopSign.metainfo.xml" ||
    fail "appstreamcli validate"
pass "appstreamcli validate"

# Started as the menu starts it: the entry's command, found on the PATH.
exec_line=$(sed -n 's/^Exec=//p' "$share/applications/stop-sign.desktop")
program=$(PATH="$root/usr/bin:$PATH" command -v "$exec_line")
[[ $program == "$root/usr/bin/stop-sign" ]] || fail "the entry starts $program"
bash "$here/e2e_window.sh" "$program"
