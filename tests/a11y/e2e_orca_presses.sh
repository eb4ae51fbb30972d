#!/usr/bin/env bash
# Every way of pressing the button, as Orca tells it: three draws each by Space, Enter and a
# click, then five presses each of Space, Enter, a click and a click from another window, each
# answered by a message spoken exactly once, and never with word of a draw. Under openbox, or
# with no window manager ($2 none): the program starts under openbox, which then leaves, and the
# program activates its windows itself.
set -euo pipefail
program=$(realpath "$1")
setting=${2:?openbox or none}
source "$(dirname "$(realpath "$0")")/../support/orca_session.sh"

opening
# A draw before the presses: none of them may tell it again.
first_draw
other_window
if [[ $setting == openbox ]]; then
    presses "openbox"
else
    openbox --exit
    wm_is_gone() { ! wm_is_up; }
    wait_for 10 wm_is_gone || fail "openbox did not end"
    activate() { xdotool windowfocus --sync "$1"; }
    # The form is where its frame was: the button has moved.
    read -r X Y _ < <(geometry_of "$form")
    button=$(on_screen Button1 1)
    # Nothing gives the focus back to the form when the message closes, and X leaves it where the
    # pointer is, which Qt does not count: the focus is given to another window and back.
    refocus_form() {
        activate "$other"
        activate "$form"
    }
    refocus=refocus_form
    presses "no window manager"
    # Back with one, which closes the form as its close button does.
    openbox >>"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 10 wm_is_up || fail "openbox did not start again"
fi

closing
echo "e2e_orca_presses ($setting): all checks passed"
