#!/usr/bin/env bash
# The box's selection dragged onto another program's text field, with real mouse moves: a small
# picture arrives whole; one larger than the display can carry in one transfer arrives as
# nothing, promptly, and the program lives on and draws again.
set -euo pipefail
program=$(realpath "$1")
target_program=$(realpath "$2")
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"

"$target_program" >"$work/target.log" 2>&1 &
target=$!
pids+=("$target")
said() { grep -q "^$1" "$work/target.log"; }
wait_for 10 said ready || { cat "$work/target.log" >&2; fail "the drop target did not start"; }
field=$(window_of '^Drop target$') || fail "no drop target window"
read -r fx fy fw fh < <(geometry_of "$field")

# The count the target last reported for $1 (dropped, selection, ...).
last() { grep "^$1 " "$work/target.log" | tail -1 | cut -d' ' -f2; }
reports() { # what, count: the target has reported that count
    [[ $(grep -c "^$1 " "$work/target.log") -ge $2 ]]
}

start "$program"
read -r mx my <<<"$memo"
offers=0
for side in 10 2000; do
    press_with "$side"
    # The whole picture selected: the target reads the primary selection once it changes.
    characters=$((3 * side - 2))
    characters=$((characters * (characters + 1) - 1))
    selections=$(grep -c "^selection " "$work/target.log" || true)
    click_on "$memo"
    xdotool key ctrl+a
    wait_for 30 reports selection $((selections + 1)) || fail "Ctrl+A changed no selection"
    check "side $side: Ctrl+A selects the whole picture" "$(last selection)" "$characters"

    # Pressed on the selection past the double-click time of the click before, moved past the
    # drag distance in steps onto the field.
    sleep 0.6
    xdotool mousemove "$mx" "$my" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((mx + (fx + fw / 2 - mx) * step / 8)) \
            $((my + (fy + fh / 2 - my) * step / 8)) sleep 0.1
    done
    # The field asks for the text as the drag comes in; had the answer not come, it would wait
    # five seconds for it.
    started=${EPOCHREALTIME//[!0-9]/}
    offers=$((offers + 1))
    wait_for 10 reports offered "$offers" || true
    answered=$(((${EPOCHREALTIME//[!0-9]/} - started) / 1000))
    xdotool mouseup 1
    running "$app" || { cat "$work/program.log" >&2; fail "side $side: the drag ended the program"; }
    reports offered "$offers" || fail "side $side: the field was offered nothing"
    echo "side $side: the field had its answer within $answered ms of the last move"
    ((answered < 3000)) || fail "side $side: the field waited $answered ms for the text"
    if ((side == 10)); then
        wait_for 10 reports dropped 1 || fail "the field took no drop"
        check "a small picture is offered whole" "$(last offered)" "$characters"
        check "a small picture arrives whole" "$(last dropped)" "$characters"
    else
        # More than one answer can carry: the field is offered nothing, and takes nothing,
        # rather than a cut picture.
        check "a picture too large to carry is offered as nothing" "$(last offered)" 0
    fi
done

title=stop-sign
press_with 3
rows=$(picture)
check "a press after the drags draws" "$(sed -n 4p <<<"$rows")" "*STOP *"
check "the large picture was not dropped" "$(grep -c "^dropped " "$work/target.log")" 1
close_form
