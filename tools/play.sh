#!/usr/bin/env bash
# Starts the client from its working folder. Grows into: write the sample
# data set when there is none, start the local test server, start the client.
set -euo pipefail
build=${1:-build}
exec "$build/src/app/korvalithe"
