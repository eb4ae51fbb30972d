#!/usr/bin/env bash
# The window when the desktop's text is larger than its default: with KDE's font at 16 points,
# Qt's KDE theme reading it from kdeglobals, the form is made larger by 16 / 10, its layout
# kept, the prompt and caption whole and the picture drawn; at KDE's default of 10 points, under
# a KDE with no font set, and on no desktop at all, the window is exactly as designed. GNOME's
# text scaling comes on X11 as Xft.dpi, by which Qt itself scales. The screenshot of the larger
# form is kept in folder $2 to be looked at.
set -euo pipefail
program=$(realpath "$1")
shots=$(realpath -m "$2")
mkdir -p "$shots"
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"

kde() { # name, font or "": a KDE desktop whose kdeglobals sets that font, or none
    mkdir -p "$work/$1"
    [[ -z $2 ]] || printf '[General]\nfont=%s\n' "$2" >"$work/$1/kdeglobals"
}
kde kde-16 "Noto Sans,16,-1,5,50,0,0,0,0,0"
kde kde-10 "Noto Sans,10,-1,5,50,0,0,0,0,0"
kde kde-unset ""

# A size or place of the form's description at the desktop's text scale $factor.
at_scale() { awk -v n="$1" -v f="$factor" 'BEGIN { v = n * f; print int(v + 0.5) }'; }
client_at_scale() {
    local size width height
    size=$(described Form1 ClientWidth ClientHeight)
    read -r width height <<<"$size"
    echo "$(at_scale "$width")x$(at_scale "$height")"
}
# The box around the prompt's ink in screenshot $1: whatever in the label's bounds differs from
# its background.
label_bounds=$(described Label1 Left Top Width Height)
read -r label_left label_top label_width label_height <<<"$label_bounds"
prompt_extent() {
    convert "$1" -crop "$(at_scale "$label_width")x$(at_scale "$label_height")+$(at_scale \
        "$label_left")+$(at_scale "$label_top")" +repage -fuzz 25% -trim -format '%w %h\n' info:
}
centre_at_scale() { # control: its centre on the screen
    local at x y
    at=$(centre_of "$1")
    read -r x y <<<"$at"
    echo "$((X + $(at_scale "$x"))) $((Y + $(at_scale "$y")))"
}

opens_at() { # name, desktop (KDE, GNOME or ""), factor: the client area at that text scale
    local name=$1
    factor=$3
    (
        if [[ $2 == KDE ]]; then
            export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
            export XDG_CONFIG_HOME="$work/$name" XDG_CONFIG_DIRS="$work/$name"
        else
            unset XDG_CURRENT_DESKTOP KDE_SESSION_VERSION
        fi
        start "$program"
        import -window "$form" "$work/$name.png"
        check "$name: the client area is ${factor} times the designed one" \
            "$(identify -format '%wx%h' "$work/$name.png")" "$(client_at_scale)"
        if [[ $name == kde-16 ]]; then
            # The picture drawn at that scale: the side typed and the button pressed.
            click_on "$(centre_at_scale Edit1)"
            xdotool key ctrl+a
            xdotool type 4
            xdotool mousemove $(centre_at_scale Button1) click 1
            xdotool mousemove 0 0
            sleep 0.5
            import -window "$form" "$shots/desktop-font-$name.png"
            check "$name: the picture of side 4 is drawn" "$(wc -l <<<"$(picture)")" 10
        fi
        close_form
    )
}

opens_at no-desktop "" 1
opens_at kde-unset KDE 1
opens_at kde-10 KDE 1
opens_at kde-16 KDE 1.6
read -r width height < <(prompt_extent "$work/kde-16.png")
((width < $(at_scale "$label_width") && height < $(at_scale "$label_height"))) ||
    fail "kde-16: the prompt fills its label, ${width}x${height}: it is cut short"
pass "kde-16: the prompt ends inside its label: ${width}x${height}"
xrdb -merge <<<"Xft.dpi: 120"
opens_at gnome-text-scaled-by-1.25 GNOME 1.25
