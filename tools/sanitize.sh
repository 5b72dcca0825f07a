#!/usr/bin/env bash
# Sanitizer builds and test runs.
#   bash tools/sanitize.sh          AddressSanitizer and UBSan: builds
#                                   everything but the benchmarks, the fuzz
#                                   targets included, with clang in
#                                   build-sanitize/ and runs the whole test
#                                   suite under them
#   bash tools/sanitize.sh thread   ThreadSanitizer: builds the tests
#                                   that cross threads (and the headless
#                                   driver the end-to-end cases run) in
#                                   build-tsan/ and runs them; tools/tsan.supp
#                                   holds the suppressions for the
#                                   platform's Qt
# Run after tools/build.sh has installed what the build needs; VELL_JOBS=N
# limits parallel jobs.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VELL_JOBS:-$(nproc)}
mode=${1:-address}

case "$mode" in
address)
  build=${VELL_SANITIZE_BUILD_DIR:-$here/build-sanitize}
  # One clang build serves the suite and the fuzz targets (tools/fuzz.sh
  # runs them from here with VELL_FUZZ_BUILD_DIR and VELL_FUZZ_PREBUILT=1):
  # the instrument software carries the fuzzer's coverage hooks as well as
  # the sanitizers, which the tests' binaries link as they are. -O1 keeps
  # the build short and the fuzzing quick, with the assertions active; line
  # tables are all a report needs. The benchmarks are left out: nothing here
  # runs them.
  bash "$here/tools/install-packages.sh" clang
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DVELL_SANITIZE=ON -DVELL_FUZZ=ON
  cmake --build "$build" -j "$jobs"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  ctest --test-dir "$build" --no-tests=error --output-on-failure -j "$((2 * jobs))"
  ;;
thread)
  build=${VELL_TSAN_BUILD_DIR:-$here/build-tsan}
  # The test binaries that cross threads and the headless driver the
  # end-to-end cases run (the target thread_tests, tests/CMakeLists.txt);
  # -O1 with line tables, as above.
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DVELL_TSAN=ON
  cmake --build "$build" -j "$jobs" --target thread_tests
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tools/tsan.supp}
  # The screens' tests pass no matter the platform's display.
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
  # The binaries not built there stand in ctest's list as *_NOT_BUILT. The
  # sanitizer slows every thread several times over: one test a core keeps
  # the timed tests within their margins.
  ctest --test-dir "$build" --no-tests=error --output-on-failure -E '_NOT_BUILT$' -j "$jobs"
  ;;
*)
  echo "usage: bash tools/sanitize.sh [address|thread]" >&2
  exit 2
  ;;
esac
