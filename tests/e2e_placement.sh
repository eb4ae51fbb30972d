#!/usr/bin/env bash
# Where the real program's window opens on a screen of $2 (WxH) at Qt's scale factor $3, under
# a window manager: at its designed place when the whole framed window fits the screen there,
# else moved just enough to fit, and to the top-left corner when it is larger than the screen.
set -euo pipefail
program=$(realpath "$1")
screen_size=$2
scale=$3
source "$(dirname "$(realpath "$0")")/x11_session.sh"
read -r screen_width screen_height <<<"${screen_size/x/ }"

# The designed place, and where the rule puts a frame of the given size on this screen.
designed=$(described Form1 Left Top)
read -r left top <<<"$designed"
left=$((left * scale)) top=$((top * scale))
expected() { # frame width, frame height
    local x=$left y=$top
    ((x + $1 <= screen_width)) || x=$((screen_width - $1))
    ((y + $2 <= screen_height)) || y=$((screen_height - $2))
    echo $((x < 0 ? 0 : x)) $((y < 0 ? 0 : y))
}
near() { # within a pixel: Qt places in its own pixels, which are two of the screen's at scale 2
    local d=$(($1 - $2))
    ((d >= -1 && d <= 1))
}

start "$program"
frame=$(frame_of "$form")
# The window manager frames the window after it has been mapped; the program moves it then.
placed() { # sets the frame's geometry and where it is expected
    read -r x y width height < <(geometry_of "$frame")
    read -r ex ey < <(expected "$width" "$height")
    near "$x" "$ex" && near "$y" "$ey"
}
wait_for 5 placed || true
echo "frame ${width}x${height} at $x,$y on a ${screen_size} screen at scale $scale"

if ((left + width <= screen_width && top + height <= screen_height)); then
    check "the framed window keeps its designed place" "$x $y" "$left $top"
elif ((width > screen_width || height > screen_height)); then
    check "a window larger than the screen opens at its top-left corner" "$x $y" "0 0"
else
    ((x >= 0 && y >= 0 && x + width <= screen_width && y + height <= screen_height)) ||
        fail "the framed window $x,$y ${width}x${height} is not wholly on the screen"
    pass "the whole framed window is on the screen"
    near "$x" "$ex" && near "$y" "$ey" ||
        fail "the window at $x,$y moved further than it takes to fit, to $ex,$ey"
    pass "it moved just enough to fit ($x,$y; the designed place is $left,$top)"
fi

close_form
