#!/usr/bin/env bash
# Runs a command with an X display: the one in DISPLAY when there is one
# (tools/dev.sh test starts a single Xvfb for the whole run), else a private
# Xvfb for this command alone.
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
