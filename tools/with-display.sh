#!/usr/bin/env bash
# Runs a command with an X display: the one in DISPLAY when there is one
# (tools/dev.sh test starts a single Xvfb for the whole run), else a private
# Xvfb for this command alone. With --own the command always gets a display
# of its own (a test that grabs the whole screen must see only its windows).
# The servers never reset: the reset when the last client leaves turns away
# one connecting then.
if [ "${1:-}" = "--own" ]; then
  shift
  exec xvfb-run -a -s "-noreset -screen 0 1920x1080x24" "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-noreset -screen 0 1920x1080x24" "$@"
