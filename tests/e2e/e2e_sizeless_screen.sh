#!/usr/bin/env bash
# The real program on an X server whose one output has no mode, as a failed change of mode
# leaves it: Qt reports a screen of 0 x 0, which says nothing of where windows fit. Under
# window manager $2 (openbox, or none) the window opens at its designed place, and each of the
# two messages that bad text brings is centred over it, wholly on the framebuffer. Screenshots
# of the messages go to folder $3 when given.
set -euo pipefail
program=$(realpath "$1")
window_manager=$2
shots=${3:-}
screen_size=1280x1024
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"

# xrandr turns the output off, then fails to make the screen 1 x 1 pixel (and 0 mm) to match:
# the output stays off, and the framebuffer as it was, to be seen in a screenshot.
output=$(xrandr --current | awk '$2 == "connected" {print $1; exit}')
[[ -n $output ]] || fail "Xvfb reports no connected output"
xrandr --output "$output" --off >"$work/xrandr.log" 2>&1 || true
check "no output is active" "$(xrandr --current --listactivemonitors | head -1)" "Monitors: 0"

designed=$(described Form1 Left Top)
title=stop-sign
# Qt's log of screens tells what it made of the server's outputs.
QT_LOGGING_RULES="qt.qpa.screen.debug=true" start "$program"
grep -q 'adding QXcbScreen(.*geometry=0x0+0+0' "$work/program.log" ||
    fail "Qt did not report a screen of 0 x 0: $(grep QXcbScreen "$work/program.log")"
pass "Qt reports a screen of 0 x 0"

frame=$(frame_of "$form")
# The window manager frames the window after it has been mapped; the program moves it then.
at_its_place() { # sets the frame's geometry
    read -r x y width height < <(geometry_of "$frame")
    [[ "$x $y" == "$designed" ]]
}
wait_for 5 at_its_place || true
check "the framed window ${width}x${height} keeps its designed place" "$x $y" "$designed"
read -r form_x form_y form_width form_height <<<"$x $y $width $height"

read -r screen_width screen_height <<<"${screen_size/x/ }"
# Within a pixel of the form's centre: an even and an odd size cannot both meet it exactly.
centred_over_form() { # frame: whether so; sets its geometry
    read -r x y width height < <(geometry_of "$1")
    local dx=$((2 * x + width - 2 * form_x - form_width))
    local dy=$((2 * y + height - 2 * form_y - form_height))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}

# Bad text brings two messages, one after the other, each where the form is.
press_with abc
shown=0
for expected in "Incorrect value" "Remember: The smallest side must be 3"; do
    dialog=$(window_of "^$title\$") || fail "no message \"$expected\""
    message_frame=$(frame_of "$dialog")
    # The program moves the frame once the window manager has drawn it.
    wait_for 5 centred_over_form "$message_frame" ||
        fail "\"$expected\": the frame ${width}x${height} at $x,$y is not centred over the" \
            "form's ${form_width}x${form_height} at $form_x,$form_y"
    pass "\"$expected\": the frame ${width}x${height} at $x,$y is centred over the form's"
    ((x >= 0 && y >= 0 && x + width <= screen_width && y + height <= screen_height)) ||
        fail "\"$expected\": the frame is not wholly on the $screen_size screen"
    pass "\"$expected\": the frame is wholly on the $screen_size screen"
    if [[ -n $shots ]]; then
        mkdir -p "$shots"
        import -window root "$shots/sizeless_screen_${window_manager}_$((++shown)).png"
    fi
    check "the message is \"$expected\"" "$(message Return)" "$expected"
done

if [[ $window_manager == none ]]; then
    # Nothing here can close the form as a close button does: it ends with the session.
    running "$app" || fail "the program ended: $(cat "$work/program.log")"
    pass "the program is still running"
else
    close_form
fi
