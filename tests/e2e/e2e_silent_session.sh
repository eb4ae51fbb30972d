#!/usr/bin/env bash
# A session whose bus or session manager takes a connection and never answers: the window still
# opens within five seconds, the program works without what is silent, and closing it ends it.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../support/x11_session.sh"

# A socket that takes every connection and says nothing on any.
python3 - "$work/silent" <<'PYTHON' &
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(64)
held = []
while True:
    held.append(server.accept()[0])
PYTHON
pids+=($!)
listening() { [[ -S $work/silent ]]; }
wait_for 10 listening || fail "no silent socket"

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

for setting in "DBUS_SESSION_BUS_ADDRESS=unix:path=$work/silent" \
    "AT_SPI_BUS_ADDRESS=unix:path=$work/silent" \
    "SESSION_MANAGER=local/$(uname -n):$work/silent,unix/$(uname -n):$work/silent"; do
    name=${setting%%=*}
    env "$setting" "$program" >"$work/program.log" 2>&1 &
    app=$!
    pids+=("$app")
    form=$(timeout 5 xdotool search --sync --onlyvisible --name '^STOP Sign$' | head -1) ||
        fail "$name silent: no window within five seconds"
    pass "$name silent: the window within five seconds"
    read -r X Y < <(xwininfo -id "$form" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    edit=$(on_screen Edit1 1)
    button=$(on_screen Button1 1)
    memo=$(on_screen Memo1 1)
    press_with 4
    check "$name silent: a press draws side 4" "$(picture)" "$side4"
    close_form
done
echo "e2e with a silent session: all checks passed"
