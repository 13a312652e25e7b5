#!/usr/bin/env bash
# Starts the client from its working folder (run/ unless KV_RUN_DIR says
# otherwise): writes the sample game data there when it has none, starts the
# local test server when it was built (it stops with the client), then the
# client itself. Usage: tools/play.sh [build folder], build-run/ (the one
# "tools/dev.sh run" builds) by default. KV_SERVER_ARGS adds options of the
# test server (kv-test-server --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build-run}")
run=${KV_RUN_DIR:-run}
client="$build/src/app/korvalithe"
sample="$build/tools/sampledata/kv-sample-data"
server="$build/tools/testserver/kv-test-server"

if [ ! -x "$client" ]; then
  echo "no client in $build; build it first (tools/dev.sh run)" >&2
  exit 1
fi
mkdir -p "$run"
# A sanitizer build reports what outside libraries keep until exit; those
# leaks are not the client's (tools/lsan-suppressions.txt). The other
# option is the tests' too (KV_LSAN_OPTIONS, cmake/KvTargets.cmake).
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt:intercept_tls_get_addr=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The sample set is written again when the sample data command was rebuilt
# since, so a set written by an older build does not linger; game data put
# there by hand (no mark) is left alone.
mark="$run/gamedata/.written-by-kv-sample-data"
if [ ! -f "$run/gamedata/korvalithe.dat" ] || { [ -f "$mark" ] && [ "$sample" -nt "$mark" ]; }; then
  echo "writing the sample game data into $run/gamedata"
  "$sample" "$run/gamedata" "$run/tutorials"
  touch "$mark"
fi

if [ -x "$server" ]; then
  # shellcheck disable=SC2086 # the options are meant to be split
  "$server" ${KV_SERVER_ARGS:-} &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  sleep 0.5
fi

cd "$run"
"$client"
