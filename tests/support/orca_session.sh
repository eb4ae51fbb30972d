# What the Orca tests share: Orca, the GNOME screen reader, headless on the private desktop of
# x11_session.sh and a11y_session.sh, what it says read from its debug log, where each utterance
# is a "SPEECH OUTPUT: '...'" line, and a person's ways with the program by keyboard and mouse,
# each step checked by what is heard. Sourced by the e2e_orca_* scripts, after $program is set;
# Orca is running once this has been sourced.
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/x11_session.sh"
source "$here/a11y_session.sh"

# Orca declines to start beside another Orca of its session (orca_line_buffered.py): this
# desktop's bus is the test's own, so these tests run side by side, and beside the user's own
# screen reader, which they neither stop nor wait for.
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

# Waits until neither Orca nor the program has used the processor, or waited for it, for half a
# second: Orca has then handled every event the program sent, and said all it will say of them. A key pressed
# before that is handled first, and Orca takes the window it finds active from it, so that the
# window's own activation, still queued, is dropped as old news and a dialog that has just opened
# goes unannounced. On a busy machine a process ready to run may wait its turn with its time
# unchanged: one in that state (R) is not idle. The times are read without starting a process,
# which would take the processor from the two being watched.
ticks=
cpu_times() { # sets $ticks to the processor times of Orca and the program, "busy" if one waits
    local pid line fields
    ticks=
    for pid in "$orca" "$app"; do
        if read -r line 2>/dev/null <"/proc/$pid/stat"; then
            read -r -a fields <<<"${line##*) }"
            [[ ${fields[0]} != R ]] || { ticks="busy $EPOCHREALTIME"; return 0; }
            ticks+="$((fields[11] + fields[12])) "
        else
            ticks+="gone "
        fi
    done
}
settle() {
    local before since deadline=$((${EPOCHREALTIME//[!0-9]/} + 10000000)) now
    cpu_times
    before=$ticks since=${EPOCHREALTIME//[!0-9]/}
    while :; do
        sleep 0.05
        cpu_times
        now=${EPOCHREALTIME//[!0-9]/}
        if [[ $ticks != "$before" ]]; then
            before=$ticks since=$now
        elif ((now - since >= 500000)); then
            return 0
        fi
        ((now < deadline)) || fail "Orca or the program never went idle"
    done
}

# Orca opens its log a line at a time (orca_line_buffered.py): what it has said is there already.
# A step reads what was said since the end of the last, $heard bytes into the log.
heard=0
log_size() { stat -c %s "$log"; }
# Everything Orca has said from byte $1 of the log (to byte $2 if given), an utterance a line
# prefixed by its line number there, without the spaces around it that no one hears. The keys it
# echoes are left out: they follow its note that it presents a keyboard event.
said_since() {
    tail -c +$(($1 + 1)) "$log" | head -c "$((${2:-$(log_size)} - $1))" | awk '
        /Presenting keyboard event/ { key = NR }
        /SPEECH OUTPUT: / {
            if (key && NR - key <= 3) next
            text = $0
            sub(/^.*SPEECH OUTPUT: \047/, "", text)
            sub(/\047 ?\[?\{[^{}]*\}\]?$/, "", text)
            gsub(/^ +| +$/, "", text)
            print NR "\t" text
        }'
}
# Whether Orca has said each of the utterances $1... in that order since the last step.
said_in_order() {
    said_since "$heard" | awk -F'\t' -v wants="$(printf '%s\036' "$@")" '
        BEGIN { count = split(wants, want, "\036") - 1; matched = 0 }
        matched < count && $2 == want[matched + 1] { matched++ }
        END { exit matched < count }'
}
# Whether Orca has shown line $2 on the braille display since byte $1 of its log, as it does
# with a notification's text, which it keeps in its list of notifications too.
brailled_since() {
    tail -c +$(($1 + 1)) "$log" | sed -n "s/^[0-9:.]* - BRAILLE LINE:  '\(.*\)'\$/\1/p" |
        grep -qxF -- "$2"
}
# Whether Orca has said $1 since the last step.
has_said() { said_since "$heard" | cut -f2 | grep -qF -- "$1"; }
# Ends a step once Orca has said all it will say of it: $said is what it said since the last.
step_heard() {
    local end
    settle
    end=$(log_size)
    said=$(said_since "$heard" "$end" | cut -f2)
    heard=$end
}
# What a failed step shows beside what was said: the events Orca was told of since byte $1 of
# its log, and which window has X's focus.
told_since() {
    echo "--- events Orca was told of"
    tail -c +$(($1 + 1)) "$log" | sed -n 's/^[0-9:.]* - EVENT MANAGER: \([a-z:-]* for .*\)$/\1/p'
    echo "--- X's focus: $(xdotool getwindowfocus 2>&1) (the form ${form:-?}, the other ${other:-?})"
}
# What Orca said in the step, as a pass reports it.
heard_as() { paste -sd'|' <<<"$said" | sed 's/|/ | /g'; }
# A step that waited in vain first says whether Orca had ended meanwhile, and how.
orca_still_runs() {
    running "$orca" || { cat "$work/orca.out" >&2; fail "$1: Orca has ended"; }
}
# Waits until Orca has said each of the utterances $2... in that order since the last step,
# and passes the step $1 with all it heard.
hear() {
    local step=$1
    shift
    if ! wait_for 20 said_in_order "$@"; then
        orca_still_runs "$step"
        printf 'FAIL: %s\n--- expected, in order\n%s\n--- Orca said\n%s\n' "$step" \
            "$(printf '%s\n' "$@")" "$(said_since "$heard" | cut -f2)" >&2
        told_since "$heard" >&2
        exit 1
    fi
    step_heard
    pass "$step: $(heard_as)"
}

# Orca follows a window from its start only once it listens on the bus.
listens_or_ended() { on_the_bus orca || ended "$orca"; }
: >"$log"
/usr/bin/python3 "$here/orca_line_buffered.py" --debug-file "$log" >"$work/orca.out" 2>&1 &
orca=$!
# Ended by stop_orca, which waits for it; the shell need not report how.
disown "$orca"
wait_for 30 listens_or_ended || true
on_the_bus orca || { cat "$work/orca.out" >&2; fail "Orca is not on the accessibility bus"; }

# The program started, announced, and Tab to its button: where every test's road begins.
opening() {
    start "$program"
    local step="Orca starts, then the main window is announced by its caption"
    hear "$step and the picture box has the focus" \
        "Screen reader on." "STOP Sign frame." "STOP sign read only text."
    # A person who cannot see the window moves by Tab. (A click would do as well, but Orca then
    # takes the focus from the mouse event and often stays silent.)
    xdotool key Tab
    hear "Tab: the button" "Draw the STOP sign push button."
}
# Space on the button, with nothing typed: the default side drawn and told once, in speech and
# on the braille display.
first_draw() {
    local from=$heard
    xdotool key space
    wait_for 5 probe_says 109 count || true
    hear "Space on the button draws: the rows drawn are told, the focus stays" \
        "notification." "10 rows drawn."
    [[ $(grep -c "rows drawn" <<<"$said") -eq 1 ]] || fail "the draw was told more than once"
    brailled_since "$from" "10 rows drawn" || fail "the draw's sentence is not on the braille display"
    pass "the draw's sentence is on the braille display"
}
# Qt holds each key a while, asking the accessibility bus whether Orca wants it, and would leave
# those still held unfreed if it ended now.
closing() {
    settle
    close_form
}

# However the message was opened, and answered, it is spoken exactly once: Orca hears of a click
# late, and may take the dialog for a window it already knew, presenting only its focus.
largest="Remember: The largest side must be 2000"
drawn="13 rows drawn."
answers=(Return Escape space)
answered=0
# Waits until Orca has said $2 (the message unless given) after step $1; it must have said it
# once, and a message must come without word of a draw.
spoken_once() {
    local step=$1 sentence=${2:-$largest} times from=$heard
    wait_for 20 has_said "$sentence" || {
        orca_still_runs "$step"
        fail "$step: '$sentence' was not spoken: $(said_since "$heard" | cut -f2 | paste -sd'|')"
    }
    step_heard
    times=$(grep -cF -- "$sentence" <<<"$said")
    [[ $times -eq 1 ]] || fail "$step: '$sentence' spoken $times times: $(paste -sd'|' <<<"$said")"
    [[ $sentence == "$drawn" ]] || ! grep -q "rows drawn" <<<"$said" ||
        fail "$step: a draw was told with the message: $(paste -sd'|' <<<"$said")"
    [[ $sentence != "$drawn" ]] || brailled_since "$from" "${drawn%.}" ||
        fail "$step: the draw's sentence is not on the braille display"
    pass "$step: $(heard_as)"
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
# Another window, not the program's, that is active before a click into the form. It is made
# active here, and Orca left to hear the form lose the focus to it, before anything is pressed:
# the window manager's own activation of a new window may otherwise take the focus back from the
# form just after the test gave it.
activate() { xdotool windowactivate --sync "$1"; }
other_window() {
    xmessage -geometry -0-0 "another window" >/dev/null 2>&1 &
    pids+=($!)
    other=$(window_of '^xmessage$') || fail "no other window"
    activate "$other"
    settle
}
# Orca forgets where the focus was in a window that loses the activation within a second of a
# key, as when a person switches windows, and keeps it otherwise: given back, the window then has
# nothing new to tell. A Shift, which nothing else heeds, stands for the person's key; should
# Orca be more than a second late with the news all the same, the form is left again.
orca_let_go_since() { tail -c +$(($1 + 1)) "$log" | grep -qF "New locusOfFocus is null"; }
leave_the_form() { # setting
    local since
    for _ in 1 2 3; do
        since=$(log_size)
        xdotool key shift
        activate "$other"
        settle
        # Qt must have let the form go, or it has no activation to tell once it is given back.
        wait_for 10 probe_says inactive active || {
            told_since "$since" >&2
            fail "$1: the form stayed active once another window had the focus"
        }
        orca_let_go_since "$since" && return 0
        activate "$form"
        settle
    done
    told_since "$since" >&2
    fail "$1: Orca kept the form's focus three times when another window took it"
}
presses() { # setting: five presses each of Space, Enter, a click, a click from the other window
    local i
    # Back on the form, which the other window took the activation from as it opened: what Orca
    # says of that depends on how soon after the last key it opened.
    activate "$form"
    step_heard
    grep -q "rows drawn" <<<"$said" && fail "$1: the last draw was told again as the form came back"
    leave_the_form "$1"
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
