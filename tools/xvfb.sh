# Sourced by the scripts that need an X display. start_xvfb starts an Xvfb
# on a display it picks free itself (a number chosen beforehand can be
# taken meanwhile by another starting at once), exports DISPLAY once it
# accepts clients, and stops it when the calling shell exits. It never
# resets: the reset when its last client leaves turns away one connecting
# then.
start_xvfb() {
  xvfb_display_file=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$xvfb_display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$xvfb_display_file"' EXIT
  for _ in $(seq 300); do
    [ -s "$xvfb_display_file" ] && break
    sleep 0.1
  done
  [ -s "$xvfb_display_file" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -n1 "$xvfb_display_file")
}
