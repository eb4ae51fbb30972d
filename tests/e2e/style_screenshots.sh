#!/usr/bin/env bash
# The window under the fusion and windows styles and under a style sheet of colours only, as a
# dark theme might start the program: the prompt is drawn whole in the form's font in each, the
# same size as under the platform's style. Then under the desktop's colour schemes, dark, high
# contrast and light fields in a dark window: each control in the scheme's colours for its kind.
# The screenshots are kept in folder $2 to be looked at.
set -euo pipefail
program=$(realpath "$1")
shots=$(realpath -m "$2")
mkdir -p "$shots"
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"

printf '%s\n' 'QWidget { background: #202020; color: #e0e0e0; }' >"$work/colours.qss"
# The program started with the sheet on its command line, as Qt reads it.
cat >"$work/with-sheet" <<SCRIPT
#!/bin/sh
exec "$program" -stylesheet "$work/colours.qss"
SCRIPT
chmod +x "$work/with-sheet"

label_bounds=$(described Label1 Left Top Width Height)
read -r label_left label_top label_width label_height <<<"$label_bounds"
# The box around the prompt's ink: whatever in the label's bounds differs from its background.
prompt_extent() { # screenshot of the client area
    convert "$1" -crop "${label_width}x${label_height}+${label_left}+${label_top}" +repage \
        -fuzz 25% -trim -format '%w %h\n' info:
}

shoot() { # name, style ("" for the platform's), program
    QT_STYLE_OVERRIDE=$2 start "$3"
    # Away from the controls, so that no hover is in the shot; nothing tells when the hover's
    # repaint is done, hence a fixed wait.
    xdotool mousemove 0 0
    sleep 0.5
    import -window "$form" "$shots/style-$1.png"
    wmctrl -c "STOP Sign"
    wait "$app"
}

shoot platform "" "$program"
read -r width height < <(prompt_extent "$shots/style-platform.png")
((width < label_width)) ||
    fail "the prompt fills its label, ${width} of ${label_width} pixels: it is cut short"
pass "the prompt ends inside its label: ${width}x${height} of ${label_width}x${label_height}"

# The same face and size draw the same box within a pixel, light text on dark or not.
same_as_platform() { # name, style, program
    shoot "$@"
    local w h
    read -r w h < <(prompt_extent "$shots/style-$1.png")
    ((w - width <= 1 && width - w <= 1 && h - height <= 1 && height - h <= 1)) ||
        fail "$1: the prompt is drawn ${w}x${h}, not ${width}x${height} as under the platform's style"
    pass "$1: the prompt is drawn ${w}x${h}, as under the platform's style"
}
same_as_platform fusion fusion "$program"
same_as_platform windows windows "$program"
same_as_platform sheet "" "$work/with-sheet"
same_as_platform windows-and-sheet windows "$work/with-sheet"

# The desktop's colour schemes, as Qt's own KDE theme reads them from kdeglobals: each control in
# the scheme's colours for its kind, after a press. Without a button colour the theme reads none
# of the scheme, so each gives all three groups.
scheme() { # name, then window, view and button as background and foreground pairs of R,G,B
    mkdir -p "$work/$1"
    printf '[Colors:%s]\nBackgroundNormal=%s\nForegroundNormal=%s\n\n' \
        Window "$2" "$3" View "$4" "$5" Button "$6" "$7" >"$work/$1/kdeglobals"
}
hex() { # R,G,B as ImageMagick's histogram writes it
    local r g b
    IFS=, read -r r g b <<<"$1"
    printf '#%02X%02X%02X\n' "$r" "$g" "$b"
}
# The colour most of crop $2 of screenshot $1 is; how many of its pixels are within $4 of colour
# $3 (R,G,B), as antialiased text has few pixels of its exact colour; and how many it has.
most_of() {
    convert "$1" -crop "$2" +repage -format %c histogram:info:- | sort -rn |
        awk 'NR == 1 { print $3 }'
}
pixels_near() {
    convert "$1" -crop "$2" +repage -fuzz "$4" -fill "rgb($3)" -opaque "rgb($3)" \
        -format %c histogram:info:- |
        awk -v c="$(hex "$3")" '$3 == c { n = $1 + 0 } END { print n + 0 }'
}
pixels() { convert "$1" -crop "$2" +repage -format '%[fx:w * h]' info:; }
inside() { # control, inset: its bounds less that many pixels at each edge, as a crop
    local bounds left top width height
    bounds=$(described "$1" Left Top Width Height)
    read -r left top width height <<<"$bounds"
    echo "$((width - 2 * $2))x$((height - 2 * $2))+$((left + $2))+$((top + $2))"
}
# The picture inside the box's frame, clear of its scroll bars.
picture_area() {
    local bounds left top width height
    bounds=$(described Memo1 Left Top Width Height)
    read -r left top width height <<<"$bounds"
    echo "$((width - 40))x$((height - 40))+$((left + 10))+$((top + 10))"
}

shoot_scheme() { # name: the shot after a press, under the scheme of that name ("" for none)
    (
        [[ -z $1 ]] || export XDG_CONFIG_HOME="$work/$1" XDG_CONFIG_DIRS="$work/$1" \
            KDE_SESSION_VERSION=5 QT_QPA_PLATFORMTHEME=kde
        start "$program"
        xdotool mousemove $button click 1
        xdotool mousemove 0 0
        sleep 0.5
        import -window "$form" "$shots/scheme-${1:-default}.png"
        wmctrl -c "STOP Sign"
        wait "$app"
    )
}

# Whatever the scheme, the picture shows: many of its pixels are unlike the box's background.
shows_a_picture() { # name
    local shot=$shots/scheme-$1.png area background unlike
    area=$(picture_area)
    background=$(most_of "$shot" "$area")
    local rgb=$((16#${background:1:2})),$((16#${background:3:2})),$((16#${background:5:2}))
    unlike=$(($(pixels "$shot" "$area") - $(pixels_near "$shot" "$area" "$rgb" 25%)))
    ((unlike >= 50)) ||
        fail "$1: the picture does not show: $unlike pixels unlike its background $background"
    pass "$1: the picture shows, $unlike pixels unlike its background $background"
}

# Fields in the view's colours, the prompt on the window's, the caption in the button's.
in_its_colours() { # name, the scheme's colours as scheme takes them
    local name=$1 shot=$shots/scheme-$1.png area edit label asterisks
    area=$(picture_area)
    edit=$(inside Edit1 3)
    label=$(inside Label1 0)
    check "$name: the box's background is the view's" "$(most_of "$shot" "$area")" "$(hex "$4")"
    asterisks=$(pixels_near "$shot" "$area" "$5" 0)
    ((asterisks >= 50)) ||
        fail "$name: $asterisks pixels of the picture in the view's text colour $5"
    pass "$name: $asterisks pixels of the picture in the view's text colour"
    check "$name: the text box's background is the view's" "$(most_of "$shot" "$edit")" \
        "$(hex "$4")"
    (($(pixels_near "$shot" "$edit" "$5" 30%) > 0)) ||
        fail "$name: the side in the text box is not in the view's text colour $5"
    pass "$name: the side in the text box is in the view's text colour"
    check "$name: the prompt's background is the window's" "$(most_of "$shot" "$label")" \
        "$(hex "$2")"
    (($(pixels_near "$shot" "$label" "$3" 30%) > 0)) ||
        fail "$name: the prompt is not in the window's text colour $3"
    pass "$name: the prompt is in the window's text colour"
    (($(pixels_near "$shot" "$(inside Button1 3)" "$7" 30%) > 0)) ||
        fail "$name: the caption is not in the button's text colour $7"
    pass "$name: the caption is in the button's text colour"
}

shoot_scheme ""
shows_a_picture default
declare -A schemes=(
    [dark]="35,38,41 239,240,241 27,30,32 252,252,252 49,54,59 252,252,252"
    [high-contrast]="0,0,0 255,255,255 0,0,0 255,255,0 0,0,0 255,255,255"
    # Light fields with dark text in a dark window with light text: the window's text colour is
    # the fields' background.
    [light-fields]="40,40,40 255,255,255 255,255,255 0,0,0 60,60,60 255,255,255"
)
for name in dark high-contrast light-fields; do
    # shellcheck disable=SC2086 # the colours, one word each
    scheme "$name" ${schemes[$name]}
    shoot_scheme "$name"
    shows_a_picture "$name"
    # shellcheck disable=SC2086
    in_its_colours "$name" ${schemes[$name]}
done
