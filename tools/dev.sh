#!/usr/bin/env bash
# Installs what the client needs from Debian, builds it, then either runs the
# whole test suite ("test"), runs it and every kept fuzz corpus in a clang
# build with AddressSanitizer and UndefinedBehaviorSanitizer ("sanitize"), or
# starts the client on its sample data against the local test server ("run").
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/xvfb.sh

what=${1:-run}
# Each command has a build folder of its own, so neither switches off what
# the other built: build/ holds the tests, build-run/ only the client and
# its tools, build-san/ the sanitizer build and the fuzz targets.
test_build=${KV_BUILD_DIR:-build}
run_build=${KV_RUN_BUILD_DIR:-build-run}
san_build=${KV_SAN_BUILD_DIR:-build-san}
jobs=${KV_JOBS:-$(nproc)}
packages=(build-essential cmake ninja-build pkg-config
  qtbase5-dev libqt5opengl5-dev qtmultimedia5-dev libqt5multimedia5-plugins
  gstreamer1.0-plugins-good zlib1g-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri fonts-open-sans fonts-dejavu-core fonts-liberation2)

install_packages() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

configure_and_build() {
  local build=$1
  shift
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$build" -j "$jobs"
}

# One X server for every OpenGL test of the run.
start_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  start_xvfb || exit 1
}

# A test that fails is run once more before the run counts as failed:
# tests that start processes and servers can lose a race on a busy machine.
# Those that needed the second run are named at the end, to be mended.
run_suite() {
  local build=$1 status=0
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:2 \
    | tee "$build/ctest-output.txt" || status=$?
  report_retried "$build/ctest-output.txt"
  return "$status"
}

# Every kept input of fuzz/corpus/<target>/ through its libFuzzer program,
# each once; a sanitizer report ends the program and fails the run. The
# leak check's options are the tests' (KV_LSAN_OPTIONS, cmake/KvTargets.cmake).
replay_corpora() {
  local build passed=0 failed=0
  build=$(realpath "$1")
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt:intercept_tls_get_addr=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  for corpus in fuzz/corpus/*/; do
    local target program inputs=()
    target=$(basename "$corpus")
    program="$build/fuzz/kv_fuzz_$target"
    mapfile -t inputs < <(find "$corpus" -type f | sort)
    if [ -x "$program" ] && "$program" -artifact_prefix="$build/replay-$target-" "${inputs[@]}" \
      >"$build/replay-$target.log" 2>&1; then
      echo "replayed ${#inputs[@]} inputs of $target"
      passed=$((passed + 1))
    else
      echo "replay of $target failed (no program, or a finding): $build/replay-$target.log" >&2
      tail -n 40 "$build/replay-$target.log" >&2 || true
      failed=$((failed + 1))
    fi
  done
  echo "corpora: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# Names every test that failed and then passed on its second run, from
# ctest's result lines ("Test #12: name ....***Failed", later "Passed").
report_retried() {
  awk '
    /Test +#[0-9]+: / {
      name = $0
      sub(/.*Test +#[0-9]+: /, "", name)
      sub(/ .*/, "", name)
      if ($0 ~ /\*\*\*/) failed[name] = 1
      else if ($0 ~ / Passed /) passed[name] = 1
    }
    END {
      for (t in failed) if (t in passed) retried[++n] = t
      if (!n) exit
      print ""
      print n " test(s) passed on retry only, a race to mend:"
      for (i = 1; i <= n; ++i) print "  " retried[i]
    }' "$1"
}

case "$what" in
  test)
    install_packages
    # Said outright: a folder once configured without them gets them back.
    # The test programs each link the whole client; linked without debug
    # sections (the objects keep theirs) the folder is ~1.5 GB, not 8.
    configure_and_build "$test_build" -DKV_BUILD_TESTS=ON -DKV_BUILD_BENCH=ON \
      -DCMAKE_EXE_LINKER_FLAGS=-Wl,--strip-debug
    start_display
    run_suite "$test_build"
    ;;
  sanitize)
    # clang checks what GCC's sanitizers do not (arithmetic on a null
    # pointer) and builds the fuzz targets. -O1 and line tables only keep
    # the folder and the build time small; reports still name the lines.
    install_packages clang-14 libclang-rt-14-dev
    flags="-O1 -gline-tables-only -DNDEBUG"
    configure_and_build "$san_build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
      -DKV_SANITIZE=ON -DKV_FUZZ=ON -DKV_BUILD_TESTS=ON -DKV_BUILD_BENCH=OFF
    start_display
    status=0
    run_suite "$san_build" || status=$?
    replay_corpora "$san_build" || status=1
    exit "$status"
    ;;
  run)
    install_packages
    configure_and_build "$run_build" -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF
    exec tools/play.sh "$run_build"
    ;;
  *)
    echo "usage: tools/dev.sh run|test|sanitize" >&2
    exit 2
    ;;
esac
