#!/usr/bin/env bash
# The real program as a native Wayland client, under a headless sway of its own, used as a
# person would by keyboard: it types with wtype, reads the picture and the messages back through
# the clipboard (wl-copy, wl-paste) and the window tree (swaymsg), and keeps screenshots (grim)
# in folder $2. Then the platform chosen where an X server is there too.
set -euo pipefail
program=$(realpath "$1")
shots=$(realpath -m "$2")
mkdir -p "$shots"
source "$(dirname "$(realpath "$0")")/../support/session_lib.sh"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE

# The compositor, in its own runtime folder. Floating windows keep the size they ask for; tiling
# would stretch the form. sway will not run as root, so there it runs as nobody, and clients
# reach its sockets by absolute path.
chmod 0711 "$work"
compositor="$work/compositor"
mkdir -m 0700 "$compositor"
cat >"$work/sway.conf" <<'CONFIG'
xwayland disable
output HEADLESS-1 resolution 1600x1200
default_border none
default_floating_border none
for_window [shell=".*"] floating enable
CONFIG
chmod 0644 "$work/sway.conf"
as_compositor=()
if [[ $(id -u) -eq 0 ]]; then
    chown 65534:65534 "$compositor"
    as_compositor=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
env -i PATH="$PATH" XDG_RUNTIME_DIR="$compositor" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_compositor[@]}" sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
sockets_or_ended() {
    compgen -G "$compositor/wayland-[0-9]" >/dev/null && compgen -G "$compositor/sway-ipc.*" >/dev/null ||
        ! running "$1"
}
wait_for 10 sockets_or_ended $! || true
socket=$(compgen -G "$compositor/wayland-[0-9]" | head -1) || { cat "$work/sway.log" >&2; fail "no sway"; }
export WAYLAND_DISPLAY=$socket
SWAYSOCK=$(compgen -G "$compositor/sway-ipc.*" | head -1) || { cat "$work/sway.log" >&2; fail "no sway IPC"; }
export SWAYSOCK
export XDG_RUNTIME_DIR="$work/client"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# A keyboard that stays on the seat: without it each wtype's keys go out before the program has
# bound the keyboard that wtype brings.
wtype -s 2147483647 &
pids+=($!)
keys() { wtype "$@"; }

views() { # the program's windows: con_id, app_id, caption, client size
    swaymsg -t get_tree | jq -r --argjson pid "$app" '.. | objects |
        select(.pid? == $pid and .app_id? != null) |
        "\(.id)\t\(.app_id)\t\(.name)\t\(.geometry.width)x\(.geometry.height)"'
}
view_line() { line=$(views | awk -F'\t' -v name="$1" '$3 == name' | head -1) && [[ -n $line ]]; }
view_named() { # waits for the program's window with caption $1; prints its line of views
    local line
    wait_for 10 view_line "$1" || return 1
    echo "$line"
}
no_view() { ! views | cut -f1 | grep -qx "$1"; }
gone() { # waits for the window with con_id $1 to close
    wait_for 10 no_view "$1" || fail "window $1 still open"
}
# Keys go to the window sway has focused, which it may not have done yet when the window is there.
focused() { # con_id
    [[ $(swaymsg -t get_tree | jq --argjson id "$1" '.. | objects | select(.id? == $id) | .focused') == true ]]
}
to_focus() { wait_for 5 focused "$1" || fail "window $1 did not take the focus"; }
rect_of() { # the con_id $1's place in the layout, as grim takes it
    swaymsg -t get_tree | jq -r --argjson id "$1" '.. | objects | select(.id? == $id) |
        "\(.rect.x),\(.rect.y) \(.rect.width)x\(.rect.height)"'
}

start() { # program path; finds its form
    launch "$1"
    form_line=$(view_named "STOP Sign") || fail "no window on Wayland: $(cat "$work/program.log")"
    form=$(cut -f1 <<<"$form_line")
    # Focus starts in the box below, the first in the tab order.
    to_focus "$form"
}

# With the focus in the box below: Tab, Tab to the text box, type, Shift+Tab to the button and
# press it with Space. The focus is then on the button.
press_with() {
    keys -k Tab -k Tab -M ctrl a -m ctrl -k BackSpace
    [[ -z $1 ]] || keys -- "$1"
    keys -M shift -k Tab -m shift -k space
}

# What the clipboard holds, trailing newlines and all.
pasted() { text=$(timeout 5 wl-paste -n 2>/dev/null && echo .) && text=${text%.}; }
pasted_is() { pasted && [[ $text == "$1" ]]; }
pasted_is_not() { pasted && [[ $text != "$1" ]]; }
clipboard_holds() { # serves $1 until something else is copied; called in subshells too
    wl-copy --foreground -- "$1" >/dev/null 2>&1 &
    record_pid $!
    local text
    wait_for 5 pasted_is "$1" || fail "wl-copy does not serve the clipboard"
}
copied() { # the clipboard once it no longer holds $nothing; $nothing still after two seconds
    local text=$nothing
    wait_for 2 pasted_is_not "$nothing" || true
    printf %s "$text"
}

picture() { # from the button, Shift+Tab back to the box below: select all and copy
    to_focus "$form"
    clipboard_holds "$nothing"
    keys -M shift -k Tab -m shift -M ctrl a c -m ctrl
    copied
}

message() { # the message now up, captioned $title, copied and closed with key $1
    local line dialog
    line=$(view_named "$title") || fail "no message captioned $title"
    dialog=$(cut -f1 <<<"$line")
    to_focus "$dialog"
    clipboard_holds "$nothing"
    keys -M ctrl c -m ctrl
    copied
    echo
    keys -k "$1"
    gone "$dialog"
}

side4=$(cat <<'PICTURE'
   ****   
  *    *  
 *      * 
*        *
*        *
*  STOP  *
*        *
 *      * 
  *    *  
   ****   
PICTURE
)

# The desktop entry's name, which the desktop knows the program's windows by.
app_id=$(basename "$(dirname "$(realpath "$0")")"/../../data/*.desktop .desktop)
title=stop-sign
start "$program"
check "with no X server the program runs as a Wayland client of app_id $app_id" \
    "$(cut -f2 <<<"$form_line")" "$app_id"
client=$(client_size 1)
check "the client area is the stored one" "$(cut -f4 <<<"$form_line")" "$client"

keys -k Tab
check "the box below starts empty" "$(picture)" "$nothing"
press_with 4
check "a press draws side 4" "$(picture)" "$side4"

press_with 2
dialog_line=$(view_named "$title") || fail "no message"
check "the message's app_id" "$(cut -f2 <<<"$dialog_line")" "$app_id"
grim -g "$(rect_of "$(cut -f1 <<<"$dialog_line")")" "$shots/wayland-message.png"
check "a side below 3 is answered with one reminder" "$(message Return)" \
    "Remember: The smallest side must be 3"
check "the picture stays after a rejected press" "$(picture)" "$side4"

press_with "abc"
check "bad text: first message, closed with Enter" "$(message Return)" "Incorrect value"
check "bad text: then the reminder, closed with Escape" "$(message Escape)" \
    "Remember: The smallest side must be 3"
check "the picture stays after bad text" "$(picture)" "$side4"

press_with 10
# Nothing tells when the picture's repaint is on the screen, hence a fixed wait.
sleep 0.3
grim -g "$(rect_of "$form")" "$shots/wayland-form.png"
check "the screenshot is of the whole client area" "$(identify -format '%wx%h' "$shots/wayland-form.png")" \
    "$client"
rows=$(picture)
check "side 10 draws 28 rows" "$(wc -l <<<"$rows")" 28
check "row 14 (from 0) of side 10 holds the word" "$(sed -n 15p <<<"$rows")" "*           STOP           *"
check "the client area is still the stored one" "$(view_named "STOP Sign" | cut -f4)" "$client"

# The zoom by keyboard and by the menu: where the ink is in the box's view, read off screenshots
# (the view inside the box's frame of a pixel, left of and above its bars).
view_width=$((321 - 2 - 14)) view_height=$((225 - 2 - 14))
ink_in_view() { # the screenshot's name; "width height x y" of the ink, or "none"
    local file="$shots/wayland-zoom-$1.png"
    sleep 0.5
    grim -g "$(rect_of "$form")" "$work/form.png"
    convert "$work/form.png" -crop "${view_width}x${view_height}+1+70" +repage "$file"
    ink_box "$file"
}
press_with 100
read -r width height x y <<<"$(ink_in_view side100)"
[[ $width != none ]] || fail "on Wayland the box is blank after a press of 100"
((x + width / 2 > view_width / 2 - 30 && x + width / 2 < view_width / 2 + 30)) ||
    fail "on Wayland a press of 100 shows ink at $x,$y ($width x $height), not the word"
pass "on Wayland a press of 100 shows the word in the middle of the box"
keys -M shift -k Tab -m shift -k f
read -r width height _ <<<"$(ink_in_view side100-fit)"
((height >= view_height * 9 / 10 && width < view_width)) ||
    fail "on Wayland F does not fit side 100: $width x $height"
pass "on Wayland F fits the whole sign of side 100 ($width x $height)"
fitted="$width $height"
keys -M ctrl -k 0 -m ctrl
read -r width height _ <<<"$(ink_in_view side100-actual)"
((width < 60 && height < 30)) || fail "on Wayland Ctrl+0 does not go back: $width x $height"
pass "on Wayland Ctrl+0 goes back to the actual size"
for _ in 1 2 3 4 5 6 7 8; do keys -M ctrl -k minus -m ctrl; done
read -r width height _ <<<"$(ink_in_view side100-out)"
((height > 30)) || fail "on Wayland Ctrl+- does not zoom out: $width x $height"
pass "on Wayland Ctrl+- zooms out ($width x $height)"
for _ in 1 2 3 4 5 6 7 8; do keys -M ctrl -k plus -m ctrl; done
read -r width height _ <<<"$(ink_in_view side100-back)"
((width < 60 && height < 30)) || fail "on Wayland Ctrl++ does not zoom back in: $width x $height"
pass "on Wayland as many Ctrl++ come back to the actual size"
# The menu from the keyboard, and its Fit to Page by its accelerator.
keys -M shift -k F10 -m shift
sleep 0.5
keys -k f
check "on Wayland the menu's Fit to Page fits as F does" \
    "$(ink_in_view side100-menu-fit | cut -d' ' -f1-2)" "$fitted"

swaymsg "[con_id=$form] kill" >/dev/null
ended_cleanly
check "Qt printed nothing" "$(cat "$work/program.log")" ""

# A copy under another name is still known to the desktop by its entry.
cp "$program" "$work/StopSign.test.bin"
title=Stopsign
start "$work/StopSign.test.bin"
check "a renamed copy's app_id" "$(cut -f2 <<<"$form_line")" "$app_id"
press_with 0
check "a renamed copy's title" "$(message Return)" "Remember: The smallest side must be 3"
swaymsg "[con_id=$form] kill" >/dev/null
wait "$app"

# With an X server there as well, the program takes X11, where it can place its windows, unless
# QT_QPA_PLATFORM says otherwise.
x_server 1024x768
launch "$program"
timeout 10 xdotool search --sync --onlyvisible --name '^STOP Sign$' >/dev/null ||
    fail "with an X server too, no window on X11"
check "with an X server too, the program runs on X11, not on Wayland" "$(views)" ""
kill "$app"
wait "$app" || true
QT_QPA_PLATFORM=wayland start "$program"
check "QT_QPA_PLATFORM=wayland with an X server there: on Wayland" "$(cut -f2 <<<"$form_line")" \
    "$app_id"
swaymsg "[con_id=$form] kill" >/dev/null
wait "$app"

echo "e2e on Wayland: all checks passed"
