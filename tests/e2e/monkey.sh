#!/usr/bin/env bash
# A monkey in the real window: keys, clicks, drags, the wheel, pastes, resizes, presses and
# messages, chosen at random from a seed so that a seed replays its run, on Xvfb under openbox.
# Beside it another program (tests/support/drop_target) reads the clipboard and the primary selection
# each time they change, and takes drags of the box's selection at any side; a screen reader's
# questions go over the accessibility bus the moment a press is made. Every few actions, and
# after each drag, a press of bad text must bring up its message within a second. Any
# sanitizer report, crash, hang or unanswered press fails the run with the seed and the last
# actions; each run ends with the window closed, exit status 0 and no report.
#
# monkey.sh PROGRAM [SECONDS [SEED...]]: runs the seeds in turn, a fresh program for each, for
# MONKEY_ACTIONS actions each (200 unless set) or until SECONDS (60 unless given) are up.
# MONKEY_DROP_TARGET is the other program, tests/support/drop_target beside PROGRAM unless set. Every
# fourth seed runs under an address-space limit near what a draw of side 2000 takes: there
# MONKEY_LIMITED_PROGRAM, a build without AddressSanitizer, which reserves terabytes of address
# space; where it is not set, those seeds run PROGRAM without a limit. Every fourth seed from
# the second runs under a style sheet that asks of the messages sizes beyond any screen: padding
# of 30000 pixels, or type of 2000. The form is left as it is: under the same sheet its box
# below shows no text to select or drag.
set -euo pipefail
program=$(realpath "$1")
seconds=${2:-60}
seeds=("${@:3}")
[[ ${#seeds[@]} -gt 0 ]] || seeds=(1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16)
actions_per_seed=${MONKEY_ACTIONS:-200}
ping_every=${MONKEY_PING_EVERY:-20}
here=$(dirname "$(realpath "$0")")
# The sanitizers' settings of make test, where the caller gives none.
export ASAN_OPTIONS=${ASAN_OPTIONS-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS-suppressions=$here/../support/lsan.supp}
drop_target=$(realpath -m "${MONKEY_DROP_TARGET:-$(dirname "$program")/tests/support/drop_target}")
[[ -x $drop_target ]] || { echo "monkey: no drop target $drop_target: build the target" \
    "drop_target, or name it in MONKEY_DROP_TARGET" >&2; exit 2; }
limited_program=
[[ -z ${MONKEY_LIMITED_PROGRAM:-} ]] || limited_program=$(realpath "$MONKEY_LIMITED_PROGRAM")
source "$here/../support/x11_session.sh"
source "$here/../support/a11y_session.sh"
accessibility_on
screen=${screen_size:-1600x1200}
screen_width=${screen%x*} screen_height=${screen#*x}
# Under openbox a drag released at the screen's top edge never ends: drags stay below this.
top_margin=40

# One desktop: openbox turns the wheel over the desktop into a change of desktop, which would
# take the window out of sight.
wmctrl -n 1
# The messages' caption: the program's file name cut at its first dot, the rest in lower case.
caption_of() {
    local name rest
    name=$(basename "$1")
    name=${name%%.*}
    rest=${name:1}
    echo "${name:0:1}${rest,,}"
}
title=$(caption_of "$program")
messages=("Incorrect value" "Remember: The smallest side must be 3"
    "Remember: The largest side must be 2000" "Not enough memory to draw the STOP sign")
printf %s "$nothing" >"$work/nothing"

# The other program, for the whole run: its field at the screen's top left, where the window
# never goes but when it grows past the screen, and each thing it got, a line in target.log.
"$drop_target" >"$work/target.log" 2>&1 &
target=$!
pids+=("$target")
target_said_ready() { grep -q '^ready' "$work/target.log"; }
wait_for 10 target_said_ready ||
    { cat "$work/target.log" >&2; fail "the drop target did not start"; }
field=$(window_of '^Drop target$') || fail "no window of the drop target"
read -r fx fy fw fh < <(geometry_of "$field")
read -r TX TY TW TH < <(geometry_of "$(frame_of "$field")")
# What the target reported of kind $1 (offered, dropped, clipboard, selection): how many times,
# and the counts after the first $2 of them, one a line.
reports_of() { grep -c "^$1 " "$work/target.log" || true; }
counts_since() {
    awk -v what="$1" -v after="$2" '$1 == what && ++seen > after { print $2 }' "$work/target.log"
}
# The most bytes one X request carries: a drop is handed over in one property change, whose
# request takes 24 bytes and, as a big request, 4 more for its length.
largest_drop=$(($(xdpyinfo | awk '/maximum request size/ { print $4 }') - 28))

# A 64-bit linear congruential generator, the same in every bash: R is a number in [0, $1).
seed_random() { rng=$(($1 * 2654435761 + 12345)); rand 2; rand 2; }
rand() {
    rng=$((rng * 6364136223846793005 + 1442695040888963407))
    R=$((((rng >> 33) & 0x7fffffff) % $1))
}
pick() { rand $#; local all=("$@"); P=${all[R]}; } # P: one of the arguments
between() { rand $(($2 - $1 + 1)); R=$(($1 + R)); } # R in [$1, $2]

# The last actions, for the report.
ring=()
step=0
note() {
    local ms=$((${EPOCHREALTIME//[!0-9]/} / 1000 - run_started))
    ring+=("#$step at $((ms / 1000)).$((ms / 100 % 10)) s: $*")
    ((${#ring[@]} <= 30)) || ring=("${ring[@]:1}")
}

# What the program's stderr holds when a sanitizer spoke.
sanitizer_pattern='(Address|Leak|UndefinedBehavior|Thread|Memory)Sanitizer|runtime error:|SUMMARY: '
sanitizer_report() { grep -Eq "$sanitizer_pattern" "$work/program.log" 2>/dev/null; }
# /proc/PID/stat's state letter; empty once the program is gone. A zombie has ended.
state() {
    local line
    read -r line 2>/dev/null <"/proc/$app/stat" || { S=; return; }
    line=${line##*) }
    S=${line%% *}
    [[ $S != Z ]] || S=
}
# How the program ended, once it has: its exit status, or the signal that ended it.
ending() {
    local status=0
    wait "$app" 2>/dev/null || status=$?
    if ((status > 128)); then
        echo "ended by SIG$(kill -l $((status - 128))) (exit status $status)"
    else echo "ended with exit status $status"; fi
}

report() {
    set +e
    local shot=${TMPDIR:-/tmp}/monkey-seed-${seed:-none}.png
    import -window root "$shot" 2>/dev/null || shot=
    local whole_log=${TMPDIR:-/tmp}/monkey-seed-${seed:-none}.log
    cp "$work/program.log" "$whole_log" 2>/dev/null || whole_log=
    {
        local limit_said=${limit_mb:+, under a limit of VmSize + $limit_mb MB}
        echo "--- monkey: seed $seed, action $step$limit_said; replay with:"
        echo "    MONKEY_ACTIONS=$actions_per_seed MONKEY_DROP_TARGET=$drop_target" \
            "${limited_program:+MONKEY_LIMITED_PROGRAM=$limited_program }bash $0 $program" \
            "$seconds $seed"
        [[ -z $shot ]] || echo "--- the screen at the failure: $shot"
        [[ -z $whole_log ]] || echo "--- the program's whole output: $whole_log"
        echo "--- the last actions:"
        printf '    %s\n' "${ring[@]}"
        [[ -z ${stopped:-} ]] || echo "--- the run was stopped from outside (TERM or INT)"
        if [[ -n ${app:-} ]]; then
            state
            if [[ -z $S && -n ${closing:-} ]]; then echo "--- the window closed, the program $(ending)"
            elif [[ -z $S ]]; then echo "--- the program crashed: $(ending)"
            elif [[ $S == [Tt] ]]; then echo "--- the program hangs: it is stopped (state $S)"
            else
                echo "--- the program is still running, state $S"
                # Where each of its threads waits: a hang, or an idle program the keys never reached.
                if command -v gdb >/dev/null; then
                    echo "--- its threads:"
                    timeout 30 gdb -q -p "$app" -batch -ex "thread apply all bt 12" 2>&1 |
                        grep -E '^(Thread|#)' | head -80
                fi
            fi
            ! sanitizer_report || echo "--- a sanitizer report in the program's output"
            echo "--- the program's output (last 80 lines):"
            tail -n 80 "$work/program.log"
        fi
        running "$target" || echo "--- the drop target has ended"
        echo "--- what the drop target got last:"
        tail -n 12 "$work/target.log" | sed 's/^/    /'
        if [[ -s $work/reader.log ]]; then
            echo "--- the accessibility reader's errors:"
            tail -n 20 "$work/reader.log"
        fi
    } >&2
}
trap 'status=$?; ((status == 0)) || report; finish' EXIT
# A timeout's TERM ends the run through the same report and clean-up.
trap 'stopped=1; exit 143' TERM INT

# After every action: the program still running, with nothing reported.
check_program() {
    state
    [[ -n $S ]] || fail "the program crashed: $(ending)"
    sanitizer_report && fail "a sanitizer report"
    [[ $S != [Tt] ]] || fail "the program hangs: it is stopped (state $S)"
    running "$target" || fail "the drop target has ended: $(tail -n 5 "$work/target.log")"
    local key value rest
    while read -r key value rest; do
        [[ $key != VmRSS: ]] && continue
        rss=$value
        ((rss <= rss_peak)) || rss_peak=$rss
        break
    done <"/proc/$app/status"
}

# The client area's place and size on the screen, and its frame's: X Y W H, FX FY FW FH.
locate() {
    read -r X Y W H < <(geometry_of "$form")
    read -r FX FY FW FH < <(geometry_of "$frame")
}
# A random point of rectangle $1..$4 (screen coordinates) that is on the screen, below the top
# margin: PX PY. Fails when none of it is.
point_in() {
    local left=$(($1 > 0 ? $1 : 0)) top=$(($2 > top_margin ? $2 : top_margin))
    local right=$(($1 + $3 < screen_width ? $1 + $3 : screen_width))
    local bottom=$(($2 + $4 < screen_height ? $2 + $4 : screen_height))
    rand 1000
    PX=$((left + R * (right - left) / 1000))
    rand 1000
    PY=$((top + R * (bottom - top) / 1000))
    ((right > left && bottom > top))
}
# A random point of a control or of the client area, as its bounds in the client area say;
# the box below fills the client area under its top.
point_on() { # edit | button | memo | label | client
    case $1 in
    edit) point_in $((X + 272)) $((Y + 16)) 33 21 ;;
    button) point_in $((X + 8)) $((Y + 32)) 153 25 ;;
    label) point_in $((X + 8)) $((Y + 16)) 257 13 ;;
    memo) point_in "$X" $((Y + 69)) "$W" $((H - 69)) ;;
    client) point_in "$X" "$Y" "$W" "$H" ;;
    esac
}
# A point anywhere on the screen below the margin but off the window's frame, whose buttons
# would close or shade it: on the desktop, where openbox does nothing with the left button.
# Off the drop target's too, which would take the focus and the keys.
point_off() {
    local tries
    for tries in 1 2 3 4; do
        point_in 0 0 "$screen_width" "$screen_height"
        ((PX < FX || PX >= FX + FW || PY < FY || PY >= FY + FH)) &&
            ((PX < TX || PX >= TX + TW || PY < TY || PY >= TY + TH)) && return 0
    done
    return 1
}
# A point of control $1, or else of the client area, or else off the window: a window resized
# to a few pixels may have none of itself on the screen below the margin. Failing all three, the
# middle of the screen.
point_on_or_off() {
    point_on "$1" || point_on client || point_off ||
        { PX=$((screen_width / 2)) PY=$((screen_height / 2)); }
}
# A point of a random kind: mostly the controls, then the rest of the window, then off it.
random_point() {
    pick edit edit edit memo memo memo button label client client off
    if [[ $P == off ]]; then
        point_off || point_on_or_off client
    else
        point_on_or_off "$P"
    fi
}

# The pointer, used as a person uses it: xdotool's arguments, mousemove X Y among them, then a
# wait until the X server has moved the pointer where the last move put it. Openbox takes each
# press on a window synchronously, and the server holds the pointer still until openbox lets it
# go: what comes meanwhile is queued, the queued presses land where the last queued move ends,
# and keys go on at once, ahead of them. A person sees the pointer lag and waits; so does this.
pointer() {
    xdotool "$@"
    local args=("$@") i x= y=
    for ((i = 0; i < ${#args[@]} - 2; i++)); do
        [[ ${args[i]} != mousemove ]] || x=${args[i + 1]} y=${args[i + 2]}
    done
    [[ -n $x ]] || return 0
    # A move of a pixel aside and back, each waited for: answered once the queue is through.
    local aside=$((x > 0 ? x - 1 : x + 1))
    timeout 20 xdotool mousemove --sync "$aside" "$y" mousemove --sync "$x" "$y" ||
        fail "the pointer did not come to $x,$y within 20 s: the X server holds it still"
}
# xdotool reads the text it types in the locale's encoding: the non-ASCII text needs UTF-8,
# whatever locale the machine runs the tests in.
type_text() { LC_ALL=C.UTF-8 xdotool type --delay "$1" -- "$2"; } # delay in ms, text
dialog_up() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1; }
# Closes every message up with Escape, waiting a little for the reminder that follows bad text.
dismiss_messages() {
    local dialog count=0
    while :; do
        dialog=$(dialog_up) || true
        if [[ -z $dialog ]]; then
            ((count > 0)) || return 0
            sleep 0.3
            dialog=$(dialog_up) || true
            [[ -n $dialog ]] || return 0
        fi
        ((++count <= 6)) || fail "messages keep coming"
        timeout 5 xdotool windowactivate --sync "$dialog" key Escape 2>/dev/null || true
        wait_for 2 window_gone "$dialog" && continue
        # The keys may have gone to another window: then its button, which needs no focus.
        note "the message did not close with Escape: its button instead"
        click_ok "$dialog"
        wait_for 2 window_gone "$dialog" ||
            fail "a message closed neither with Escape nor with a click on its button"
    done
}
click_ok() { # the one button, centred at the foot of dialog $1
    local x y width height
    read -r x y width height < <(geometry_of "$1")
    pointer mousemove $((x + width / 2)) $((y + height - 20)) click 1
}
# The window back where a person can use it: no message or menu up, the text box and the
# button on the screen. Draws no random number, so that a seed's actions stay the same.
settle() {
    wait_for 30 idle || fail "the program has been busy for 30 s"
    dismiss_messages
    xdotool key Escape
    if ! viewable; then
        wmctrl -i -a "$form"
        wait_for 3 viewable || fail "the window is out of sight and does not come back"
    fi
    locate
    if ((W < 321 || H < 294 || X < 0 || Y < top_margin || X + W > screen_width ||
        Y + H > screen_height)); then
        timeout 5 xdotool windowsize "$form" 321 294 windowmove "$form" 397 282 || true
        wait_for 3 restored || fail "the window did not come back to 321x294 at 397,282"
    fi
}
# Whether the program (or process $1) took under 20 ms of processor time in the last 100 ms:
# a large picture drawn before is done, so that a press is timed alone.
cpu_ticks() {
    local line fields
    read -r line 2>/dev/null <"/proc/${1:-$app}/stat" ||
        { check_program; fail "process ${1:-$app} has ended"; }
    read -ra fields <<<"${line##*) }"
    T=$((fields[11] + fields[12]))
}
idle() {
    local before
    cpu_ticks "$@"
    before=$T
    sleep 0.1
    cpu_ticks "$@"
    ((T - before <= 2))
}
viewable() { xwininfo -id "$form" | grep -q "Map State: IsViewable"; }
restored() { locate; ((W == 321 && H == 294 && X >= 0 && Y >= top_margin)); }

# The text box cleared and given text $1, typed. When $2 is set the form must take the focus,
# once any message that a press just before still brings up is closed.
type_into_edit() {
    local tries=0
    point_on edit
    until pointer mousemove "$PX" "$PY" click 1 && wait_for 2 has_focus; do
        [[ -n ${2:-} ]] || break
        ((++tries < 3)) || fail "the form did not take the focus, which is on" \
            "'$(xdotool getwindowfocus getwindowname 2>&1)'"
        dismiss_messages
    done
    xdotool key ctrl+a BackSpace
    [[ -z $1 ]] || type_text 4 "$1"
}
press_button() { point_on button && pointer mousemove "$PX" "$PY" click 1; }

now_ms() { echo $((${EPOCHREALTIME//[!0-9]/} / 1000)); }

# The ping: a press of bad text brings up its message within a second, and Escape closes it.
ping_texts=(0 1 2 -3 2001 99999 -2147483648)
ping() {
    settle
    pick "${ping_texts[@]}"
    local text=$P started waited dialog=
    note "ping: press '$text'"
    type_into_edit "$text" strict
    press_button
    started=$(now_ms)
    while :; do
        dialog=$(dialog_up) || true
        waited=$(($(now_ms) - started))
        [[ -z $dialog ]] || break
        ((waited <= 1000)) || ping_unanswered "$text"
        sleep 0.02
    done
    pings=$((pings + 1)) ping_ms=$((ping_ms + waited))
    ((waited <= slowest_ping)) || slowest_ping=$waited
    timeout 5 xdotool windowactivate --sync "$dialog" key Escape 2>/dev/null || true
    wait_for 3 window_gone "$dialog" || fail "the ping's message did not close with Escape"
    check_program
}
# A press left unanswered: whether the program still answers at all (its text box copies) says
# whether it hangs or only failed to bring up the message.
ping_unanswered() {
    check_program
    forget_clipboard
    xdotool key ctrl+a ctrl+c
    if [[ $(copied) == "$nothing" ]]; then
        state
        fail "the program hangs: no message titled '$title' within 1 s of a press of '$1', and no copy from its text box either (state $S)"
    fi
    fail "unanswered ping: no message titled '$title' within 1 s of a press of '$1'; the program still answers"
}

# The keys: every kind, with modifiers, but none that closes or hides the window (openbox binds
# Alt+F4, Alt+Space, Alt+Tab, Alt+Escape and Alt or Super with the arrows): Alt only with letters
# and digits.
plain_keys=(a b c f x y z 0 1 3 5 9 minus plus equal period comma space Return KP_Enter Escape Tab
    BackSpace Delete Insert Home End Prior Next Up Down Left Right Menu KP_0 KP_5 KP_Add
    KP_Subtract F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 Shift_L Control_L Alt_L)
alt_keys=(a c f o s v x 0 4)
key_action() {
    local count keys=() i
    between 1 4
    count=$R
    for ((i = 0; i < count; i++)); do
        rand 10
        if ((R < 1)); then
            pick "${alt_keys[@]}"
            keys+=("alt+$P")
        else
            pick "" "" "" "" shift+ ctrl+ ctrl+shift+
            local modifier=$P
            pick "${plain_keys[@]}"
            keys+=("$modifier$P")
        fi
    done
    note "keys ${keys[*]}"
    xdotool key --delay 20 "${keys[@]}"
}

# Text typed as it stands, ASCII or not.
texts=("12" "7" "abc" "3 4" " 25 " "1e3" "0x10" "٣٥" "１２" "五" "👍" "Ä" "-" "+8" $'\t')
type_action() {
    local text= count i
    between 1 3
    count=$R
    for ((i = 0; i < count; i++)); do
        pick "${texts[@]}"
        text+=$P
    done
    note "type '$text'"
    type_text 8 "$text"
}

click_action() {
    local button count
    pick 1 1 1 1 1 1 1 3 3 2
    button=$P
    pick 1 1 1 2 3
    count=$P
    if ((button == 1)); then random_point; else
        pick edit memo memo button
        point_on_or_off "$P"
    fi
    note "click button $button x$count at $PX,$PY"
    pointer mousemove "$PX" "$PY" click --repeat "$count" --delay 80 "$button"
}

# From the window out and back, or from the desktop in: released on the screen, below its top.
drag_action() {
    local steps i moves=() shift_held= path=
    pick edit memo memo memo off
    if [[ $P == off ]]; then point_off || point_on_or_off memo; else point_on_or_off "$P"; fi
    local from="$PX $PY"
    between 1 4
    steps=$R
    for ((i = 0; i < steps; i++)); do
        pick memo edit off client
        if [[ $P == off ]]; then point_off || point_on_or_off client; else point_on_or_off "$P"; fi
        moves+=(mousemove "$PX" "$PY" sleep 0.15)
        path+=" $PX,$PY"
    done
    rand 4
    ((R > 0)) || shift_held=shift
    note "drag${shift_held:+ with shift} from ${from/ /,} through$path"
    pointer mousemove $from ${shift_held:+keydown shift} mousedown 1 sleep 0.05 \
        "${moves[@]}" sleep 0.15 mouseup 1 ${shift_held:+keyup shift}
}

wheel_action() {
    local modifier button count
    pick "" "" shift ctrl
    modifier=$P
    pick 4 4 5 5 5 6 7
    button=$P
    between 1 10
    count=$R
    pick memo memo memo edit client
    point_on_or_off "$P"
    note "wheel ${modifier:+$modifier+}button $button x$count at $PX,$PY"
    pointer mousemove "$PX" "$PY" ${modifier:+keydown $modifier} click --repeat "$count" \
        --delay 10 "$button" ${modifier:+keyup $modifier}
}

# Text of kind $1, $2 bytes or so, from seed $3, into file $4: digits, ASCII, other scripts and
# symbols, raw bytes or rows of a picture.
make_text() {
    python3 - "$@" <<'PY'
import random, sys
kind, size, seed, path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
r = random.Random(seed)
if kind == "bytes":
    data = r.randbytes(size)
else:
    pools = {
        "digits": "0123456789",
        "ascii": "".join(chr(c) for c in range(32, 127)) + "\n\t",
        "unicode": "٠١٢٣٤五六七८९１２３ÄöÿЖжשׁلا\u200b\u200f\u202e\u0301\u00a0\n\t\x00😀🛑𝟘𝟙",
        "picture": "*  *   STOP \n",
    }
    pool = pools[kind]
    piece = "".join(r.choice(pool) for _ in range(min(size, 4096)))
    text = (piece * (size // max(len(piece), 1) + 1))[:size]
    data = text.encode("utf-8", "surrogatepass")
open(path, "wb").write(data)
PY
}
paste_action() {
    local kind size how selection=clipboard
    pick digits ascii unicode unicode bytes picture
    kind=$P
    rand 10
    if ((R == 0)); then between 1000000 4000000; elif ((R < 4)); then between 100 40000; else
        between 0 64; fi
    size=$R
    rand 1000000
    make_text "$kind" "$size" "$R" "$work/paste"
    pick ctrl+v shift+Insert middle-click
    how=$P
    [[ $how != middle-click ]] || selection=primary
    local kind_read=clipboard read_before
    [[ $selection == clipboard ]] || kind_read=selection
    read_before=$(reports_of "$kind_read")
    xclip -i -selection "$selection" <"$work/paste" >/dev/null 2>&1
    # The other program reads each new selection as a clipboard manager does, and xclip serves
    # one reader at a time: the paste waits until it is the program's turn, or Qt gives up on a
    # reply after 5 s, which would look like a hang.
    target_has_read() { (($(reports_of "$kind_read") > read_before)); }
    wait_for 10 target_has_read || true
    pick edit edit edit memo client
    point_on_or_off "$P"
    note "paste $size bytes of $kind by $how at $PX,$PY"
    if [[ $how == middle-click ]]; then
        pointer mousemove "$PX" "$PY" click 2
    else
        pointer mousemove "$PX" "$PY" click 1
        xdotool key "$how"
    fi
}

resize_action() {
    local width height
    pick 1 tiny normal normal large beyond
    case $P in
    1) width=1 height=1 ;;
    tiny) between 1 60; width=$R; between 1 60; height=$R ;;
    normal) between 100 700; width=$R; between 70 700; height=$R ;;
    large) between 700 "$screen_width"; width=$R; between 700 "$screen_height"; height=$R ;;
    beyond) between "$screen_width" $((2 * screen_width)); width=$R
        between "$screen_height" $((2 * screen_height)); height=$R ;;
    esac
    note "resize to ${width}x$height"
    timeout 5 xdotool windowsize "$form" "$width" "$height" || true
    # The window manager and the form may adjust the size: the place and size once they stay.
    local before=
    wait_for 2 settled || true
}
settled() {
    sleep 0.05
    locate
    [[ $before == "$X $Y $W $H" ]] && return 0
    before="$X $Y $W $H"
    return 1
}

good_sides() { # a side to draw: mostly small, now and then large
    rand 50
    if ((R == 0)); then between 1500 2000; elif ((R < 8)); then between 61 600; else
        between 3 60; fi
}
# Side $1 as text, now and then in one of the program's other spellings of a number, as P.
spell_side() {
    local hex
    printf -v hex %X "$1"
    pick "$1" "$1" "$1" "$1" "+$1" "00$1" " $1" "\$$hex" "x$hex" "0X${hex,,}"
}
bad_texts=("" abc 2 0 -1 2001 5000 99999999999 "1.5" " " "٣" "7x" "0x" "-\$A" "3a" "+")
press_action() {
    local text how
    rand 3
    if ((R == 0)); then pick "${bad_texts[@]}"; else good_sides; spell_side "$R"; fi
    text=$P
    pick click click click shift+Tab-Return shift+Tab-space
    how=$P
    note "press '$text' by $how"
    type_into_edit "$text"
    case $how in
    click) press_button ;;
    shift+Tab-Return) xdotool key shift+Tab Return ;;
    shift+Tab-space) xdotool key shift+Tab space ;;
    esac
}

# A message closed in one of the ways it closes, some keys that do not close it first.
dismissals=(Return KP_Enter Escape space alt+F4 Tab-space click-OK click-close copy-Escape)
close_message() { # dialog
    local dialog=$1 junk=() i count
    between 0 2
    count=$R
    for ((i = 0; i < count; i++)); do
        pick a 5 Left Right Up Down shift+Tab F1 Home
        junk+=("$P")
    done
    pick "${dismissals[@]}"
    local how=$P
    note "message: keys ${junk[*]:-none}, then $how"
    timeout 5 xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    ((count == 0)) || xdotool key --delay 20 "${junk[@]}"
    local x y width height
    read -r x y width height < <(geometry_of "$dialog")
    case $how in
    Tab-space) xdotool key Tab space ;;
    click-OK) click_ok "$dialog" ;;
    # Openbox's close button, at the right end of the frame's title bar.
    click-close)
        read -r x y width height < <(geometry_of "$(frame_of "$dialog")")
        pointer mousemove $((x + width - 12)) $((y + 10)) click 1
        ;;
    copy-Escape)
        forget_clipboard
        xdotool key ctrl+c
        local text
        text=$(copied)
        [[ " ${messages[*]} " == *" $text "* ]] || fail "a message copied as '$text'"
        xdotool key Escape
        ;;
    *) xdotool key "$how" ;;
    esac
    wait_for 3 window_gone "$dialog" || fail "a message did not close by $how"
}
message_action() {
    local text dialog
    settle
    pick abc 2 -1 2001 "" "1.5"
    text=$P
    note "message: press '$text'"
    type_into_edit "$text" strict
    press_button
    dialog=
    wait_for 10 found_dialog || fail "no message within 10 s of a press of '$text'"
    close_message "$dialog"
    # Bad text brings the reminder after the first message.
    if [[ ! $text =~ ^-?[0-9]+$ ]]; then
        wait_for 3 found_dialog || fail "no reminder after the first message for '$text'"
        close_message "$dialog"
    fi
}
found_dialog() { dialog=$(dialog_up) || true; [[ -n $dialog ]]; }

# Select-all and copy in the box below or the text box, read back by xclip. The box below holds
# nothing or a picture: n rows of n characters, STOP in one of them.
read_clipboard() {
    timeout 20 xclip -o -selection clipboard >"$work/copy" 2>/dev/null || return 1
    ! cmp -s "$work/copy" "$work/nothing"
}
copy_action() {
    local where keys
    settle
    pick memo memo memo edit
    where=$P
    pick ctrl+c ctrl+Insert
    keys=$P
    note "select-all and $keys in the $where"
    forget_clipboard
    if [[ $where == memo ]]; then
        pointer mousemove $((X + W / 2)) $((Y + 69 + (H - 69) / 2)) click 1
    else
        point_on edit
        pointer mousemove "$PX" "$PY" click 1
    fi
    xdotool key ctrl+a "$keys"
    wait_for 3 read_clipboard || return 0
    copies=$((copies + 1))
    [[ $where == memo ]] || return 0
    # Under a memory limit a copy there is no memory to make for another program is refused,
    # and read as nothing.
    [[ -n $limit_mb && ! -s $work/copy ]] && return 0
    local text
    text=$(head -c 60 "$work/copy")
    [[ " ${messages[*]} " != *" $text "* ]] || return 0
    awk '{ rows++; if (NR == 1) width = length($0); else if (length($0) != width) bad++
           if (/STOP/) stops++ }
         END { exit !(rows == width && width >= 7 && stops == 1 && !bad) }' "$work/copy" ||
        fail "the box below copied as no picture: $(head -c 200 "$work/copy" | od -c | head -5)"
}

# A reader of the clipboard or the primary selection, just after a copy of the picture, that
# takes the first piece and then stops reading for a while: the window goes on answering, and
# the pings say whether it does.
stall_action() {
    local selection pause
    settle
    pick clipboard primary
    selection=$P
    between 2 15
    pause=$R
    note "select-all and copy in the box below, then a reader of the $selection that stops for $pause s"
    pointer mousemove $((X + W / 2)) $((Y + 69 + (H - 69) / 2)) click 1
    xdotool key ctrl+a ctrl+c
    # timeout ends the reader and all it started when it is ended itself.
    timeout $((pause + 20)) sh -c 'xclip -o -selection "$1" 2>/dev/null | sleep "$2"' stall \
        "$selection" "$pause" &
    pids+=($!)
    stalls+=($!)
    stalled=$((stalled + 1))
}

# The screen reader: questions about the box over the accessibility bus, from one reader for
# the run of a seed (atspi_probe.py serve), which answers each the moment it comes.
start_reader() {
    wait_for 20 on_the_bus io.github.stopsign.StopSign || fail "the program did not come onto the accessibility bus"
    coproc reader { exec /usr/bin/python3 "$probe_script" serve 2>>"$work/reader.log"; }
    pids+=("$reader_PID")
    # The first question finds the box; until the program has shown it there, it fails.
    wait_for 10 box_found || fail "the box is not on the accessibility bus: '${ANSWERS[0]}'"
}
box_found() { ask count; [[ ${ANSWERS[0]} =~ ^[0-9]+$ ]]; }
stop_reader() { # its input closed, it ends
    [[ -n ${reader_PID:-} ]] || return 0
    local pid=$reader_PID input=${reader[1]}
    exec {input}>&-
    wait "$pid" 2>/dev/null || true
}
# The answers to questions $@, each on a line, in ANSWERS: all asked at once.
ask() {
    local question answer
    [[ -n ${reader_PID:-} ]] && running "$reader_PID" ||
        fail "the accessibility reader has ended: $(tail -n 3 "$work/reader.log" 2>/dev/null)"
    printf '%s\n' "$@" >&"${reader[1]}"
    ANSWERS=()
    for question in "$@"; do
        IFS= read -r -t 30 -u "${reader[0]}" answer ||
            fail "no answer within 30 s to '$question' over the accessibility bus"
        ANSWERS+=("$answer")
    done
}

# Whether text $1 is a side the program draws, read as it reads a number: leading spaces, then
# decimal digits after an optional plus, or hexadecimal ones after "$", "x", "X", "0x" or "0X".
# SIDE is the side, empty where there is none.
side_of() {
    SIDE=
    if [[ $1 =~ ^\ *\+?0*([0-9]{1,4})$ ]]; then SIDE=$((10#${BASH_REMATCH[1]}))
    elif [[ $1 =~ ^\ *(\$|[xX]|0[xX])0*([0-9a-fA-F]{1,3})$ ]]; then SIDE=$((16#${BASH_REMATCH[2]}))
    fi
    [[ -n $SIDE ]] && ((SIDE >= 3 && SIDE <= 2000)) || { SIDE=; return 1; }
}
# The picture's characters at side $1: 3n - 2 rows of 3n - 2, with a newline between rows.
characters_of() { local rows=$((3 * $1 - 2)); echo $((rows * (rows + 1) - 1)); }
drawn_or_message() { found_dialog && return 0; ask count; [[ ${ANSWERS[0]} == "$1" ]]; }
# A press left unanswered $1: as for a ping, whether the text box still copies says whether the
# program hangs.
press_unanswered() {
    check_program
    forget_clipboard
    point_on edit
    pointer mousemove "$PX" "$PY" click 1
    xdotool key ctrl+a ctrl+c
    if [[ $(copied) == "$nothing" ]]; then
        state
        fail "the program hangs: $*, and no copy from its text box either (state $S)"
    fi
    fail "unanswered press: $*; the program still answers"
}
# What message $1 says, copied from it.
message_text() {
    timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || true
    forget_clipboard
    xdotool key ctrl+c
    copied
}
# Waits for the answer to a press of text $1, made with $2 characters in the box: a message for
# bad text; for a side, its picture, or under a limit the message that there is no memory for
# it. Closes the messages; COUNT is the box's character count after, which only a picture
# drawn has changed.
await_press() {
    local text=$1 before=$2 said=
    dialog=
    if ! side_of "$text"; then
        wait_for 10 found_dialog || fail "no message within 10 s of a press of '$text'"
    else
        wait_for 30 drawn_or_message "$(characters_of "$SIDE")" ||
            press_unanswered "a press of $text neither drew its picture within 30 s nor" \
                "brought a message"
        if [[ -n $dialog ]]; then
            said=$(message_text "$dialog")
            [[ -n $limit_mb ]] || fail "a press of $text answered '$said', with no limit on memory"
            [[ $said == "Not enough memory to draw the STOP sign" ]] ||
                fail "a press of $text answered '$said'"
            no_memory=$((no_memory + 1))
        fi
    fi
    wait_for 30 idle || fail "the program has been busy for 30 s after a press of '$text'"
    dismiss_messages
    ask count
    COUNT=${ANSWERS[0]}
    if [[ -n $dialog ]]; then
        [[ $COUNT == "$before" ]] ||
            fail "a press of '$text' answered with a message changed the box from $before to" \
                "$COUNT characters"
    fi
}

# The questions of a read: some of count, a range, the whole text, and the line, character or
# word at an offset, the offsets a share of $1 characters, a few past it. As many random
# numbers for each, whatever it is, so that a seed's actions stay the same.
make_questions() {
    local most=$1 many kind offset length i
    between 2 6
    many=$R
    questions=()
    for ((i = 0; i < many; i++)); do
        pick count count text text text line line line char word whole
        kind=$P
        rand 1000
        offset=$((R * (most + 4) / 1000))
        between 1 120
        length=$R
        rand 4
        case $kind in
        count) questions+=(count) ;;
        whole) questions+=("text 0 -1") ;;
        # Now and then the range from its end to its start, which reads the same.
        text) ((R > 0)) && questions+=("text $offset $((offset + length))") ||
            questions+=("text $((offset + length)) $offset") ;;
        *) questions+=("$kind $offset") ;;
        esac
    done
}
# The characters of an answer's text: its stated length, or the text with each "\n" one.
text_length() {
    local text=$1 escapes
    if [[ $text =~ ^\<([0-9]+)\ characters,\ sha1\ [0-9a-f]+\>$ ]]; then
        L=${BASH_REMATCH[1]}
    else
        escapes=${text//[^\\]/}
        L=$((${#text} - ${#escapes}))
    fi
}
# Under a limit an answer there was no memory for is empty, at offsets -1 if it has any.
no_memory_answer() { [[ -n $limit_mb && ( -z $1 || $1 == "-1 -1 " ) ]]; }
# Answer $2 to question $1 as the box of side $3 has it, at rest: its offsets and its length,
# worked out from the side.
check_answer() {
    local question=$1 answer=$2 side=$3 kind offset end count width rows row start stop
    no_memory_answer "$answer" && return 0
    width=$((3 * side - 2)) rows=$((3 * side - 2))
    count=$(characters_of "$side")
    read -r kind offset end <<<"$question"
    case $kind in
    count)
        [[ $answer == "$count" ]] || fail "over the bus the count of side $side read '$answer'"
        return 0 ;;
    text)
        ((end >= 0)) || end=$count
        ((offset <= end)) || { local t=$offset; offset=$end end=$t; }
        offset=$((offset < 0 ? 0 : offset > count ? count : offset))
        end=$((end > count ? count : end))
        text_length "$answer"
        ((L == end - offset)) ||
            fail "over the bus '$question' at side $side read $L characters, not" \
                "$((end - offset)): '$answer'"
        return 0 ;;
    esac
    if ((offset > count)); then
        [[ $answer == "-1 -1 " ]] ||
            fail "over the bus '$question' past the end of side $side read '$answer'"
        return 0
    fi
    [[ $answer =~ ^(-?[0-9]+)\ (-?[0-9]+)\ (.*)$ ]] ||
        fail "over the bus '$question' read '$answer', with no offsets"
    start=${BASH_REMATCH[1]} stop=${BASH_REMATCH[2]}
    text_length "${BASH_REMATCH[3]}"
    ((L == stop - start)) ||
        fail "over the bus '$question' at side $side read $L characters between $start and $stop"
    # The row at the offset, or at the end the last one: its characters and its newline.
    row=$((offset < count ? offset / (width + 1) : rows - 1))
    local row_start=$((row * (width + 1)))
    local row_end=$((row == rows - 1 ? count : row_start + width + 1))
    case $kind in
    line) ((start == row_start && stop == row_end)) ||
        fail "over the bus the line at $offset of side $side is $start to $stop, not" \
            "$row_start to $row_end" ;;
    char) # At the end, no character: the empty range there.
        ((offset < count ? start == offset && stop == offset + 1 :
            start == count && stop == count)) ||
            fail "over the bus the character at $offset of side $side is $start to $stop" ;;
    word) local at=$((offset < count ? offset : count - 1))
        ((row_start <= start && start <= at && at < stop && stop <= row_end)) ||
            fail "over the bus the word at $offset of side $side is $start to $stop, outside" \
                "its row, $row_start to $row_end" ;;
    esac
}

# Questions asked at rest, then again the moment a press is made, as a screen reader following
# the box would, and at rest once more: each answer between must be the one before or the one
# after the press, and none before once one was after. Those at rest after a draw are what the
# side says.
read_action() {
    local text how before most i late= side=
    settle
    rand 4
    if ((R == 0)); then pick "${bad_texts[@]}"; else
        rand 3
        if ((R == 0)); then between 3 2000; else good_sides; fi
        spell_side "$R"
    fi
    text=$P
    pick click click click shift+Tab-Return shift+Tab-space
    how=$P
    ask count
    before=${ANSWERS[0]}
    [[ $before =~ ^[0-9]+$ ]] || fail "over the bus the count read '$before'"
    most=$before
    if side_of "$text"; then
        side=$SIDE
        local drawn
        drawn=$(characters_of "$side")
        ((drawn <= most)) || most=$drawn
    fi
    make_questions "$most"
    note "read: press '$text' by $how, asking at once: ${questions[*]/%/;}"
    ask "${questions[@]}"
    local at_rest=("${ANSWERS[@]}")
    type_into_edit "$text" strict
    case $how in
    click) press_button ;;
    shift+Tab-Return) xdotool key shift+Tab Return ;;
    shift+Tab-space) xdotool key shift+Tab space ;;
    esac
    ask "${questions[@]}"
    local racing=("${ANSWERS[@]}")
    await_press "$text" "$before"
    ask "${questions[@]}"
    local after=("${ANSWERS[@]}")
    for i in "${!questions[@]}"; do
        local question=${questions[i]} was=${at_rest[i]} now=${racing[i]} then=${after[i]}
        for answer in "$was" "$now" "$then"; do
            [[ $answer != error:* ]] || fail "over the bus '$question' failed: $answer"
        done
        reads=$((reads + 1))
        if [[ $now == "$was" ]]; then
            [[ -z $late || $was == "$then" ]] || fail "over the bus '$question', asked after a" \
                "question read the new picture, read the old: '$now', where it reads '$then' now"
        elif [[ $now == "$then" ]]; then
            late=1
            new_reads=$((new_reads + 1))
        elif ! no_memory_answer "$now" && ! no_memory_answer "$was" &&
            ! no_memory_answer "$then"; then
            fail "over the bus '$question' read '$now' the moment '$text' was pressed: neither" \
                "'$was' before nor '$then' after"
        fi
        [[ -z $side || $COUNT != "$(characters_of "$side")" ]] ||
            check_answer "$question" "$then" "$side"
    done
}

# The other program in sight: the window back at its place when its frame covers the target's.
uncover_target() {
    locate
    ((FX < TX + TW && TX < FX + FW && FY < TY + TH && TY < FY + FH)) || return 0
    timeout 5 xdotool windowsize "$form" 321 294 windowmove "$form" 397 282 || true
    wait_for 3 restored || fail "the window did not come back to 321x294 at 397,282"
}
selection_read() { # since report $1 of the target, the selection read as $2 characters, or as none
    grep -qx -e "$2" ${limit_mb:+-e 0} <<<"$(counts_since selection "$1")"
}
# A picture of any side drawn, selected whole and dragged onto the other program: it is offered
# what the X server carries in one request whole and anything larger as nothing (under a limit
# whole or nothing), and a drop takes what it was offered.
drop_action() {
    local side across down to_x to_y hold
    settle
    uncover_target
    rand 3
    # Near the side whose picture is the largest one request carries, or any.
    if ((R == 0)); then between 1360 1371; else between 3 2000; fi
    side=$R
    rand 1000
    across=$R
    rand 1000
    down=$R
    rand 1000
    to_x=$((fx + 20 + R * (fw - 40) / 1000))
    rand 1000
    to_y=$((fy + 20 + R * (fh - 40) / 1000))
    # Held over the field a while before the release, or not at all.
    pick 0 0 0.5 1.5
    hold=$P
    note "drop: press $side, select all in the box, drag it to $to_x,$to_y, hold $hold s, release"
    ask count
    local before=${ANSWERS[0]}
    type_into_edit "$side" strict
    press_button
    await_press "$side" "$before"
    local count=$COUNT
    ((count > 0)) || return 0
    local selections offers drops
    selections=$(reports_of selection) offers=$(reports_of offered) drops=$(reports_of dropped)
    locate
    pointer mousemove $((X + W / 2)) $((Y + 69 + (H - 69) / 2)) click 1
    xdotool key ctrl+a
    # The target has read the selection, and is ready for the drag; under a limit the
    # program may have had no memory to hand it over, or to take the selection at all.
    local patience=30
    [[ -z $limit_mb ]] || patience=10
    if ! wait_for "$patience" selection_read "$selections" "$count"; then
        [[ -n $limit_mb ]] || fail "Ctrl+A in the box of $count characters gave the other" \
            "program no selection of them: $(counts_since selection "$selections" | tr '\n' ' ')"
    fi
    # Pressed on the selection, in the top rows in view, past the double-click time of the
    # click before; moved past the drag distance in steps onto the field.
    sleep 0.6
    local from_x=$((X + 10 + across * (W - 40) / 1000)) i
    local from_y=$((Y + 69 + 6 + down * 14 / 1000))
    pointer mousemove "$from_x" "$from_y" mousedown 1
    for i in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((from_x + (to_x - from_x) * i / 8)) \
            $((from_y + (to_y - from_y) * i / 8)) sleep 0.1
    done
    local offered=
    wait_for 10 offered_since "$offers" || true
    sleep "$hold"
    xdotool mouseup 1
    check_program
    wait_for 30 idle || fail "the program has been busy for 30 s after a drop"
    wait_for 30 idle "$target" || fail "the drop target has been busy for 30 s after a drop"
    drags=$((drags + 1))
    if [[ -z $offered ]]; then
        # A drag there is no memory for does not start.
        [[ -n $limit_mb ]] || fail "a drag of $count characters never came in to the other program"
        ping
        return 0
    fi
    local got
    for got in $(counts_since offered "$offers") $(counts_since dropped "$drops"); do
        ((got == 0 || got == count)) || fail "a drag of $count characters arrived as $got"
        ((got == 0 || count <= largest_drop)) || fail "a drag of $count characters, more than" \
            "one request of the display carries ($largest_drop), arrived whole"
    done
    if ((count <= largest_drop)) && [[ -z $limit_mb ]]; then
        ((offered == count)) || fail "a drag of $count characters, which one request carries," \
            "was offered as $offered"
    fi
    ((offered > 0)) || refused=$((refused + 1))
    local dropped
    dropped=$(counts_since dropped "$drops" | tail -n 1)
    # A small picture offered whole is dropped: a large one may be released before the target,
    # still reading it, has said it takes it.
    if [[ -z $dropped ]] && ((offered > 0 && count <= 100000)); then
        fail "a drag of $count characters offered whole was not dropped"
    fi
    [[ -z $dropped ]] || drops_taken=$((drops_taken + 1))
    ping
}
offered_since() { # the first offer since report $1 of the target, in offered
    local all
    all=$(counts_since offered "$1")
    offered=${all%%$'\n'*}
    [[ -n $offered ]]
}

# The actions, each with its weight.
weights=(key 16 type 6 click 14 drag 8 wheel 9 paste 10 resize 6 press 10 message 9 copy 8
    read 8 drop 5 stall 3)
total_weight=0
for ((i = 1; i < ${#weights[@]}; i += 2)); do total_weight=$((total_weight + weights[i])); done
next_action() {
    local i
    rand $total_weight
    for ((i = 0; i < ${#weights[@]}; i += 2)); do
        ((R < weights[i + 1])) && { A=${weights[i]}; return; }
        R=$((R - weights[i + 1]))
    done
}

mb() { echo "$(($1 / 1024)) MB"; }
deadline=$((SECONDS + seconds))
all_actions=0 all_pings=0 all_ping_ms=0 all_slowest=0 first_rss= all_peak=0 last_rss=0 runs=0
all_drags=0 all_reads=0 all_new_reads=0 all_no_memory=0 limited_runs=0
run_seed() {
    seed=$1
    seed_random "$seed"
    # Every fourth seed under a limit: what the program has mapped once it is up, and room for
    # about what a draw of side 2000 takes (its rows 36 MB), some less, some more. Drawn where
    # the limit is not set too, so that the seed's actions stay the same.
    local room= run_program=$program
    limit_mb=
    if ((seed % 4 == 0)); then
        between 24 72
        room=$R
        [[ -z $limited_program ]] || { limit_mb=$room run_program=$limited_program; }
    fi
    title=$(caption_of "$run_program")
    sheet=
    if ((seed % 4 == 2)); then
        local sheets=('QDialog, QDialog * { padding: 30000px; }' 'QDialog * { font-size: 2000px; }')
        sheet=${sheets[seed / 4 % 2]}
        printf '%s\n' "$sheet" >"$work/sheet.qss"
        # The program itself under its own name, which captions its messages.
        printf '#!/bin/sh\nexec "%s" -stylesheet "%s"\n' "$run_program" "$work/sheet.qss" \
            >"$work/with-sheet"
        chmod +x "$work/with-sheet"
        run_program=$work/with-sheet
    fi
    run_started=$((${EPOCHREALTIME//[!0-9]/} / 1000))
    ring=() step=0 pings=0 ping_ms=0 slowest_ping=0 copies=0 stalled=0 stalls=() rss=0 rss_peak=0
    drags=0 refused=0 drops_taken=0 reads=0 new_reads=0 no_memory=0
    start "$run_program"
    frame=$(frame_of "$form")
    check_program
    local rss_start=$rss
    start_reader
    # Once the program is on the accessibility bus, whose connection has a thread of its own.
    # Only the soft limit, as e2e_out_of_memory.sh sets it.
    if [[ -n $limit_mb ]]; then
        local mapped
        mapped=$(awk '/^VmSize:/ { print $2 }' "/proc/$app/status")
        prlimit --pid "$app" --as=$(((mapped + limit_mb * 1024) * 1024)):
    fi
    locate
    while ((step < actions_per_seed && SECONDS < deadline)); do
        step=$((step + 1))
        next_action
        "${A}_action"
        check_program
        ((step % ping_every != 0)) || ping
    done
    ping
    local rss_end=$rss hwm
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$app/status")
    settle
    note "close the window"
    closing=1
    wmctrl -c "STOP Sign"
    wait_for 60 gone || fail "the program did not end within 60 s of its window's close"
    sanitizer_report && fail "a sanitizer report at exit"
    local status=0
    wait "$app" || status=$?
    ((status == 0)) || fail "closing the window ended the program with exit status $status"
    stop_reader
    # No reader of this run's is left to vanish under the next one's search for its window.
    if ((${#stalls[@]})); then
        kill "${stalls[@]}" 2>/dev/null || true
        wait "${stalls[@]}" 2>/dev/null || true
    fi
    local limit_said=
    [[ -z $sheet ]] || limit_said="; under the style sheet $sheet"
    [[ -z $room ]] || limit_said="; no limit on memory, with MONKEY_LIMITED_PROGRAM not set"
    [[ -z $limit_mb ]] ||
        limit_said="; under a limit of VmSize + $limit_mb MB, $no_memory presses answered no memory"
    echo "seed $seed: $step actions, $pings pings (mean $((ping_ms / pings)) ms, slowest" \
        "$slowest_ping ms), $copies copies read back, $stalled readers that stopped," \
        "$drags drags onto the other program" \
        "($drops_taken dropped, $refused offered nothing), $reads questions over the" \
        "accessibility bus ($new_reads of those the moment of a press read the new picture);" \
        "RSS start $(mb "$rss_start"), peak $(mb "$rss_peak") (VmHWM $(mb "$hwm")), end" \
        "$(mb "$rss_end")$limit_said"
    runs=$((runs + 1)) all_actions=$((all_actions + step)) all_pings=$((all_pings + pings))
    all_ping_ms=$((all_ping_ms + ping_ms)) all_drags=$((all_drags + drags))
    all_reads=$((all_reads + reads)) all_new_reads=$((all_new_reads + new_reads))
    all_no_memory=$((all_no_memory + no_memory))
    [[ -z $limit_mb ]] || limited_runs=$((limited_runs + 1))
    ((slowest_ping <= all_slowest)) || all_slowest=$slowest_ping
    [[ -n $first_rss ]] || first_rss=$rss_start
    ((rss_peak <= all_peak)) || all_peak=$rss_peak
    last_rss=$rss_end
    app= closing=
}
gone() { state; [[ -z $S ]]; }

next_seed=0
while ((SECONDS < deadline)); do
    if ((next_seed < ${#seeds[@]})); then seed=${seeds[next_seed]}; else
        seed=$((1000 + next_seed)); fi
    next_seed=$((next_seed + 1))
    run_seed "$seed"
done
echo "monkey: no fault found in $runs runs ($limited_runs under a memory limit) of" \
    "$all_actions actions in all: every one of $all_pings pings answered, in" \
    "$((all_ping_ms / (all_pings > 0 ? all_pings : 1))) ms on average and $all_slowest ms at the" \
    "slowest; $all_drags drags onto the other program, $all_reads questions over the" \
    "accessibility bus ($all_new_reads read the new picture the moment of a press)," \
    "$all_no_memory presses answered that there is no memory; RSS start $(mb "$first_rss")" \
    "(the first run), peak $(mb "$all_peak") (over all), end $(mb "$last_rss") (the last run)"
