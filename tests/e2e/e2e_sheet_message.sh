#!/usr/bin/env bash
# The messages under style sheets that ask for any size: each opens on the screen, no larger
# than it, the program's memory within tens of megabytes, is read by a screen reader, and closes
# with Escape, Enter and a click on its button. A window as large as a sheet asks for takes
# gigabytes to draw.
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
screen_size=1024x768
source "$here/../support/x11_session.sh"
source "$here/../support/a11y_session.sh"
accessibility_on
screen_width=${screen_size%x*} screen_height=${screen_size#*x}
# What the program may have resident with a message up, in KiB: it starts at about 30 MB
# (sanitizer build 80).
most_resident=$((200 * 1024))

resident() { awk '/^VmRSS:/ {print $2}' "/proc/$app/status"; }

# The message now up: wholly on the screen, frame and all, with its button inside the window.
bounded() { # what the message is, for the report
    local dialog frame x y width height
    dialog=$(window_of "^$title\$") || fail "$1: no message"
    frame=$(frame_of "$dialog")
    read -r x y width height < <(geometry_of "$frame")
    ((x >= 0 && y >= 0 && x + width <= screen_width && y + height <= screen_height)) ||
        fail "$1: the frame ${width}x${height} at $x,$y is not within the screen $screen_size"
    pass "$1: the frame ${width}x${height} at $x,$y is within the screen"
    local kib
    kib=$(resident)
    ((kib <= most_resident)) || fail "$1: the program has $((kib / 1024)) MB resident"
    pass "$1: the program has $((kib / 1024)) MB resident"
    shown=$dialog
}

title=stop-sign
for sheet in '* { padding: 30000px; }' '* { font-size: 2000px; }' \
    'QDialog, QLabel { min-width: 100000px; min-height: 100000px; }'; do
    printf '%s\n' "$sheet" >"$work/sheet.qss"
    cat >"$work/with-sheet" <<SCRIPT
#!/bin/sh
exec "$program" -stylesheet "$work/sheet.qss"
SCRIPT
    chmod +x "$work/with-sheet"
    start "$work/with-sheet"
    press_with q
    bounded "$sheet: the first message"
    focus_window "$shown"
    xdotool key Escape
    closed "$shown"
    pass "$sheet: the first message closes with Escape"
    bounded "$sheet: the reminder"
    focus_window "$shown"
    xdotool key Return
    closed "$shown"
    pass "$sheet: the reminder closes with Enter"
    # The button is wherever the sheet's padding puts it, within the window: a click in its
    # middle, as the program's own accessibility tells it, is a click on it.
    press_with 2
    bounded "$sheet: a message to click"
    # The button is wherever the sheet puts it within the window: a click on the middle of it,
    # as the program tells a screen reader, is a click on it.
    spoken=$(probe message) || fail "$sheet: the message is not on the accessibility bus"
    check "$sheet: a screen reader hears the message on its button" "$(head -1 <<<"$spoken")" \
        "push button: OK (labelled by Remember: The smallest side must be 3)"
    xdotool mousemove $(tail -1 <<<"$spoken") click 1
    closed "$shown"
    pass "$sheet: the message closes with a click on its button"
    wmctrl -c "STOP Sign"
    ended_cleanly
done
echo "e2e under style sheets: all checks passed"
