#!/usr/bin/env bash
# The program as a blind user meets it, under a window manager, by keyboard alone: Tab from
# control to control, a draw read row by row and in Orca's flat review, and the messages of bad
# text and of a side too large, each spoken once in its dialog. Each step checks what a person
# hears (orca_session.sh).
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../support/orca_session.sh"

opening
xdotool key Tab
hear "Tab: the text box, named by its prompt" \
    "How many points must have one side of the octagon ? text."
xdotool key Tab
hear "Tab: the picture box, empty, is read-only text named by what it shows" "STOP sign read only text."
xdotool key Tab
hear "Tab: the button" "Draw the STOP sign push button."

first_draw
xdotool key shift+Tab
hear "after a draw, Shift+Tab: the picture box reads the row at the caret" \
    "STOP sign read only text." "4 star characters"
xdotool key Down
hear "Down: the next row" "*    *"
xdotool key Down
hear "Down: the row after it" "*      *"
# Held as a person holds it: Orca takes the modifiers of the last key it saw, and reads Ctrl+End
# as End (the character at the caret) when Ctrl is up before it reaches the caret's move.
xdotool keydown ctrl key End
sleep 0.2
settle
xdotool keyup ctrl
hear "Ctrl+End: the last row" "4 star characters"

# Orca's review of the window, a line at a time from the top (the keypad's 7 up, its 9 down):
# the button, then the rows. Bars with nothing to scroll are not there to be read as "blank".
for _ in $(seq 15); do
    xdotool key KP_7
    sleep 0.05
done
settle
heard=$(log_size)
for _ in $(seq 14); do
    xdotool key KP_9
    sleep 0.2
done
hear "flat review, line by line down from the top line" "Draw the STOP sign" "4 star characters" \
    "*  STOP  *" "4 star characters"
grep -qx "blank" <<<"$said" && fail "flat review read a blank line: $(paste -sd'|' <<<"$said")"

xdotool key Tab Tab
hear "Tab, Tab: back in the text box" "How many points must have one side of the octagon ? text."
xdotool key ctrl+a
xdotool type abc
xdotool key shift+Tab
hear "Shift+Tab: the button" "Draw the STOP sign push button."
# The message is spoken once, as the label of the OK button that has the focus.
xdotool key space
hear "bad text: the first message, spoken in its dialog" "alert stop-sign." \
    "Incorrect value OK push button."
grep -q "Remember" <<<"$said" && fail "the second message was spoken with the first"
# Enter and Escape close a message as the key comes up, as Space does: Qt, which holds each key
# until the accessibility bus says whether Orca wants it, never frees a key whose window has gone
# meanwhile (Qt 6.4), which the sanitizer build would report.
xdotool key Return
hear "Enter on OK: the second message, in a dialog of its own" \
    "alert stop-sign." "Remember: The smallest side must be 3 OK push button."
grep -q "Incorrect value" <<<"$said" && fail "the first message was spoken again"
xdotool key Escape
hear "Escape on OK: back on the button" "Draw the STOP sign push button."

xdotool key Tab
hear "Tab: the text box" "How many points must have one side of the octagon ? text."
xdotool key ctrl+a
xdotool type 2001
xdotool key shift+Tab
hear "Shift+Tab: the button" "Draw the STOP sign push button."
xdotool key space
hear "a side too large: its one message" "alert stop-sign." \
    "Remember: The largest side must be 2000 OK push button."
xdotool key space
hear "Space on OK: back on the button" "Draw the STOP sign push button."

closing
echo "e2e_orca_keyboard: all checks passed"
