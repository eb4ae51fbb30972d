#!/usr/bin/env bash
# A careless paste in the real window: the picture of side 2000, copied from the box below and
# pasted into the text box. The text box keeps what it can hold, the window answers at once and
# then goes quiet, and a press answers the text as bad with the picture kept.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/x11_session.sh"

ms() { date +%s%3N; }
# The process's processor time so far, in ms.
cpu_ms() { awk -v tick="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / tick) }' "/proc/$app/stat"; }

save_picture() { # select-all and copy in the box below, into file $1
    printf %s "$nothing" | xclip -i -selection clipboard >/dev/null 2>&1
    xdotool mousemove $memo click 1 key ctrl+a ctrl+c
    local deadline=$(($(ms) + 20000))
    while (($(ms) < deadline)); do
        timeout 10 xclip -o -selection clipboard >"$1" 2>/dev/null || true
        [[ $(head -c 16 "$1") == "$nothing" ]] || return 0
        sleep 0.2
    done
    fail "nothing copied from the box below"
}

wait_for_primary() { # until the primary selection holds file $1; prints the ms since time $2
    local deadline=$(($(ms) + 10000))
    while (($(ms) < deadline)); do
        timeout 5 xclip -o -selection primary >"$work/primary" 2>/dev/null || true
        if cmp -s "$work/primary" "$1"; then
            echo $(($(ms) - $2))
            return 0
        fi
    done
    fail "the text box did not come to hold $(wc -c <"$1") characters"
}

title=stop-sign
start "$program"
pids+=("$app")
press_with 2000
save_picture "$work/picture"
check "the box below holds the 5998 rows of 5998 characters of side 2000" \
    "$(awk 'length($0) != 5998 { wrong++ } END { print NR, wrong + 0 }' "$work/picture")" "5998 0"

# In the text box, its text selected: the selection is X's primary selection from then on.
xdotool mousemove $edit click 1 key ctrl+a
printf 20009 >"$work/typed"
start_time=$(ms)
xdotool key --delay 0 End 9 ctrl+a
idle=$(wait_for_primary "$work/typed" "$start_time")
# What the caret's blinking costs in a box of five digits, for scale.
sleep 1
before=$(cpu_ms)
sleep 1
quiet=$(($(cpu_ms) - before))

# The text box holds what its limit lets in: the picture's first 32767 characters.
head -c 32767 "$work/picture" >"$work/cut"
start_time=$(ms)
xdotool key --delay 0 ctrl+v ctrl+a
pasted=$(wait_for_primary "$work/cut" "$start_time")
echo "typing a digit was answered in $idle ms, the paste in $pasted ms, with the same tools"
# The paste is answered 30-40 ms after the digit is here. Reading all of the copy before cutting
# it took 115-160 ms more, and a box without a limit took seconds to minutes.
(( pasted - idle < 100 )) || fail "the window took $((pasted - idle)) ms longer to answer the paste"
echo "PASS: the window answers the paste within 100 ms of answering a digit"

# The caret blinks in the full text box meanwhile.
sleep 1
before=$(cpu_ms)
sleep 1
used=$(($(cpu_ms) - before))
echo "processor time in the second after that: $used ms; with five digits in the box: $quiet ms"
((used < 50)) || fail "the window used $used ms of processor time in a second after the paste"
echo "PASS: a second after the paste the window is quiet"

xdotool mousemove $button click 1
check "the pasted picture is bad text: first message" "$(message Return)" "Incorrect value"
check "then the reminder" "$(message Escape)" "Remember: The smallest side must be 3"
save_picture "$work/after"
cmp -s "$work/picture" "$work/after" || fail "the picture of side 2000 did not stay"
echo "PASS: the picture of side 2000 stays"

close_form
echo "e2e paste: all checks passed"
