#!/usr/bin/env bash
# The window under the fusion and windows styles and under a style sheet of colours only, as a
# dark theme might start the program: the prompt is drawn whole in the form's font in each, the
# same size as under the platform's style. The screenshots are kept in folder $2 to be looked at.
set -euo pipefail
program=$(realpath "$1")
shots=$(realpath -m "$2")
mkdir -p "$shots"
source "$(dirname "$(realpath "$0")")/x11_session.sh"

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
