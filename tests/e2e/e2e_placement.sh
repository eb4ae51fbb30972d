#!/usr/bin/env bash
# Where the real program's window opens on a screen of $2 (WxH) at Qt's scale factor $3, under
# a window manager: wholly on the screen, at its designed place when the whole framed window fits
# there, else moved just enough to fit, and made as wide or as high as the screen where it is
# wider or higher, at the top-left corner when it is larger both ways.
set -euo pipefail
program=$(realpath "$1")
screen_size=$2
scale=$3
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"
read -r screen_width screen_height <<<"${screen_size/x/ }"

# The designed place, and where the rule puts a frame of the given size on this screen.
designed=$(described Form1 Left Top)
read -r left top <<<"$designed"
left=$((left * scale)) top=$((top * scale))
expected() { # frame width, frame height: where the frame goes, and its size there
    local x=$left y=$top width=$(($1 < screen_width ? $1 : screen_width))
    local height=$(($2 < screen_height ? $2 : screen_height))
    ((x + width <= screen_width)) || x=$((screen_width - width))
    ((y + height <= screen_height)) || y=$((screen_height - height))
    echo $((x < 0 ? 0 : x)) $((y < 0 ? 0 : y)) "$width" "$height"
}
# Qt places and sizes in its own pixels, $scale of the screen's, and rounds the screen's size
# and the frame's borders to them: two places or sizes are the same within one of its pixels,
# and a frame on the screen may be over its edge by less than one.
over=$((scale - 1))
near() {
    local d=$(($1 - $2)) slack=$((scale > 1 ? scale - 1 : 1))
    ((d >= -slack && d <= slack))
}

start "$program"
frame=$(frame_of "$form")
# The frame at the window's designed size: the client area's, with the frame's borders.
designed_frame() {
    local client frame_width frame_height client_width client_height
    read -r _ _ frame_width frame_height < <(geometry_of "$frame")
    read -r _ _ client_width client_height < <(geometry_of "$form")
    client=$(client_size "$scale")
    echo $((${client%x*} + frame_width - client_width)) $((${client#*x} + frame_height - client_height))
}
# The window manager frames the window after it has been mapped; the program moves it then.
placed() { # sets the frame's geometry and where and how large it is expected
    read -r x y width height < <(geometry_of "$frame")
    read -r ex ey ewidth eheight < <(expected $(designed_frame))
    near "$x" "$ex" && near "$y" "$ey" && near "$width" "$ewidth" && near "$height" "$eheight"
}
wait_for 5 placed || true
read -r designed_width designed_height < <(designed_frame)
echo "frame ${width}x${height} at $x,$y on a ${screen_size} screen at scale $scale" \
    "(${designed_width}x${designed_height} as designed)"

((x >= -over && y >= -over && x + width <= screen_width + over &&
    y + height <= screen_height + over)) ||
    fail "the framed window $x,$y ${width}x${height} is not wholly on the screen"
pass "the whole framed window is on the screen"
if ((left + designed_width <= screen_width && top + designed_height <= screen_height)); then
    check "the framed window keeps its designed place and size" "$x $y $width $height" \
        "$left $top $designed_width $designed_height"
else
    if ((designed_width > screen_width && designed_height > screen_height)); then
        check "a window larger than the screen opens at its top-left corner" "$x $y" "0 0"
    fi
    near "$x" "$ex" && near "$y" "$ey" ||
        fail "the window at $x,$y moved further than it takes to fit, to $ex,$ey"
    pass "it moved just enough to fit ($x,$y; the designed place is $left,$top)"
    near "$width" "$ewidth" && near "$height" "$eheight" ||
        fail "the frame is ${width}x${height}, not cut to the screen only where larger: ${ewidth}x${eheight}"
    pass "it is as designed but where larger than the screen (${width}x${height})"
fi

close_form
