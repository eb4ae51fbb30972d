#!/usr/bin/env bash
# make install and make uninstall from the build at $1, as a packager stages them (DESTDIR) and as
# a user installs into a prefix of their own (PREFIX, from the environment), with a package made
# between the two: every file installed where asked, and after the uninstall no file and no
# folder the install made, while a file and an empty folder that were there before stay.
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/../support/session_lib.sh"
project=$(realpath "$here/../..")

# The build's record of a real install, which these write over, is put back at the end.
records=(installed_files.txt installed_folders.txt)
mkdir "$work/records"
for record in "${records[@]}"; do
    [[ ! -e $build/$record ]] || cp -p "$build/$record" "$work/records/"
done
restore() {
    for record in "${records[@]}"; do
        rm -f "$build/$record"
        [[ ! -e $work/records/$record ]] || cp -p "$work/records/$record" "$build/"
    done
}
trap 'restore; finish' EXIT

# Of the make that runs this test, if any: its jobs are not this make's.
unset MAKEFLAGS MAKELEVEL MFLAGS
make_in_project() { make -C "$project" BUILD="$build" "$@" >>"$work/make.log" 2>&1 ||
    { cat "$work/make.log" >&2; fail "make $*"; }; }

# What is there before, and must be there after: nothing in the stage; in the prefix, another
# program's desktop entry and an empty folder of the manual.
tree=$work/tree
before_stage() { mkdir -p "$tree/stage"; }
before_prefix() {
    mkdir -p "$tree/prefix/share/applications" "$tree/prefix/share/man/man1"
    touch "$tree/prefix/share/applications/other.desktop"
}

installs=(
    # case                                   set-up          where the files go   make's arguments
    "a staged install, DESTDIR on the command line" before_stage "$tree/stage/usr" "DESTDIR=$tree/stage PREFIX=/usr"
    "an install into PREFIX from the environment" before_prefix "$tree/prefix" "env:PREFIX=$tree/prefix"
)
for ((row = 0; row < ${#installs[@]}; row += 4)); do
    what=${installs[row]} setup=${installs[row + 1]} root=${installs[row + 2]}
    read -ra arguments <<<"${installs[row + 3]}"
    environment=()
    if [[ ${arguments[0]} == env:* ]]; then
        environment=("${arguments[0]#env:}")
        arguments=()
    fi
    rm -rf "$tree" && mkdir "$tree"
    "$setup"
    find "$tree" -mindepth 1 | sort >"$work/before"

    [[ ${#environment[@]} -eq 0 ]] || export "${environment[@]}"
    make_in_project install "${arguments[@]}"
    for file in bin/stop-sign share/man/man1/stop-sign.1.gz share/doc/stop-sign/copyright \
        share/icons/hicolor/48x48/apps/io.github.stopsign.StopSign.png \
        share/applications/io.github.stopsign.StopSign.desktop; do
        [[ -f $root/$file ]] || fail "$what: no $root/$file"
    done
    # A package made in between, whose cpack installs too, changes nothing of what is removed.
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >>"$work/make.log" 2>&1 ||
        { cat "$work/make.log" >&2; fail "cpack"; }
    make_in_project uninstall "${arguments[@]}"
    for variable in "${environment[@]}"; do unset "${variable%%=*}"; done

    left=$(find "$tree" -mindepth 1 | sort | comm -13 "$work/before" -)
    check "$what: nothing left of it after make uninstall" "$left" ""
    gone=$(find "$tree" -mindepth 1 | sort | comm -23 "$work/before" -)
    check "$what: what was there before is still there" "$gone" ""
done
