# What the end-to-end tests share: a real X server (Xvfb) with a window manager (openbox), and
# a person's ways with the program: type, click, answer messages, copy the picture. Sourced;
# the screen is $screen_size when set.
set -euo pipefail
work=$(mktemp -d)
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"
}
trap finish EXIT
unset QT_QPA_PLATFORM

fail() { echo "FAIL: $*" >&2; exit 1; }
check() { # name, actual, expected
    if [[ "$2" == "$3" ]]; then echo "PASS: $1"; else
        printf 'FAIL: %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$3" "$2" >&2; exit 1; fi
}

Xvfb -displayfd 3 -screen 0 "${screen_size:-1600x1200}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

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
closed() { # waits for window $1 to be destroyed
    for _ in $(seq 100); do xwininfo -id "$1" >/dev/null 2>&1 || return 0; sleep 0.1; done
    fail "window $1 still open"
}

# Starts the program at path $1, at Qt's scale factor $scale (1 unless set), and finds its
# controls by their place in the client area.
start() {
    local s=${scale:-1}
    QT_SCALE_FACTOR=$s "$1" >"$work/program.log" 2>&1 &
    app=$!
    form=$(window_of '^STOP Sign$') || fail "no window"
    # The client area's place on the screen, inside the window manager's frame.
    read -r X Y < <(xwininfo -id "$form" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    edit="$((X + 288 * s)) $((Y + 26 * s))"
    button="$((X + 84 * s)) $((Y + 44 * s))"
    memo="$((X + 160 * s)) $((Y + 180 * s))"
}

press_with() { # types $1 into the text box, then clicks the button
    xdotool mousemove $edit click 1 key ctrl+a BackSpace
    [[ -z $1 ]] || xdotool type -- "$1"
    xdotool mousemove $button click 1
}

close_form() { # closes the form as its close button does; the program must end with status 0
    wmctrl -c "STOP Sign"
    local status=0
    wait "$app" || status=$?
    [[ $status -eq 0 ]] || cat "$work/program.log" >&2
    check "closing the window ends the program with exit code 0" "$status" 0
}

nothing="(nothing copied)"
copied() { sleep 0.2; xclip -o -selection clipboard; }

picture() { # what select-all and copy in the box below take; $nothing if there is no text
    sleep 0.3
    printf %s "$nothing" | xclip -i -selection clipboard >/dev/null 2>&1
    xdotool mousemove $memo click 1 key ctrl+a ctrl+c
    copied
}

message() { # the message of the dialog now up, which closes with key $1
    local dialog
    dialog=$(window_of "^$title\$") || fail "no message"
    xdotool windowactivate --sync "$dialog" key ctrl+c
    copied
    echo
    xdotool key "$1"
    closed "$dialog"
}

