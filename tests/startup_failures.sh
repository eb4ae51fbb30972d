#!/usr/bin/env bash
# The real program where no window can be shown: no display, a display with no server behind it,
# a platform that does not exist. Each ends with exit status 1 and one line on standard error
# that says what is missing: no abort, no core file, nothing else printed.
set -euo pipefail
program=$(realpath "$1")
name=$(basename "$program")
source "$(dirname "$(realpath "$0")")/session_lib.sh"

# A display number no X server answers on.
display=9
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
mkdir -m 0700 "$work/runtime"

# Runs the program in a clean environment with the settings given, in a folder of its own where
# a core file would land. The line is matched as a shell pattern.
run() { # case name, expected line, environment settings...
    local case=$1 expected=$2 status=0
    shift 2
    mkdir "$work/$case"
    (cd "$work/$case" && ulimit -c unlimited &&
        env -i PATH="$PATH" HOME="$work" "$@" "$program" >stdout 2>stderr) || status=$?
    [[ $status -eq 1 ]] || fail "$case: exit status $status, not 1; it printed: $(cat "$work/$case/stderr")"
    [[ ! -s $work/$case/stdout ]] || fail "$case: printed on standard output: $(cat "$work/$case/stdout")"
    [[ $(wc -l <"$work/$case/stderr") -eq 1 ]] ||
        fail "$case: not one line on standard error:"$'\n'"$(cat "$work/$case/stderr")"
    # shellcheck disable=SC2053
    [[ $(cat "$work/$case/stderr") == $expected ]] ||
        fail "$case: said \"$(cat "$work/$case/stderr")\", not \"$expected\""
    ! compgen -G "$work/$case/core*" >/dev/null || fail "$case: left a core file"
    pass "$case: status 1 and \"$(cat "$work/$case/stderr")\""
}

run "no-display" "$name: no display: DISPLAY is not set"
run "no-server" "$name: cannot connect to the display \":$display\"" DISPLAY=":$display"
# Where a compositor could be reached, the program tries Wayland too, and says so.
run "no-server-nor-compositor" \
    "$name: cannot connect to the display \":$display\"; cannot connect to the Wayland display \"wayland-0\"" \
    DISPLAY=":$display" XDG_RUNTIME_DIR="$work/runtime"

# A name Qt has no plugin for; the line lists those it has.
run "unknown-platform" "$name: no platform \"bogus\" is installed (QT_QPA_PLATFORM); there are *xcb*" \
    QT_QPA_PLATFORM=bogus
