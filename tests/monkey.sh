#!/usr/bin/env bash
# A monkey in the real window: keys, clicks, drags, the wheel, pastes, resizes, presses and
# messages, chosen at random from a seed so that a seed replays its run, on Xvfb under openbox.
# Every few actions a press of bad text must bring up its message within a second. Any
# sanitizer report, crash, hang or unanswered press fails the run with the seed and the last
# actions; each run ends with the window closed, exit status 0 and no report.
#
# monkey.sh PROGRAM [SECONDS [SEED...]]: runs the seeds in turn, a fresh program for each, for
# MONKEY_ACTIONS actions each (200 unless set) or until SECONDS (60 unless given) are up.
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
export LSAN_OPTIONS=${LSAN_OPTIONS-suppressions=$here/lsan.supp}
source "$here/x11_session.sh"
screen=${screen_size:-1600x1200}
screen_width=${screen%x*} screen_height=${screen#*x}
# Under openbox a drag released at the screen's top edge never ends: drags stay below this.
top_margin=40

# One desktop: openbox turns the wheel over the desktop into a change of desktop, which would
# take the window out of sight.
wmctrl -n 1
# The messages' caption: the program's file name cut at its first dot, the rest in lower case.
name=$(basename "$program")
name=${name%%.*}
rest=${name:1}
title=${name:0:1}${rest,,}
messages=("Incorrect value" "Remember: The smallest side must be 3"
    "Remember: The largest side must be 2000" "Not enough memory to draw the STOP sign")
printf %s "$nothing" >"$work/nothing"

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
    {
        echo "--- monkey: seed $seed, action $step; replay with:"
        echo "    MONKEY_ACTIONS=$actions_per_seed bash $0 $program $seconds $seed"
        [[ -z $shot ]] || echo "--- the screen at the failure: $shot"
        echo "--- the last actions:"
        printf '    %s\n' "${ring[@]}"
        [[ -z ${stopped:-} ]] || echo "--- the run was stopped from outside (TERM or INT)"
        if [[ -n ${app:-} ]]; then
            state
            if [[ -z $S && -n ${closing:-} ]]; then echo "--- the window closed, the program $(ending)"
            elif [[ -z $S ]]; then echo "--- the program crashed: $(ending)"
            elif [[ $S == [Tt] ]]; then echo "--- the program hangs: it is stopped (state $S)"
            else echo "--- the program is still running, state $S"; fi
            ! sanitizer_report || echo "--- a sanitizer report in the program's output"
            echo "--- the program's output (last 80 lines):"
            tail -n 80 "$work/program.log"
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
point_off() {
    local tries
    for tries in 1 2 3 4; do
        point_in 0 0 "$screen_width" "$screen_height"
        ((PX < FX || PX >= FX + FW || PY < FY || PY >= FY + FH)) && return 0
    done
    return 1
}
# A point of a random kind: mostly the controls, then the rest of the window, then off it.
random_point() {
    pick edit edit edit memo memo memo button label client client off
    if [[ $P == off ]]; then
        point_off || point_on client
    else
        point_on "$P" || point_on client
    fi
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
    xdotool mousemove $((x + width / 2)) $((y + height - 20)) click 1
}
# The window back where a person can use it: no message or menu up, the text box and the
# button on the screen. Draws no random number, so that a seed's actions stay the same.
settle() {
    wait_for 30 idle || fail "the program has been busy for 30 s"
    # A short drag within the box below first. Without it, under openbox, some seeds lose the
    # keys typed after the box's selection was dragged out of the window and dropped (once seen
    # with the X focus on no window), though the drag itself has ended with its release.
    local ended=
    end_drag && ended=1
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
    [[ -n $ended ]] || end_drag
}
end_drag() { # a short drag in the box below, where it is on the screen
    ((H > 160 && W > 140)) && point_in $((X + 20)) $((Y + 80)) 80 60 || return 1
    xdotool mousemove "$PX" "$PY" mousedown 1 mousemove $((PX + 20)) $((PY + 10)) sleep 0.2 \
        mousemove $((PX + 30)) $((PY + 20)) mouseup 1 sleep 0.1
}
# Whether the program took under 20 ms of processor time in the last 100 ms: a large picture
# drawn before is done, so that a press is timed alone.
cpu_ticks() {
    local line fields
    read -r line <"/proc/$app/stat"
    read -ra fields <<<"${line##*) }"
    T=$((fields[11] + fields[12]))
}
idle() {
    local before
    cpu_ticks
    before=$T
    sleep 0.1
    cpu_ticks
    ((T - before <= 2))
}
viewable() { xwininfo -id "$form" | grep -q "Map State: IsViewable"; }
restored() { locate; ((W == 321 && H == 294 && X >= 0 && Y >= top_margin)); }

# The text box cleared and given text $1, typed. When $2 is set the form must take the focus,
# once any message that a press just before still brings up is closed.
type_into_edit() {
    local tries=0
    point_on edit
    until xdotool mousemove "$PX" "$PY" click 1 && wait_for 2 has_focus; do
        [[ -n ${2:-} ]] || break
        ((++tries < 3)) || fail "the form did not take the focus, which is on" \
            "'$(xdotool getwindowfocus getwindowname 2>&1)'"
        dismiss_messages
    done
    xdotool key ctrl+a BackSpace
    [[ -z $1 ]] || type_text 4 "$1"
}
press_button() { point_on button && xdotool mousemove "$PX" "$PY" click 1; }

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
    pings=$((pings + 1))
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
plain_keys=(a b c x y z 0 1 3 5 9 minus plus period comma space Return KP_Enter Escape Tab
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
        point_on "$P" || point_on client
    fi
    note "click button $button x$count at $PX,$PY"
    xdotool mousemove "$PX" "$PY" click --repeat "$count" --delay 80 "$button"
}

# From the window out and back, or from the desktop in: released on the screen, below its top.
drag_action() {
    local steps i moves=() shift_held= path=
    pick edit memo memo memo off
    if [[ $P == off ]]; then point_off || point_on memo; else point_on "$P" || point_on client; fi
    local from="$PX $PY"
    between 1 4
    steps=$R
    for ((i = 0; i < steps; i++)); do
        pick memo edit off client
        if [[ $P == off ]]; then point_off || point_on client; else point_on "$P" || point_on client; fi
        moves+=(mousemove "$PX" "$PY" sleep 0.15)
        path+=" $PX,$PY"
    done
    rand 4
    ((R > 0)) || shift_held=shift
    note "drag${shift_held:+ with shift} from ${from/ /,} through$path"
    xdotool mousemove $from ${shift_held:+keydown shift} mousedown 1 sleep 0.05 \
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
    point_on "$P" || point_on client
    note "wheel ${modifier:+$modifier+}button $button x$count at $PX,$PY"
    xdotool mousemove "$PX" "$PY" ${modifier:+keydown $modifier} click --repeat "$count" \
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
    xclip -i -selection "$selection" <"$work/paste" >/dev/null 2>&1
    pick edit edit edit memo client
    point_on "$P" || point_on client
    note "paste $size bytes of $kind by $how at $PX,$PY"
    if [[ $how == middle-click ]]; then
        xdotool mousemove "$PX" "$PY" click 2
    else
        xdotool mousemove "$PX" "$PY" click 1 key "$how"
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
bad_texts=("" abc 2 0 -1 2001 5000 99999999999 "1.5" " " "٣" "x7" "3a" "+")
press_action() {
    local text how
    rand 3
    if ((R == 0)); then pick "${bad_texts[@]}"; text=$P; else good_sides; text=$R; fi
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
        xdotool mousemove $((x + width - 12)) $((y + 10)) click 1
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
        xdotool mousemove $((X + W / 2)) $((Y + 69 + (H - 69) / 2)) click 1
    else
        point_on edit
        xdotool mousemove "$PX" "$PY" click 1
    fi
    xdotool key ctrl+a "$keys"
    wait_for 3 read_clipboard || return 0
    copies=$((copies + 1))
    [[ $where == memo ]] || return 0
    local text
    text=$(head -c 60 "$work/copy")
    [[ " ${messages[*]} " != *" $text "* ]] || return 0
    awk '{ rows++; if (NR == 1) width = length($0); else if (length($0) != width) bad++
           if (/STOP/) stops++ }
         END { exit !(rows == width && width >= 7 && stops == 1 && !bad) }' "$work/copy" ||
        fail "the box below copied as no picture: $(head -c 200 "$work/copy" | od -c | head -5)"
}

# The actions, each with its weight.
weights=(key 16 type 6 click 14 drag 8 wheel 9 paste 10 resize 6 press 10 message 9 copy 8)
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
all_actions=0 all_pings=0 all_slowest=0 first_rss= all_peak=0 last_rss=0 runs=0
run_seed() {
    seed=$1
    seed_random "$seed"
    run_started=$((${EPOCHREALTIME//[!0-9]/} / 1000))
    ring=() step=0 pings=0 slowest_ping=0 copies=0 rss=0 rss_peak=0
    start "$program"
    frame=$(frame_of "$form")
    check_program
    local rss_start=$rss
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
    echo "seed $seed: $step actions, $pings pings (slowest $slowest_ping ms), $copies copies" \
        "read back; RSS start $(mb "$rss_start"), peak $(mb "$rss_peak")" \
        "(VmHWM $(mb "$hwm")), end $(mb "$rss_end")"
    runs=$((runs + 1)) all_actions=$((all_actions + step)) all_pings=$((all_pings + pings))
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
echo "monkey: no fault found in $runs runs of $all_actions actions in all: every one of" \
    "$all_pings pings answered, the slowest in $all_slowest ms; RSS start $(mb "$first_rss")," \
    "peak $(mb "$all_peak"), end $(mb "$last_rss")"
