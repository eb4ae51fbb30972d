#!/usr/bin/env bash
# The box's selection as X11 has it, with real clicks: what a triple-click, a drag or Ctrl+A
# selects in the box below is the primary selection, the same text Ctrl+C copies, and a
# middle-click pastes it into the text box above.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"

# The primary selection once something has been selected since forget_clipboard primary, with
# its trailing newlines kept.
primary() { copied primary; echo .; }

title=stop-sign
start "$program"
press_with 10
rows=$(picture)

# Past the double-click time of the click that read the picture, so that it counts no clicks.
sleep 0.6
forget_clipboard primary
# Clicks 80 ms apart, within the double-click time.
xdotool mousemove $memo click --repeat 3 --delay 80 1
line=$(primary)
check "a triple-click selects one row and its line break" \
    "$(grep -qxF -- "${line%$'\n.'}" <<<"$rows" && echo "a row")/${line: -2:1}" "a row/"$'\n'

# Each drag starts with a click off the selection, so that it is not a drag of the selection;
# each click past the double-click time of the one before.
read -r mx my <<<"$memo"
sleep 0.6
forget_clipboard primary
xdotool mousemove $((mx - 60)) $((my - 40)) click 1 sleep 0.6 mousedown 1 \
    mousemove $((mx - 20)) $((my - 10)) mousemove $((mx + 40)) $((my + 30)) mouseup 1
dragged=$(primary)
[[ $dragged == *$'\n'* ]] || fail "a drag over rows selected no line break: $dragged"
[[ ${#dragged} -gt 2 ]] || fail "a drag selected nothing"
forget_clipboard
xdotool key ctrl+c
check "a drag's selection is what Ctrl+C copies" "$(copied; echo .)" "$dragged"

sleep 0.6
forget_clipboard primary
xdotool mousemove $((mx - 60)) $my click 1 sleep 0.6 mousedown 1 \
    mousemove $((mx - 40)) $my mousemove $((mx + 30)) $my mouseup 1
part=$(primary)
[[ ${#part} -gt 10 && $part != *$'\n'* ]] || fail "a drag along a row selected '$part'"
click_on "$edit"
xdotool key End click 2
# The text box's text, as select-all and copy there take it; the paste may still be coming.
edit_text() { forget_clipboard; xdotool key ctrl+a ctrl+c; copied; }
holds_the_paste() { [[ $(edit_text) == "10${part%.}" ]]; }
wait_for 5 holds_the_paste || true
check "a middle-click pastes the box's selection into the text box" "$(edit_text)" "10${part%.}"

forget_clipboard primary
click_on "$memo"
xdotool key ctrl+a
check "Ctrl+A selects the whole picture as the primary selection" "$(primary)" "$rows."

wmctrl -c "STOP Sign"
wait "$app"
echo "e2e selection: all checks passed"
