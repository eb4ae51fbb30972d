#!/usr/bin/env bash
# Another X client unmaps or destroys the window of a message: the message counts as dismissed,
# the press goes on to its next message, the form takes input again, and closing it ends the
# program. A message minimised with the form is only out of sight, and is there again with it.
# Under openbox, or with no window manager when $2 is none.
set -euo pipefail
program=$(realpath "$1")
window_manager=${2:-openbox}
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"

# What no X tool here does: XDestroyWindow from a client of its own.
destroy_window() { # window id
    python3 - "$1" <<'PYTHON'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")
x.XDestroyWindow(ctypes.c_void_p(display), ctypes.c_ulong(int(sys.argv[1])))
x.XCloseDisplay(ctypes.c_void_p(display))
PYTHON
}
gone_by() { # way, window id
    case $1 in
    unmap) xdotool windowunmap "$2" ;;
    destroy) destroy_window "$2" ;;
    esac
}

side4=$(cat <<'PICTURE'
   ****   
  *    *  
 *      * 
*        *
*        *
*  STOP  *
*        *
 *      * 
  *    *  
   ****   
PICTURE
)

title=stop-sign
start "$program"
press_with 4
declare -A done_by=([unmap]=unmapped [destroy]=destroyed)
for way in unmap destroy; do
    press_with abc
    first=$(window_of "^$title\$") || fail "no message"
    gone_by "$way" "$first"
    check "the message's window ${done_by[$way]} by another program: the reminder follows" \
        "$(message Return)" "Remember: The smallest side must be 3"
    press_with 5
    check "after a message ${done_by[$way]}, the form takes input again" "$(wc -l <<<"$(picture)")" 13
    press_with 4
done

# Both messages' windows gone, one after the other.
press_with abc
first=$(window_of "^$title\$") || fail "no message"
gone_by unmap "$first"
second=$(window_of "^$title\$") || fail "no reminder"
gone_by destroy "$second"
# Nothing tells when the program has counted the message as dismissed: the picture is read
# until the form answers.
shows_side4() { [[ $(picture) == "$side4" ]]; }
wait_for 5 shows_side4 || fail "with the reminder's window gone too, the form takes no input"
pass "with the reminder's window gone too, the form takes input again"

if [[ $window_manager != none ]]; then
    # The window manager says a window is minimised just after it has hidden it; the program
    # waits half a second for that. Nothing tells when it has, hence a fixed wait.
    press_with abc
    first=$(window_of "^$title\$") || fail "no message"
    xdotool windowminimize --sync "$form"
    sleep 1
    xdotool windowactivate --sync "$form"
    check "a message minimised with the form is there again with it" "$(message Return)" \
        "Incorrect value"
    # Last: openbox gives the form no focus after it, even from a click.
    second=$(window_of "^$title\$") || fail "no reminder"
    xdotool windowminimize --sync "$second"
    sleep 1
    xdotool windowactivate --sync "$second"
    check "a message minimised alone is there again once activated" "$(message Return)" \
        "Remember: The smallest side must be 3"
fi

if [[ $window_manager == none ]]; then
    # A window manager to close the form as its close button does.
    openbox >>"$work/openbox.log" 2>&1 &
    pids+=($!)
    form_managed() { wmctrl -l | grep -q ' STOP Sign$'; }
    wait_for 10 form_managed || fail "no window manager to close the form"
fi
close_form
echo "e2e with the message's window gone: all checks passed"
