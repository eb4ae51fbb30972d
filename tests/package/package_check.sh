#!/usr/bin/env bash
# Builds the Debian package from the build at $1, checks what it holds and what it depends on,
# unpacks it into a fresh folder and runs the end-to-end test on the program installed there,
# started as its desktop entry starts it.
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/../support/session_lib.sh"

# Twice, a second apart: the same build packs into the same bytes.
for run in 1 2; do
    ((run == 1)) || sleep 1.1
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package$run" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack"; }
done
deb=$(ls "$work"/package1/stop-sign_*.deb)
pass "cpack made $(basename "$deb")"
cmp "$deb" "$work/package2/$(basename "$deb")" ||
    fail "two packages of the same build differ: $(ls -l "$work"/package?/*.deb)"
pass "packed twice, it is the same bytes"

depends=$(dpkg-deb -f "$deb" Depends)
# libqt6gui6 carries the X11 platform plugin, qt6-wayland the Wayland one.
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-wayland fonts-liberation \
    fonts-terminus-otb; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "Depends lacks $needed: $depends"
done
pass "it depends on Qt 6's runtime, its X11 and Wayland platform plugins and the two faces"
check "it recommends Qt's translations" "$(dpkg-deb -f "$deb" Recommends)" qt6-translations-l10n

# apt-get resolves the dependencies as it would for apt-get install ./stop-sign_*.deb.
apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get"; }
grep -q -e '^Inst stop-sign ' -e 'stop-sign is already the newest version' "$work/apt.log" ||
    { cat "$work/apt.log" >&2; fail "apt-get plan"; }
pass "apt-get would install it"

# Debian's checks of a package, down to its pedantic notes: nothing but what only a real
# maintainer's address would mend.
allowed=(malformed-contact bogus-mail-host-in-debian-changelog)
lintian -I --pedantic --fail-on none "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }
complaints=$(grep -E '^[EWIPX]: ' "$work/lintian.log" |
    grep -v -F -f <(printf ': %s \n' "${allowed[@]}")) || true
[[ -z $complaints ]] || fail "lintian: $complaints"
pass "lintian -I --pedantic notes nothing but the maintainer's address"

root="$work/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
# The desktop knows the program by its metainfo's component id: the desktop entry, its icon and
# the window class it is matched to are named after it, as GNOME, KDE and Flathub expect.
metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$metainfo")
check "the metainfo's file name" "$(basename "$metainfo")" "$id.metainfo.xml"
check "the desktop entries installed" "$(ls "$share/applications")" "$id.desktop"
entry=$share/applications/$id.desktop
check "the metainfo's launchable" \
    "$(sed -n 's|^ *<launchable type="desktop-id">\(.*\)</launchable>$|\1|p' "$metainfo")" "$id.desktop"
check "the entry's icon" "$(sed -n 's/^Icon=//p' "$entry")" "$id"
check "the entry's window class" "$(sed -n 's/^StartupWMClass=//p' "$entry")" "$id"

for file in bin/stop-sign share/icons/hicolor/scalable/apps/$id.svg share/man/man1/stop-sign.1.gz \
    share/doc/stop-sign/copyright share/doc/stop-sign/changelog.Debian.gz; do
    [[ -f $root/usr/$file ]] || fail "missing /usr/$file"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] || fail "icon $png"
done
pass "it installs the program, its desktop entry, metainfo, manual page, licence, changelog and icons from 16 to 256 and SVG"

desktop-file-validate "$entry" || fail "desktop-file-validate"
pass "desktop-file-validate"
# Down to the pedantic notes, but two a newer AppStream or its readers settle: capitals in the
# id, as in GNOME's own (org.gnome.Calculator); and <developer>, AppStream 1.0's tag, which
# Debian 12's 0.16 does not know yet (its software centre reads <developer_name>).
appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
notes=$(grep -E '^[EWIP]: ' "$work/appstream.log" | grep -v -e ': cid-contains-uppercase-letter ' \
    -e ': unknown-tag developer$') || true
check "appstreamcli validate --pedantic: no note but the two allowed" "$notes" ""

# Started as the menu starts it: the entry's command, found on the PATH.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
program=$(PATH="$root/usr/bin:$PATH" command -v "$exec_line")
[[ $program == "$root/usr/bin/stop-sign" ]] || fail "the entry starts $program"
bash "$here/../e2e/e2e_window.sh" "$program"
