#!/usr/bin/env bash
# The program as a blind user meets it: Orca, the GNOME screen reader, runs headless on a private
# desktop, the program is driven by keyboard, and what Orca says is read from its debug log,
# where each utterance is a "SPEECH OUTPUT: '...'" line. Each step checks what a person hears.
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/x11_session.sh"
source "$here/a11y_session.sh"

# Orca will not start while another of this user's runs, on any display (a chroot sees the host's
# processes too): runs of this test take turns, each waits for any other Orca to end, and each
# ends its own before it lets go.
exec 9>"${TMPDIR:-/tmp}/stop-sign-orca-$(id -u).lock"
flock -w 600 9 || fail "another run of this test kept the lock for ten minutes"
log="$work/orca.log"
orca=
ended() { ! running "$1"; }
stop_orca() {
    [[ -n $orca ]] && kill "$orca" 2>/dev/null || return 0
    wait_for 5 ended "$orca" && return 0
    kill -KILL "$orca" 2>/dev/null || return 0
    wait_for 2 ended "$orca" || true
}
trap 'stop_orca; finish' EXIT
no_other_orca() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }

# Another run of this test, in a chroot of this machine say, is waited for below. An Orca of the
# user's own, one not writing a test's debug log, is a screen reader in use: never stopped and
# not waited for, and as this test cannot start its own beside it, the test is skipped.
users_own_orca() {
    local pid
    for pid in $(pgrep -u "$(id -u)" -x orca); do
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -e '--debug-file [^ ]*/orca\.log' ||
            { echo "$pid"; return 0; }
    done
    return 1
}
if own=$(users_own_orca); then
    echo "SKIPPED: Orca (pid $own) is this user's own screen reader, and a second cannot start" \
        "beside it; this test runs where no other Orca of this user does"
    exit 77
fi

# Waits until neither Orca nor the program has used the processor for half a second: Orca has
# then handled every event the program sent. A key pressed before that is handled first, and
# Orca takes the window it finds active from it, so that the window's own activation, still
# queued, is dropped as old news and a dialog that has just opened goes unannounced.
cpu_time() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo gone; }
settle() {
    local before now still=0
    before="$(cpu_time "$orca") $(cpu_time "$app")"
    for _ in $(seq 100); do
        sleep 0.1
        now="$(cpu_time "$orca") $(cpu_time "$app")"
        if [[ $now == "$before" ]]; then
            still=$((still + 1))
            [[ $still -ge 5 ]] && return 0
        else
            still=0 before=$now
        fi
    done
    fail "Orca or the program never went idle"
}

# Everything Orca has said after log line $1, an utterance a line prefixed by its line number,
# without the spaces around it that no one hears. The keys it echoes are left out: they follow
# its note that it presents a keyboard event.
said_since() {
    awk -v from="$1" '
        /Presenting keyboard event/ { key = NR }
        NR > from && /SPEECH OUTPUT: / {
            if (NR - key <= 3) next
            text = $0
            sub(/^.*SPEECH OUTPUT: \047/, "", text)
            sub(/\047 ?\[?\{[^{}]*\}\]?$/, "", text)
            gsub(/^ +| +$/, "", text)
            print NR "\t" text
        }' "$log"
}

# Waits until Orca has said each of the utterances $2... in that order since the last step,
# and passes the step $1 with what it heard. Orca writes its log through a buffer; Shift, a key
# it logs at length, pushes out what it has said.
heard=0
flush() {
    local echoed
    echoed=$(grep -c "SPEECH OUTPUT: 'left shift '" "$log" || true)
    for _ in $(seq 60); do
        xdotool key shift
        sleep 0.1
        [[ $(grep -c "SPEECH OUTPUT: 'left shift '" "$log") -gt $echoed ]] && return 0
    done
    fail "Orca's log stopped"
}
hear() {
    local step=$1
    shift
    local lines matched from
    # What the last key sets going may not have begun: settle would take the calm before it.
    sleep 0.2
    settle
    for _ in $(seq 60); do
        xdotool key shift
        sleep 0.25
        lines=$(said_since "$heard")
        matched=0 from=$heard
        for want in "$@"; do
            from=$(awk -F'\t' -v from="$from" -v want="$want" \
                '$1 > from && $2 == want { print $1; exit }' <<<"$lines")
            [[ -n $from ]] || break
            matched=$((matched + 1))
        done
        if [[ $matched -eq $# ]]; then
            # The step ends once the log holds everything said before one more Shift.
            flush
            said=$(said_since "$heard" | cut -f2)
            heard=$(wc -l <"$log")
            pass "$step: $(paste -sd'|' <<<"$said" | sed 's/|/ | /g')"
            return 0
        fi
    done
    printf 'FAIL: %s\n--- expected, in order\n%s\n--- Orca said\n%s\n' "$step" \
        "$(printf '%s\n' "$@")" "$(cut -f2 <<<"$lines")" >&2
    exit 1
}

# Orca follows a window from its start only once it listens on the bus; it takes no keys
# while no window has the focus, so its log cannot be pushed out before then. One started just
# as another Orca began ends at once: it is started again once that one is gone.
listens_or_ended() { on_the_bus orca || ended "$orca"; }
for _ in 1 2 3; do
    wait_for 120 no_other_orca || fail "another Orca of this user is running"
    : >"$log"
    orca --debug-file "$log" >"$work/orca.out" 2>&1 &
    orca=$!
    # Ended by stop_orca, which waits for it; the shell need not report how.
    disown "$orca"
    wait_for 30 listens_or_ended || true
    running "$orca" && break
done
on_the_bus orca || { cat "$work/orca.out" >&2; fail "Orca is not on the accessibility bus"; }

start "$program"
hear "Orca starts, then the main window is announced by its caption and the picture box has the focus" \
    "Screen reader on." "STOP Sign frame." "STOP sign read only text."

# A person who cannot see the window moves by Tab. (A click would do as well, but Orca then
# takes the focus from the mouse event and often stays silent.)
xdotool key Tab
hear "Tab: the button" "Draw the STOP sign push button."
xdotool key Tab
hear "Tab: the text box, named by its prompt" \
    "How many points must have one side of the octagon ? text."
xdotool key Tab
hear "Tab: the picture box, empty, is read-only text named by what it shows" "STOP sign read only text."
xdotool key Tab
hear "Tab: the button" "Draw the STOP sign push button."

xdotool key space
wait_for 5 probe_says 109 count || true
hear "Space on the button draws: the rows drawn are told, the focus stays" \
    "notification 10 rows drawn."
[[ $(grep -c "rows drawn" <<<"$said") -eq 1 ]] || fail "the draw was told more than once"
xdotool key shift+Tab
hear "after a draw, Shift+Tab: the picture box reads the row at the caret" \
    "STOP sign read only text." "4 star characters"
xdotool key Down
hear "Down: the next row" "*    *"
xdotool key Down
hear "Down: the row after it" "*      *"
# Held as a person holds it: Orca takes the modifiers of the last key it saw, and reads Ctrl+End
# as End (the character at the caret) when Ctrl is up before it reaches the caret's move.
xdotool keydown ctrl key End
sleep 0.2
settle
xdotool keyup ctrl
hear "Ctrl+End: the last row" "4 star characters"

# Orca's review of the window, a line at a time from the top (the keypad's 7 up, its 9 down):
# the button, then the rows. Bars with nothing to scroll are not there to be read as "blank".
for _ in $(seq 15); do
    xdotool key KP_7
    sleep 0.05
done
settle
flush
heard=$(wc -l <"$log")
for _ in $(seq 14); do
    xdotool key KP_9
    sleep 0.2
done
hear "flat review, line by line down from the top line" "Draw the STOP sign" "4 star characters" \
    "*  STOP  *" "4 star characters"
grep -qx "blank" <<<"$said" && fail "flat review read a blank line: $(paste -sd'|' <<<"$said")"

xdotool key Tab Tab
hear "Tab, Tab: back in the text box" "How many points must have one side of the octagon ? text."
xdotool key ctrl+a
xdotool type abc
xdotool key shift+Tab
hear "Shift+Tab: the button" "Draw the STOP sign push button."
# The message is spoken once, as the label of the OK button that has the focus.
xdotool key space
hear "bad text: the first message, spoken in its dialog" "alert stop-sign." \
    "Incorrect value OK push button."
grep -q "Remember" <<<"$said" && fail "the second message was spoken with the first"
# Enter and Escape close a message as the key comes up, as Space does: Qt, which holds each key
# until the accessibility bus says whether Orca wants it, never frees a key whose window has gone
# meanwhile (Qt 6.4), which the sanitizer build would report.
xdotool key Return
hear "Enter on OK: the second message, in a dialog of its own" \
    "alert stop-sign." "Remember: The smallest side must be 3 OK push button."
grep -q "Incorrect value" <<<"$said" && fail "the first message was spoken again"
xdotool key Escape
hear "Escape on OK: back on the button" "Draw the STOP sign push button."

xdotool key Tab
hear "Tab: the text box" "How many points must have one side of the octagon ? text."
xdotool key ctrl+a
xdotool type 2001
xdotool key shift+Tab
hear "Shift+Tab: the button" "Draw the STOP sign push button."
xdotool key space
hear "a side too large: its one message" "alert stop-sign." \
    "Remember: The largest side must be 2000 OK push button."
xdotool key space
hear "Space on OK: back on the button" "Draw the STOP sign push button."

# However the message was opened, and answered, it is spoken exactly once: Orca hears of a click
# late, and may take the dialog for a window it already knew, presenting only its focus.
largest="Remember: The largest side must be 2000"
drawn="notification 13 rows drawn."
answers=(Return Escape space)
answered=0
# Waits until Orca has said $2 (the message unless given) after step $1; it must have said it
# once, and a message must come without word of a draw.
spoken_once() {
    local step=$1 sentence=${2:-$largest} times
    sleep 0.2
    settle
    for _ in $(seq 60); do
        xdotool key shift
        sleep 0.25
        said_since "$heard" | cut -f2 | grep -qF -- "$sentence" || continue
        flush
        said=$(said_since "$heard" | cut -f2)
        heard=$(wc -l <"$log")
        times=$(grep -cF -- "$sentence" <<<"$said")
        [[ $times -eq 1 ]] || fail "$step: '$sentence' spoken $times times: $(paste -sd'|' <<<"$said")"
        [[ $sentence == "$drawn" ]] || ! grep -q "rows drawn" <<<"$said" ||
            fail "$step: a draw was told with the message: $(paste -sd'|' <<<"$said")"
        pass "$step: $(paste -sd'|' <<<"$said" | sed 's/|/ | /g')"
        return 0
    done
    fail "$step: '$sentence' was not spoken: $(said_since "$heard" | cut -f2 | paste -sd'|')"
}
no_message() { ! xdotool search --onlyvisible --name '^stop-sign$' >/dev/null; }
refocus=:
answer() { # step: closes the message with the next of the answers; back on the button
    local key=${answers[answered++ % ${#answers[@]}]}
    xdotool key "$key"
    wait_for 10 no_message || fail "$1: $key left the message open"
    $refocus
    hear "$1, answered with $key: back on the button" "Draw the STOP sign push button."
    grep -qF -- "$largest" <<<"$said" && fail "$1: the message was spoken again as it closed"
    grep -q "rows drawn" <<<"$said" && fail "$1: the last draw was told again as the message closed"
    return 0
}
side_in_the_text_box() { # side, setting: typed there from the button, and back on the button
    xdotool key Tab
    hear "$2: Tab to the text box" "How many points must have one side of the octagon ? text."
    xdotool key ctrl+a
    xdotool type "$1"
    xdotool key shift+Tab
    hear "$2: $1 typed, Shift+Tab back to the button" "Draw the STOP sign push button."
}
draws() { # setting: three draws each by Space, Enter and a click, each told once
    local way i
    side_in_the_text_box 5 "$1"
    for way in space Return click; do
        for i in 1 2 3; do
            if [[ $way == click ]]; then
                xdotool mousemove $button click 1
            else
                xdotool key "$way"
            fi
            spoken_once "$1, a draw by $way ($i)" "$drawn"
        done
    done
    side_in_the_text_box 2001 "$1"
}
# Another window, not the program's, that is active before a click into the form.
xmessage -geometry -0-0 "another window" >/dev/null 2>&1 &
pids+=($!)
other=$(window_of '^xmessage$') || fail "no other window"
presses() { # setting: five presses each of Space, Enter, a click, a click from the other window
    local i
    activate "$other"
    settle
    activate "$form"
    hear "$1: the form active again, its button has the focus" "Draw the STOP sign push button."
    grep -q "rows drawn" <<<"$said" && fail "$1: the last draw was told again as the form came back"
    draws "$1"
    for i in 1 2 3 4 5; do
        xdotool key space
        spoken_once "$1, Space on the button ($i)"
        answer "$1, Space on the button ($i)"
    done
    for i in 1 2 3 4 5; do
        xdotool key Return
        spoken_once "$1, Enter on the button ($i)"
        answer "$1, Enter on the button ($i)"
    done
    for i in 1 2 3 4 5; do
        xdotool mousemove $button click 1
        spoken_once "$1, a click on the button ($i)"
        answer "$1, a click on the button ($i)"
    done
    for i in 1 2 3 4 5; do
        activate "$other"
        settle
        xdotool mousemove $button click 1
        spoken_once "$1, a click on the button from another window ($i)"
        answer "$1, a click on the button from another window ($i)"
    done
}
activate() { xdotool windowactivate --sync "$1"; }
presses "openbox"

# Without a window manager the program activates its windows itself.
openbox --exit
wm_is_gone() { ! wm_is_up; }
wait_for 10 wm_is_gone || fail "openbox did not end"
activate() { xdotool windowfocus --sync "$1"; }
# The form is where its frame was: the button has moved.
read -r X Y _ < <(geometry_of "$form")
button=$(on_screen Button1 1)
# Nothing gives the focus back to the form when the message closes, and X leaves it where the
# pointer is, which Qt does not count: the focus is given to another window and back.
refocus_form() {
    activate "$other"
    activate "$form"
}
refocus=refocus_form
presses "no window manager"
# Back with one, which closes the form as its close button does.
openbox >>"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 10 wm_is_up || fail "openbox did not start again"

# Qt holds each key a while, asking the accessibility bus whether Orca wants it, and would leave
# those still held unfreed if it ended now.
settle
close_form
echo "e2e_orca: all checks passed"
