# What the end-to-end tests share on X11: a real X server (Xvfb) with a window manager (openbox),
# and a person's ways with the program: type, click, answer messages, copy the picture. Sourced;
# the screen is $screen_size when set, and there is no window manager when $window_manager is
# none.
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/session_lib.sh"
unset QT_QPA_PLATFORM

# wmctrl answers once a window manager has said it is there.
wm_is_up() { wmctrl -m >/dev/null 2>&1; }
wm_is_up_or_ended() { wm_is_up || ! running "$1"; }
if [[ ${window_manager:-openbox} == none ]]; then
    # Xvfb resets what clients set, its outputs' modes among them, whenever its last client has
    # gone: with no window manager to stay, between any two clients.
    x_server "${screen_size:-1600x1200}" -noreset
else
    x_server "${screen_size:-1600x1200}"
    # The server resets as its last client leaves: wmctrl asking before openbox has connected
    # may leave openbox unable to open the display, most often on a busy machine. It is started
    # again, up to three times.
    for _ in 1 2 3; do
        openbox >"$work/openbox.log" 2>&1 &
        pids+=($!)
        wait_for 10 wm_is_up_or_ended $! || true
        wm_is_up && break
    done
    wm_is_up || { cat "$work/openbox.log" >&2; fail "no window manager"; }
fi

window_of() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -1; }
frame_of() { # the window manager's frame around window $1: its ancestor just below the root
    local window=$1 parent root
    while :; do
        read -r root parent < <(xwininfo -tree -id "$window" |
            awk '/Root window id/ {r = $4} /Parent window id/ {p = $4} END {print r, p}')
        [[ $parent == "$root" ]] && break
        window=$parent
    done
    printf '%d\n' "$window"
}
geometry_of() { # x y width height of window $1 on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
closed() { # waits for window $1 to be destroyed
    wait_for 10 window_gone "$1" || fail "window $1 still open"
}

on_screen() { # control, scale: its centre on the screen, the client area being at $X $Y
    local at x y
    at=$(centre_of "$1")
    read -r x y <<<"$at"
    echo "$((X + x * $2)) $((Y + y * $2))"
}
# Starts the program at path $1, at Qt's scale factor $scale (1 unless set), and finds its
# controls by their places in the client area, as the form's description has them.
start() {
    local s=${scale:-1}
    QT_SCALE_FACTOR=$s launch "$1"
    form=$(window_of '^STOP Sign$') || fail "no window"
    # The client area's place on the screen, inside the window manager's frame.
    read -r X Y < <(xwininfo -id "$form" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    edit=$(on_screen Edit1 "$s")
    button=$(on_screen Button1 "$s")
    memo=$(on_screen Memo1 "$s")
}

# Keys go to the window with the input focus: a click on the form gives it the focus, but
# through the window manager, which may not have done so yet when the keys come.
has_focus() { [[ $(xdotool getwindowfocus) == "$form" ]]; }
click_on() { # place; the form has the focus after it
    xdotool mousemove $1 click 1
    wait_for 5 has_focus || fail "the form did not take the focus"
}

press_with() { # types $1 into the text box, then clicks the button
    click_on "$edit"
    xdotool key ctrl+a BackSpace
    [[ -z $1 ]] || xdotool type -- "$1"
    xdotool mousemove $button click 1
}

close_form() { # closes the form as its close button does; the program must end with status 0
    wmctrl -c "STOP Sign"
    ended_cleanly
}

# The clipboard (or the selection named $1) once it no longer holds $nothing, which
# forget_clipboard puts there before a copy, trailing newlines and all; $nothing still if nothing
# was copied within two seconds.
forget_clipboard() { printf %s "$nothing" | xclip -i -selection "${1:-clipboard}" >/dev/null 2>&1; }
clipboard_changed() {
    text=$(timeout 5 xclip -o -selection "$1" 2>/dev/null && echo .) || return 1
    text=${text%.}
    [[ $text != "$nothing" ]]
}
copied() {
    local text=$nothing
    wait_for 2 clipboard_changed "${1:-clipboard}" || true
    printf %s "$text"
}

picture() { # what select-all and copy in the box below take; $nothing if there is no text
    forget_clipboard
    click_on "$memo"
    xdotool key ctrl+a ctrl+c
    copied
}

# Window $1 takes the keys: the window manager activates it, or without one the server gives it
# the focus.
focus_window() {
    if [[ ${window_manager:-openbox} == none ]]; then
        xdotool windowfocus --sync "$1"
    else
        xdotool windowactivate --sync "$1"
    fi
}

message() { # the message of the dialog now up, which closes with key $1
    local dialog
    dialog=$(window_of "^$title\$") || fail "no message"
    forget_clipboard
    focus_window "$dialog"
    xdotool key ctrl+c
    copied
    echo
    xdotool key "$1"
    closed "$dialog"
}
