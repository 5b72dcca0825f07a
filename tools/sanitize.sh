#!/usr/bin/env bash
# Sanitizer builds and test runs.
#   bash tools/sanitize.sh          AddressSanitizer and UBSan: builds
#                                   everything but the benchmarks in
#                                   build-sanitize/ and runs the whole test
#                                   suite under them
#   bash tools/sanitize.sh thread   ThreadSanitizer: builds the device, panel
#                                   and end-to-end tests (and the headless
#                                   driver they run) in build-tsan/ and runs
#                                   them; tools/tsan.supp holds the
#                                   suppressions for the platform's Qt
# Run after tools/build.sh has installed what the build needs; VELL_JOBS=N
# limits parallel jobs.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VELL_JOBS:-$(nproc)}
mode=${1:-address}

case "$mode" in
address)
  build=${VELL_SANITIZE_BUILD_DIR:-$here/build-sanitize}
  # Line tables are all a report needs; full debug information would make
  # this the largest of the build folders by far. The benchmarks are left
  # out: nothing here runs them.
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DVELL_SANITIZE=ON
  cmake --build "$build" -j "$jobs"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  ctest --test-dir "$build" --no-tests=error --output-on-failure -j "$jobs"
  ;;
thread)
  build=${VELL_TSAN_BUILD_DIR:-$here/build-tsan}
  # The test binaries whose code runs on more than one thread.
  targets=(test_device test_lcd test_lcd_image test_e2e vellsim-headless)
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELL_TSAN=ON
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tools/tsan.supp}
  # The screens' tests pass no matter the platform's display.
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
  failed=0
  for test in test_device test_lcd test_lcd_image test_e2e; do
    echo "== tsan: $test"
    "$build/bin/$test" --gtest_brief=1 || failed=1
  done
  exit "$failed"
  ;;
*)
  echo "usage: bash tools/sanitize.sh [address|thread]" >&2
  exit 2
  ;;
esac
