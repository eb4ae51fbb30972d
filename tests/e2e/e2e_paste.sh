#!/usr/bin/env bash
# A careless paste in the real window: the picture of side 2000, copied from the box below and
# pasted into the text box. The text box keeps what it can hold, the window answers at once and
# then goes quiet, and a press answers the text as bad with the picture kept.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"

ms() { date +%s%3N; }
# The process's processor time so far, in ms.
cpu_ms() { awk -v tick="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / tick) }' "/proc/$app/stat"; }

# Select-all and copy in the box below, into file $1: a picture of 36 MB is better kept out of
# the shell's variables.
copied_into() {
    timeout 10 xclip -o -selection clipboard >"$1" 2>/dev/null || true
    [[ $(head -c 16 "$1") != "$nothing" ]]
}
save_picture() {
    forget_clipboard
    click_on "$memo"
    xdotool key ctrl+a ctrl+c
    wait_for 20 copied_into "$1" || fail "nothing copied from the box below"
}

# Asks again at once rather than every tenth of a second: the time it takes is what is measured.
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
press_with 2000
save_picture "$work/picture"
check "the box below holds the 5998 rows of 5998 characters of side 2000" \
    "$(awk 'length($0) != 5998 { wrong++ } END { print NR, wrong + 0 }' "$work/picture")" "5998 0"

# In the text box, its text selected: the selection is X's primary selection from then on.
click_on "$edit"
xdotool key ctrl+a
printf 20009 >"$work/typed"
start_time=$(ms)
xdotool key --delay 0 End 9 ctrl+a
idle=$(wait_for_primary "$work/typed" "$start_time")
# The processor time the window takes in the second that starts a second from now: what is
# measured is the time itself, so these are no waits for anything to be seen.
second_after_a_second() {
    sleep 1
    local before
    before=$(cpu_ms)
    sleep 1
    echo $(($(cpu_ms) - before))
}
# What the caret's blinking costs in a box of five digits, for scale.
quiet=$(second_after_a_second)

# The text box holds what its limit lets in: the picture's first 32767 characters.
head -c 32767 "$work/picture" >"$work/cut"
start_time=$(ms)
xdotool key --delay 0 ctrl+v ctrl+a
pasted=$(wait_for_primary "$work/cut" "$start_time")
echo "typing a digit was answered in $idle ms, the paste in $pasted ms, with the same tools"
# The paste is answered 30-40 ms after the digit is here. Reading all of the copy before cutting
# it took 115-160 ms more, and a box without a limit took seconds to minutes.
(( pasted - idle < 100 )) || fail "the window took $((pasted - idle)) ms longer to answer the paste"
pass "the window answers the paste within 100 ms of answering a digit"

# The caret blinks in the full text box meanwhile.
used=$(second_after_a_second)
echo "processor time in the second after that: $used ms; with five digits in the box: $quiet ms"
((used < 50)) || fail "the window used $used ms of processor time in a second after the paste"
pass "a second after the paste the window is quiet"

xdotool mousemove $button click 1
check "the pasted picture is bad text: first message" "$(message Return)" "Incorrect value"
check "then the reminder" "$(message Escape)" "Remember: The smallest side must be 3"
save_picture "$work/after"
cmp -s "$work/picture" "$work/after" || fail "the picture of side 2000 did not stay"
pass "the picture of side 2000 stays"

close_form
echo "e2e paste: all checks passed"
