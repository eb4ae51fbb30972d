#!/usr/bin/env bash
# The window at Qt's scale factors 1 and 2 (QT_SCALE_FACTOR), each with the picture of side 10:
# the layout keeps its proportions, the text is drawn at the larger size rather than enlarged,
# and the picture is the same. The screenshots are kept in folder $2 to be looked at.
set -euo pipefail
program=$(realpath "$1")
shots=$(realpath -m "$2")
mkdir -p "$shots"
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"

declare -A size picture
for scale in 1 2; do
    title=stop-sign
    start "$program"
    press_with 10
    # Away from the controls, so that no hover is in the shot; nothing tells when the hover's
    # repaint is done, hence a fixed wait.
    xdotool mousemove 0 0
    sleep 0.5
    import -window "$form" "$shots/scale$scale.png"
    picture[$scale]=$(picture)
    size[$scale]=$(identify -format '%wx%h' "$shots/scale$scale.png")
    wmctrl -c "STOP Sign"
    wait "$app"
done

check "the client area at scale 1 is the stored one" "${size[1]}" "$(client_size 1)"
check "at scale 2 it is twice as wide and high" "${size[2]}" "$(client_size 2)"
check "the picture is the same at both scales" "${picture[2]}" "${picture[1]}"
check "it is the picture of side 10" "$(wc -l <<<"${picture[1]}")" 28

# Proportions: the scale-2 shot, halved, is close to the scale-1 shot. Text drawn at its own
# size differs from text shrunk, so the two are near, not equal.
convert "$shots/scale2.png" -filter Box -resize 50% "$work/halved.png"
# compare exits 1 when the images differ at all, and prints the metric to stderr.
metric=$(compare -metric RMSE "$shots/scale1.png" "$work/halved.png" null: 2>&1 || true)
difference=$(sed 's/.*(\(.*\))/\1/' <<<"$metric")
awk -v d="$difference" 'BEGIN { exit !(d < 0.12) }' ||
    fail "the scale-2 layout differs from scale 1: RMSE $difference"
pass "the layout keeps its proportions (RMSE $difference of the halved shot)"

# The text in the box below, at both scales: the share of its area that is ink (near black).
# Glyphs drawn at twice the size cover the same share of a box twice as large; glyphs left at
# their own size would cover a quarter of it.
ink() { # image, crop
    convert "$1" -crop "$2" -colorspace Gray -fx 'u < 0.5 ? 1 : 0' -format '%[fx:mean]' info:
}
# 300x200 of the box below, from 10 pixels in from its top left corner, inside its frame.
memo_bounds=$(described Memo1 Left Top)
read -r memo_left memo_top <<<"$memo_bounds"
text_area() { # at scale $1
    echo "$((300 * $1))x$((200 * $1))+$(((memo_left + 10) * $1))+$(((memo_top + 10) * $1))"
}
ink1=$(ink "$shots/scale1.png" "$(text_area 1)")
ink2=$(ink "$shots/scale2.png" "$(text_area 2)")
awk -v a="$ink1" -v b="$ink2" 'BEGIN { exit !(b > a / 2 && b < a * 2) }' ||
    fail "the text is not drawn at twice the size: ink $ink2 against $ink1"
pass "the text is drawn at twice the size (ink $ink2 of the box against $ink1)"

# Sharpness: text drawn for the larger size has detail finer than two pixels, which halving and
# doubling again loses. A scale-1 picture enlarged has none (blocky) or little (smoothed): 0
# and about 0.014 here, against about 0.037 for text drawn at scale 2.
convert "$shots/scale2.png" -crop "$(text_area 2)" +repage "$work/box.png"
convert "$work/box.png" -filter Box -resize 50% -filter Point -resize 200% "$work/coarse.png"
metric=$(compare -metric RMSE "$work/box.png" "$work/coarse.png" null: 2>&1 || true)
detail=$(sed 's/.*(\(.*\))/\1/' <<<"$metric")
awk -v d="$detail" 'BEGIN { exit !(d > 0.025) }' ||
    fail "the text at scale 2 has no detail finer than the scale-1 pixel: $detail"
pass "the text at scale 2 is sharp (detail $detail)"
