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
            sub(/\047 ?\{[^{}]*\}$/, "", text)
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
    "Screen reader on." "STOP Sign frame." "read only text."

# A person who cannot see the window moves by Tab. (A click would do as well, but Orca then
# takes the focus from the mouse event and often stays silent.)
xdotool key Tab
hear "Tab: the button" "Draw the STOP sign push button."
xdotool key Tab
hear "Tab: the text box, named by its prompt" \
    "How many points must have one side of the octagon ? text."
xdotool key Tab
hear "Tab: the picture box, empty, is read-only text" "read only text."
xdotool key Tab
hear "Tab: the button" "Draw the STOP sign push button."

xdotool key space
wait_for 5 probe_says 109 count || true
xdotool key shift+Tab
hear "after a draw, Shift+Tab: the picture box reads the row at the caret" \
    "read only text." "4 star characters"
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

xdotool key Tab Tab
hear "Tab, Tab: back in the text box" "How many points must have one side of the octagon ? text."
xdotool key ctrl+a
xdotool type abc
xdotool key shift+Tab
hear "Shift+Tab: the button" "Draw the STOP sign push button."
xdotool key space
hear "bad text: the first message, spoken in its dialog" "alert stop-sign." "Incorrect value."
grep -q "Remember" <<<"$said" && fail "the second message was spoken with the first"
# Each message is answered with Space on its OK button, which closes it as the key comes up.
# Enter closes it as the key goes down, and Qt, which holds each key until the accessibility bus
# says whether Orca wants it, never frees a key whose window has gone meanwhile (Qt 6.4).
xdotool key space
hear "Space on OK: the second message, in a dialog of its own" \
    "alert stop-sign." "Remember: The smallest side must be 3."
grep -q "Incorrect value" <<<"$said" && fail "the first message was spoken again"
xdotool key space
hear "Space on OK: back on the button" "Draw the STOP sign push button."

xdotool key Tab
hear "Tab: the text box" "How many points must have one side of the octagon ? text."
xdotool key ctrl+a
xdotool type 2001
xdotool key shift+Tab
hear "Shift+Tab: the button" "Draw the STOP sign push button."
xdotool key space
hear "a side too large: its one message" "alert stop-sign." \
    "Remember: The largest side must be 2000."
xdotool key space
hear "Space on OK: back on the button" "Draw the STOP sign push button."

# Qt holds each key a while, asking the accessibility bus whether Orca wants it, and would leave
# those still held unfreed if it ended now.
settle
close_form
echo "e2e_orca: all checks passed"
