#!/usr/bin/env bash
# Runs the named functions of a QTest program $1 on a real X server, for what only X11 has, such
# as the primary selection. A skip fails here: on X11 nothing is to be skipped.
set -euo pipefail
program=$(realpath "$1")
shift
source "$(dirname "$(realpath "$0")")/x11_session.sh"
"$program" "$@" | tee "$work/output"
if grep -q '^SKIP' "$work/output"; then fail "skipped on X11"; fi
