#!/usr/bin/env bash
# What a screen reader reads of the real program over the accessibility bus: the controls and
# their roles, then the picture box a piece at a time after a draw, as the caret and selection
# move by keyboard.
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/../support/x11_session.sh"
source "$here/../support/a11y_session.sh"
accessibility_on

start "$program"
wait_for 10 on_the_bus io.github.stopsign.StopSign || true
check "the window and its controls, each in its role" "$(probe controls)" "$(cat <<'CONTROLS'
frame: STOP Sign
label: How many points must have one side of the octagon ? [read-only]
text: STOP sign [read-only, multi-line]
push button: Draw the STOP sign
text: How many points must have one side of the octagon ? (labelled by How many points must have one side of the octagon ?)
notification: 
  label: 
CONTROLS
)"
check "the picture box starts empty" "$(probe count)" 0

press_with 4
# Side 4: ten rows of ten characters and the nine newlines between them.
wait_for 5 probe_says 109 count || true
check "after a draw of side 4, the box's character count" "$(probe count)" 109
check "the middle row, by its range" "$(probe text 55 65)" "*  STOP  *"
check "a range across rows" "$(probe text 53 62)" "*\\n*  STOP"
check "the line at an offset in the middle row, with its newline" "$(probe line 60)" \
    "55 66 *  STOP  *\\n"
check "the line at the end is the last row" "$(probe line 109)" "99 109    ****   "
check "the notice of the draw, its text what was drawn" "$(probe controls | tail -2)" \
    "notification: 
  label: 10 rows drawn"

click_on "$memo"
xdotool key ctrl+End
wait_for 5 probe_says 109 caret || true
check "the caret after Ctrl+End is at the end" "$(probe caret)" 109
check "nothing is selected after Ctrl+End" "$(probe selection)" "0 0 0"
xdotool key ctrl+a
wait_for 5 probe_says "1 0 109" selection || true
check "Ctrl+A selects the whole text: one selection, from the start to the end" \
    "$(probe selection)" "1 0 109"

close_form
echo "e2e_atspi: all checks passed"
