#!/usr/bin/env bash
# Memory running out in the real window: under an address-space limit (prlimit) a press of
# 2000 is answered with a message and the picture already shown stays; once the limit is
# lifted, a press draws again.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/x11_session.sh"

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

# 24 MB more than the process has mapped now: the rows of side 2000 alone take 36 MB. Only the
# soft limit, which the process's owner may raise again.
mapped_kib=$(awk '/^VmSize:/ { print $2 }' "/proc/$app/status")
prlimit --pid "$app" --as=$(((mapped_kib + 24 * 1024) * 1024)):
press_with 2000
check "under the limit a press of 2000 is answered" "$(message Return)" \
    "Not enough memory to draw the STOP sign"

# The picture is read back once the limit is lifted: a copy under it may itself find no memory.
prlimit --pid "$app" --as=unlimited:
check "the picture of side 4 stays" "$(copied_picture)" "$side4"
press_with 5
check "with the limit lifted a press of 5 draws" "$(copied_picture)" "$side5"

close_form
echo "e2e out of memory: all checks passed"
