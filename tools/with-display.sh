#!/usr/bin/env bash
# Runs a command with an X display: the one in DISPLAY when there is one
# (tools/dev.sh test starts a single Xvfb for the whole run), else a private
# Xvfb for this command alone. With --own the command always gets a display
# of its own (a test that grabs the whole screen or waits for its windows to
# take the keyboard must see only its windows).
source "$(dirname "$0")/xvfb.sh"
if [ "${1:-}" = "--own" ]; then
  shift
elif [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
# Not exec: the server goes when this shell exits.
start_xvfb || exit 1
"$@"
