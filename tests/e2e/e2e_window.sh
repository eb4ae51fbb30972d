#!/usr/bin/env bash
# Uses the real program as a person would, on a real X server with a window manager: types
# into the text box, clicks the button, answers each message with Enter or Escape, and reads
# back the picture through select-all and copy.
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/../support/x11_session.sh"
# The class a dock matches the window to its desktop entry by.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$here/../../data/io.github.stopsign.StopSign.desktop")

# The message now up, as the window manager shows it: the form's own dialog, asking for neither
# a minimise nor a maximise button, its whole frame in the middle of the screen within a pixel.
framed_message() { # what the message is, for the report
    local dialog frame x y width height flags functions decorations
    dialog=$(window_of "^$title\$") || fail "no message"
    check "$1 belongs to the form" "$(xprop -id "$dialog" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')" \
        "$(printf '0x%x' "$form")"
    read -r flags functions decorations _ < <(xprop -id "$dialog" _MOTIF_WM_HINTS |
        sed 's/.*= //; s/,//g')
    ((flags & 3 && !(functions & 0x19) && !(decorations & 0x61))) ||
        fail "$1 asks for more than move, resize and close: _MOTIF_WM_HINTS $flags $functions $decorations"
    pass "$1 asks for no minimise or maximise button"
    frame=$(frame_of "$dialog")
    local size=${screen_size:-1600x1200}
    local screen_width=${size%x*} screen_height=${size#*x}
    # The program centres the frame once the window manager has drawn it.
    wait_for 3 centred "$frame" ||
        fail "$1: the frame ${width}x${height} at $x,$y is not in the middle of the screen"
    pass "$1: the frame ${width}x${height} at $x,$y is in the middle of the screen"
}
centred() { # whether frame $1 is in the middle of the screen within a pixel; sets its geometry
    read -r x y width height < <(geometry_of "$1")
    local dx=$((2 * x + width - screen_width)) dy=$((2 * y + height - screen_height))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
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
check "the window's class is the desktop entry's" "$(xprop -id "$form" WM_CLASS)" \
    "WM_CLASS(STRING) = \"$(basename "$program")\", \"$wm_class\""
# The program carries the sizes a window manager draws a window's icon at; the theme has the
# larger ones.
check "the window carries the program's icon in its small sizes" \
    "$(xprop -id "$form" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -V | tr '\n' ' ')" \
    "Icon (16 x 16) Icon (22 x 22) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) "
check "the box below starts empty" "$(picture)" "$nothing"
press_with 4
check "a press draws side 4" "$(picture)" "$side4"

press_with 2
check "a side below 3 is answered with one reminder" "$(message Return)" \
    "Remember: The smallest side must be 3"
check "the picture stays after a rejected press" "$(picture)" "$side4"

press_with "abc"
framed_message "bad text: the first message"
check "bad text: first message, closed with Enter" "$(message Return)" "Incorrect value"
framed_message "bad text: the reminder"
check "bad text: then the reminder, closed with Escape" "$(message Escape)" \
    "Remember: The smallest side must be 3"
check "the picture stays after bad text" "$(picture)" "$side4"

press_with 10
rows=$(picture)
check "side 10 draws 28 rows" "$(wc -l <<<"$rows")" 28
check "row 14 (from 0) of side 10 holds the word" "$(sed -n 15p <<<"$rows")" "*           STOP           *"

# From the keyboard: Enter presses the button only while it has the focus.
rows_shown() { wc -l <<<"$(picture)"; }
click_on "$edit"
xdotool key ctrl+a BackSpace type 4
xdotool key Return KP_Enter
check "Enter and keypad Enter in the text box draw nothing" "$(rows_shown)" 28
# picture leaves the focus in the box below.
xdotool key Return KP_Enter
check "Enter and keypad Enter in the box below draw nothing" "$(rows_shown)" 28
xdotool key Tab Return
check "Tab to the button and Enter draws side 4" "$(picture)" "$side4"
click_on "$edit"
xdotool key ctrl+a BackSpace type 5
xdotool key shift+Tab KP_Enter
check "back to the button and keypad Enter draws side 5" "$(rows_shown)" 13

close_form

# A copy under another name captions its messages with that name, cut at the first dot.
cp "$program" "$work/StopSign.test.bin"
title=Stopsign
start "$work/StopSign.test.bin"
check "a renamed copy's class is still the desktop entry's" "$(xprop -id "$form" WM_CLASS)" \
    "WM_CLASS(STRING) = \"StopSign.test.bin\", \"$wm_class\""
press_with 0
check "a renamed copy's title" "$(message Return)" "Remember: The smallest side must be 3"
wmctrl -c "STOP Sign"
wait "$app"

echo "e2e: all checks passed"
