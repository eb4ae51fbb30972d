#!/usr/bin/env bash
# The real program where no window can be shown: no display, a display with no server behind it,
# a platform that does not exist, a server that dies under the window. Each ends with exit status 1 and one line on standard error
# that says what is missing: no abort, no core file, nothing else printed.
set -euo pipefail
program=$(realpath "$1")
name=$(basename "$program")
source "$(dirname "$(realpath "$0")")/../support/session_lib.sh"

# A display number no X server answers on, nor comes to while the cases run: well above those
# that the X servers of tests running alongside take, the lowest free.
display=500
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
mkdir -m 0700 "$work/runtime"

# Runs the program in a clean environment with the settings given, in a folder of its own where
# a core file would land. The sanitizers' settings, in their build, stay; the leak checker's
# count of the suppressed leaks, which is not the program's to print, is left out.
run_case() { # case name, environment settings...
    local case=$1 kept=() variable
    shift
    for variable in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        [[ -z ${!variable:-} ]] || kept+=("$variable=${!variable}")
    done
    [[ -z ${LSAN_OPTIONS:-} ]] || kept+=("LSAN_OPTIONS=$LSAN_OPTIONS:print_suppressions=0")
    mkdir "$work/$case"
    cd "$work/$case" && ulimit -c unlimited &&
        exec env -i PATH="$PATH" HOME="$work" "${kept[@]}" "$@" "$program" >stdout 2>stderr
}

# The program's end: status 1 and one line, matched as a shell pattern.
verdict() { # case name, expected line, exit status
    local case=$1 expected=$2 status=$3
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

run() { # case name, expected line, environment settings...
    local case=$1 expected=$2 status=0
    shift 2
    (run_case "$case" "$@") || status=$?
    verdict "$case" "$expected" "$status"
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

# The X server goes away once the window is up: Qt says so, and the program ends.
window_shown() { timeout 1 xdotool search --onlyvisible --name '^STOP Sign$' >/dev/null 2>&1; }
x_server 640x480
server=${pids[-1]}
(run_case "server-dies" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work/runtime") &
app=$!
pids+=("$app")
wait_for 30 window_shown || fail "server-dies: no window; it printed: $(cat "$work/server-dies/stderr")"
kill "$server"
status=0
wait "$app" || status=$?
verdict "server-dies" "The X11 connection broke (error 1). Did the X11 server die?" "$status"
