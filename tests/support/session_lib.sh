# What every end-to-end script shares, whatever the display: a work folder and the processes
# started, both gone at the end however the script ends; the verdicts; a wait on a condition;
# an X server; the program started and its clean end; the form's stored description; where the
# ink is in a screenshot. Sourced.
set -euo pipefail
# A failure inside $(...) ends the substitution too, so that the assignment around it fails.
shopt -s inherit_errexit
work=$(mktemp -d)
pids=()
# Processes started in subshells are recorded in the file $work/pids: see record_pid.
finish() {
    [[ ! -f $work/pids ]] || mapfile -t -O "${#pids[@]}" pids <"$work/pids"
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"
}
trap finish EXIT
record_pid() { echo "$1" >>"$work/pids"; }

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }
check() { # name, actual, expected
    if [[ "$2" == "$3" ]]; then pass "$1"; else
        printf 'FAIL: %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$3" "$2" >&2; exit 1; fi
}

# Runs the command every tenth of a second until it succeeds, for at most $1 whole seconds;
# fails (returns 1) when the time is up. The command runs in this shell: what it sets stays.
wait_for() { # seconds, command...
    local deadline=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
    shift
    until "$@"; do
        ((${EPOCHREALTIME//[!0-9]/} < deadline)) || return 1
        sleep 0.1
    done
}
running() { kill -0 "$1" 2>/dev/null; }
# Whether process $1 has written to file $2 what it reports, or has ended: then it never will.
reported() { [[ -s $2 ]] || ! running "$1"; }

# Xvfb with a screen of $1 (WxH) and its options $2...; DISPLAY is the display it reports.
x_server() {
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp "${@:2}" 3>"$work/display" 2>"$work/xvfb.log" &
    local server=$!
    pids+=("$server")
    wait_for 10 reported "$server" "$work/display" || true
    [[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; fail "Xvfb reported no display"; }
    export DISPLAY=":$(cat "$work/display")"
}

# The program at path $1 in the background, as $app, its output in $work/program.log; ended
# with the rest if the script stops first.
launch() {
    "$1" >"$work/program.log" 2>&1 &
    app=$!
    pids+=("$app")
}
ended_cleanly() { # waits for the program, which must end with status 0
    local status=0
    wait "$app" || status=$?
    [[ $status -eq 0 ]] || cat "$work/program.log" >&2
    check "closing the window ends the program with exit code 0" "$status" 0
}

# What select-all and copy give where nothing was copied: the clipboard holds this before a copy.
nothing="(nothing copied)"

# The places and sizes the form's stored description gives, so that they are written once: the
# numbers $2... of entry $1 (.Form1 or a control), a control's from its Bounds. Anything not
# found there fails, rather than leaving a place empty.
description=$(realpath -m "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../../main_form/main_form_description.h")
described() { # entry, fields...
    local entry=$1 text field values=()
    shift
    # The entry runs from ".Name = {" to the brace that closes it.
    text=$(awk -v name="$entry" '
        !found && index($0, "." name " = {") { found = 1 }
        found && !done {
            text = text " " $0
            depth += gsub(/\{/, "{") - gsub(/\}/, "}")
            done = !depth
        }
        END { if (done) print text }' "$description")
    [[ -n $text ]] || fail "no entry .$entry in $description"
    local bounds='\.Bounds = \{([^}]*)\}'
    if [[ $text =~ $bounds ]]; then
        text=${BASH_REMATCH[1]}
    else
        # The form's own settings, without those in braces of their own, as its font's.
        text=$(sed -e ':inner' -e 's/{[^{}]*}//' -e 't inner' <<<"${text#*\{}")
    fi
    for field in "$@"; do
        [[ $text =~ \.$field\ =\ ([0-9]+) ]] || fail "no .$field in the entry .$entry of $description"
        values+=("${BASH_REMATCH[1]}")
    done
    echo "${values[*]}"
}
centre_of() { # control: its centre in the client area, in the form's own pixels
    local bounds left top width height
    bounds=$(described "$1" Left Top Width Height)
    read -r left top width height <<<"$bounds"
    echo $((left + width / 2)) $((top + height / 2))
}
client_size() { # at Qt's scale factor $1: the client area as WxH
    local size width height
    size=$(described Form1 ClientWidth ClientHeight)
    read -r width height <<<"$size"
    echo "$((width * $1))x$((height * $1))"
}

# Where the ink is in image $1: "width height x y" of the box round every pixel that is not the
# background, or "none" (ImageMagick trims a blank image to one pixel).
ink_box() {
    local box
    box=$(convert "$1" -fuzz 20% -trim -format '%w %h %X %Y' info: 2>/dev/null)
    [[ $box != 1\ 1\ * ]] && echo "${box//+/}" || echo none
}
