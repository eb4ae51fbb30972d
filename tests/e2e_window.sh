#!/usr/bin/env bash
# Uses the real program as a person would, on a real X server with a window manager: types
# into the text box, clicks the button, answers each message with Enter or Escape, and reads
# back the picture through select-all and copy.
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT
unset QT_QPA_PLATFORM

fail() { echo "FAIL: $*" >&2; exit 1; }
check() { # name, actual, expected
    if [[ "$2" == "$3" ]]; then echo "PASS: $1"; else
        printf 'FAIL: %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$3" "$2" >&2; exit 1; fi
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

window_of() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -1; }
closed() { # waits for window $1 to be destroyed
    for _ in $(seq 100); do xwininfo -id "$1" >/dev/null 2>&1 || return 0; sleep 0.1; done
    fail "window $1 still open"
}

# Starts the program at path $1 and finds its controls by their place in the client area.
start() {
    "$1" >"$work/program.log" 2>&1 &
    app=$!
    form=$(window_of '^STOP Sign$') || fail "no window"
    # The client area's place on the screen, inside the window manager's frame.
    read -r X Y < <(xwininfo -id "$form" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    edit="$((X + 288)) $((Y + 26))"
    button="$((X + 84)) $((Y + 44))"
    memo="$((X + 160)) $((Y + 180))"
}

press_with() { # types $1 into the text box, then clicks the button
    xdotool mousemove $edit click 1 key ctrl+a BackSpace
    [[ -z $1 ]] || xdotool type -- "$1"
    xdotool mousemove $button click 1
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

title=stop-sign
start "$program"
# Qt hands the window manager the sizes below 256; the theme has the larger ones.
check "the window carries the program's icon in its small sizes" \
    "$(xprop -id "$form" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -V | tr '\n' ' ')" \
    "Icon (16 x 16) Icon (22 x 22) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) "
check "the box below starts empty" "$(picture)" "$nothing"
press_with 4
check "a press draws side 4" "$(picture)" "$side4"

press_with 2
check "a side below 3 is answered with one reminder" "$(message Return)" \
    "Remember: The smallest side must be 3"
check "the picture stays after a rejected press" "$(picture)" "$side4"

press_with "abc"
check "bad text: first message, closed with Enter" "$(message Return)" "Incorrect value"
check "bad text: then the reminder, closed with Escape" "$(message Escape)" \
    "Remember: The smallest side must be 3"
check "the picture stays after bad text" "$(picture)" "$side4"

press_with 10
rows=$(picture)
check "side 10 draws 28 rows" "$(wc -l <<<"$rows")" 28
check "row 14 (from 0) of side 10 holds the word" "$(sed -n 15p <<<"$rows")" "*           STOP           *"

wmctrl -c "STOP Sign"
status=0
wait "$app" || status=$?
[[ $status -eq 0 ]] || cat "$work/program.log" >&2
check "closing the window ends the program with exit code 0" "$status" 0

# A copy under another name captions its messages with that name, cut at the first dot.
cp "$program" "$work/StopSign.test.bin"
title=Stopsign
start "$work/StopSign.test.bin"
press_with 0
check "a renamed copy's title" "$(message Return)" "Remember: The smallest side must be 3"
wmctrl -c "STOP Sign"
wait "$app"

echo "e2e: all checks passed"
