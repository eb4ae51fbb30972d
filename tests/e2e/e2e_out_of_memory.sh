#!/usr/bin/env bash
# Memory running out in the real window: under an address-space limit (prlimit) a press of
# 2000 is answered with a message and the picture already shown stays; once the limit is
# lifted, a press draws again. A copy of side 2000 there is no memory to hand another program
# is refused, and the program goes on; a close with it on the clipboard still ends cleanly.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"

side4=$(cat <<'PICTURE'
   ****   
  *    *  
 *      * 
*        *
*        *
*  STOP  *
*        *
 *      * 
  *    *  
   ****   
PICTURE
)
side5=$(cat <<'PICTURE'
    *****    
   *     *   
  *       *  
 *         * 
*           *
*           *
*   STOP    *
*           *
*           *
 *         * 
  *       *  
   *     *   
    *****    
PICTURE
)

# The picture as picture() copies it, tried again while nothing has been copied: a window just
# given back its focus by a closing dialog can miss the first keys.
copied_picture() {
    local copy
    for _ in 1 2 3 4 5; do
        copy=$(picture)
        [[ $copy == "$nothing" ]] || break
    done
    printf '%s\n' "$copy"
}

title=stop-sign
start "$program"
press_with 4
check "a press draws side 4" "$(picture)" "$side4"

# 24 MB more than the process has mapped now: the rows of side 2000 alone take 36 MB, and so
# does their copy's text. Only the soft limit, which the process's owner may raise again.
limit_memory() {
    local mapped_kib
    mapped_kib=$(awk '/^VmSize:/ { print $2 }' "/proc/$app/status")
    prlimit --pid "$app" --as=$(((mapped_kib + 24 * 1024) * 1024)):
}
limit_memory
press_with 2000
check "under the limit a press of 2000 is answered" "$(message Return)" \
    "Not enough memory to draw the STOP sign"

# The picture is read back once the limit is lifted: a copy under it may itself find no memory.
prlimit --pid "$app" --as=unlimited:
check "the picture of side 4 stays" "$(copied_picture)" "$side4"
press_with 5
check "with the limit lifted a press of 5 draws" "$(copied_picture)" "$side5"

# The program holds the clipboard once Qt offers the text there, which xclip does not.
program_holds_clipboard() {
    timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx text/plain
}
press_with 2000
forget_clipboard clipboard
click_on "$memo"
xdotool key ctrl+a ctrl+c
wait_for 10 program_holds_clipboard || fail "the copy of side 2000 is not on the clipboard"
limit_memory
check "under the limit another program is given nothing of the copy" \
    "$(timeout 20 xclip -o -selection clipboard 2>/dev/null | wc -c)" 0
running "$app" || { cat "$work/program.log" >&2; fail "the program ended when another read its copy"; }
check "the window stays" "$(window_of '^STOP Sign$')" "$form"

# The copy takes its own text as the window closes, with no memory for it.
close_form
echo "e2e out of memory: all checks passed"
