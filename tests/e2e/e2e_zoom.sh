#!/usr/bin/env bash
# The picture box's zoom through the real window on X11, as a person uses it: a press of 100
# shows the word, F fits the whole sign, Ctrl+wheel, Ctrl++, Ctrl+- and Ctrl+0 zoom, the menu's
# Fit to Page fits again, and a fitted box stays fitted through the next press. What the box
# shows is read off screenshots, which are kept for a person to look at.
set -euo pipefail
program=$(realpath "$1")
shots=$(realpath -m "$2")
here=$(dirname "$(realpath "$0")")
source "$here/../support/x11_session.sh"
mkdir -p "$shots"

title=stop-sign
start "$program"
# The box's view, inside its frame of a pixel and left of and above its bars.
memo_x=$((X + 1)) memo_y=$((Y + 69 + 1))
bar=14
view_width=$((321 - 2 - bar)) view_height=$((225 - 2 - bar))
memo_centre="$((memo_x + view_width / 2)) $((memo_y + view_height / 2))"

# Where the ink is in the view, as ink_box tells it of a screenshot.
ink_in_view() { # the screenshot's name
    local file="$shots/zoom-$1.png"
    import -window root -crop "${view_width}x${view_height}+${memo_x}+${memo_y}" +repage "$file"
    ink_box "$file"
}
zoom_keys() { # keys for the box, which has the focus
    xdotool key --clearmodifiers "$@"
    sleep 0.5
}
wheel() { # button (4 up, 5 down), notches, with Ctrl held, at the box's centre
    xdotool mousemove $memo_centre keydown ctrl
    for ((i = 0; i < $2; ++i)); do xdotool click "$1"; sleep 0.1; done
    xdotool keyup ctrl
    sleep 0.5
}

press_with 100
sleep 1
read -r width height x y <<<"$(ink_in_view side100-first)" || true
[[ $width != none ]] || fail "the box is blank after a press of 100"
# The word, five glyphs wide, about the middle of the view.
((x + width / 2 > view_width / 2 - 30 && x + width / 2 < view_width / 2 + 30 &&
    y + height / 2 > view_height / 2 - 20 && y + height / 2 < view_height / 2 + 20)) ||
    fail "a press of 100 shows ink at $x,$y ($width x $height), not the word in the middle"
pass "a press of 100 shows the word in the middle of the box"

click_on "$memo_centre"
zoom_keys f
read -r width height x y <<<"$(ink_in_view side100-fit)"
((height >= view_height * 9 / 10 && width < view_width)) ||
    fail "F does not fit side 100 in the box: its ink is $width x $height at $x,$y"
pass "F fits the whole sign of side 100 in the box ($width x $height)"
fitted="$width $height"

wheel 4 2
read -r width height _ <<<"$(ink_in_view side100-wheel-in)"
((width > ${fitted% *} && height >= view_height - 2)) ||
    fail "Ctrl+wheel up does not zoom in: the ink is $width x $height, fitted $fitted"
pass "Ctrl+wheel up zooms in from the fit"
wheel 5 2
check "Ctrl+wheel down twice returns to the fit" "$(ink_in_view side100-wheel-out | cut -d' ' -f1-2)" \
    "$fitted"

zoom_keys ctrl+0
read -r width height x y <<<"$(ink_in_view side100-actual)"
((width < 60 && height < 30)) || fail "Ctrl+0 does not go back to the actual size: $width x $height"
pass "Ctrl+0 goes back to the actual size"
zoom_keys ctrl+minus ctrl+minus ctrl+minus ctrl+minus ctrl+minus ctrl+minus ctrl+minus ctrl+minus
read -r width height _ <<<"$(ink_in_view side100-zoomed-out)"
((height > 30)) || fail "Ctrl+- does not zoom out: $width x $height"
pass "Ctrl+- zooms out ($width x $height)"
zoom_keys ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus
read -r width height _ <<<"$(ink_in_view side100-zoomed-back)"
((width < 60 && height < 30)) || fail "as many Ctrl++ do not come back to the actual size: $width x $height"
pass "as many Ctrl++ come back to the actual size"

# The menu's Fit to Page, chosen by its accelerator.
xdotool mousemove $memo_centre click 3
sleep 0.7
zoom_keys f
check "the menu's Fit to Page fits as F does" "$(ink_in_view side100-menu-fit | cut -d' ' -f1-2)" \
    "$fitted"

# Fitted, the next press is fitted too: the octagon of side 2000 whole in the box.
press_with 2000
sleep 2
read -r width height x y <<<"$(ink_in_view side2000-fit)"
((height >= view_height * 9 / 10 && width > 40 && width < view_width)) ||
    fail "the fit of side 2000 shows ink of $width x $height at $x,$y"
pass "a fitted box shows the whole sign of side 2000 after its press ($width x $height)"
# Its top edge and its left side are lines: ink all along the middle third of the top row of
# the octagon's box, and all down the middle third of its left column.
shot="$shots/zoom-side2000-fit.png"
dark() { convert "$shot" -crop "$1" +repage -format '%[fx:maxima.intensity<0.5]' info:; }
check "the fit of side 2000 has its top edge, unbroken" \
    "$(dark "$((width / 3 - 4))x1+$((x + width / 3 + 2))+${y}")" 1
check "the fit of side 2000 has its left side, unbroken" \
    "$(dark "1x$((height / 3 - 4))+${x}+$((y + height / 3 + 2))")" 1

press_with 30
sleep 1
read -r width height _ <<<"$(ink_in_view side30-fit)"
((height >= view_height * 9 / 10 && width < view_width)) ||
    fail "the fit of side 30 shows ink of $width x $height"
pass "still fitted, side 30 fills the box's height ($width x $height)"
press_with 2000
sleep 2

# 400 %: the largest zoom, the word's glyphs drawn large.
click_on "$memo_centre"
zoom_keys ctrl+0
for _ in 1 2 3 4 5 6 7 8 9; do zoom_keys ctrl+plus; done
read -r width height _ <<<"$(ink_in_view side2000-400)"
((height >= 30)) || fail "at 400 % the word is $width x $height"
pass "at 400 % the word is drawn large ($width x $height)"

close_form
