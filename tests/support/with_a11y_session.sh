#!/usr/bin/env bash
# Runs a test program on a private desktop whose accessibility bus is switched on: only there
# does Qt pass accessibility events on, to the bus or to a test that records them.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/x11_session.sh"
source "$here/a11y_session.sh"
accessibility_on
"$@"
