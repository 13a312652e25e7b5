#!/usr/bin/env bash
# Runs a command with an X display: the one in DISPLAY when there is one
# (tools/dev.sh test starts a single Xvfb for the whole run), else a private
# Xvfb for this command alone. With --own the command always gets a display
# of its own (a test that grabs the whole screen or waits for its windows to
# take the keyboard must see only its windows).
# The servers never reset: the reset when the last client leaves turns away
# one connecting then.

# A private Xvfb on a display it picks free itself (several tests start one
# at once: a number chosen beforehand can be taken meanwhile), its number
# written once it accepts clients; gone with the command.
own_display() {
  display_file=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null; rm -f "$display_file"' EXIT
  for _ in $(seq 300); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  [ -s "$display_file" ] || { echo "with-display.sh: Xvfb did not start" >&2; return 1; }
  DISPLAY=:$(head -n1 "$display_file") "$@"
}

if [ "${1:-}" = "--own" ]; then
  shift
  own_display "$@"
  exit
fi
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
own_display "$@"
