#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, clang with AddressSanitizer and
# UBSan) in build-fuzz/ and runs each on its seed corpus for a while.
#   bash tools/fuzz.sh               every target for 60 s
#   bash tools/fuzz.sh 600           every target for 600 s
#   bash tools/fuzz.sh -runs=10000000 [more libFuzzer options]
#                                    every target for that many inputs
#   bash tools/fuzz.sh --total 150   every target, all of them in about
#                                    150 s whatever the core count: as many
#                                    run at once as there are cores (or
#                                    VELL_FUZZ_JOBS), each for its share
# VELL_FUZZ_TARGETS="compile xfer" picks targets (default: all of fuzz/fuzz_*.cpp);
# VELL_FUZZ_JOBS runs that many targets at once (default 1);
# VELL_FUZZ_FORKS=N fuzzes each target in N worker processes that share one
# corpus (libFuzzer's fork mode; -runs then counts the inputs of all workers,
# and a timeout or out-of-memory input is a fault as in a single process).
# VELL_FUZZ_PREBUILT=1 takes the targets of an existing build folder as it is
# configured (CI runs those of tools/sanitize.sh's build-sanitize/).
# VELL_FUZZ_SANITIZE=undefined (with its own VELL_FUZZ_BUILD_DIR) builds the
# targets with UBSan alone, several times faster for a long campaign; replay
# the corpus it grows on the default build (-runs=0) to check those inputs
# for memory faults and leaks.
# The corpus a run grows is kept in build-fuzz/corpus/<target>, so a later
# run goes on from it; a fault's input is written to
# build-fuzz/artifacts/<target>/ and the script exits non-zero.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELL_FUZZ_BUILD_DIR:-$here/build-fuzz}

targets=${VELL_FUZZ_TARGETS:-$(cd "$here/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')}

options=()
if [ $# -eq 0 ]; then
  options=(-max_total_time=60)
elif [ "$1" = --total ] && [[ ${2:-} =~ ^[0-9]+$ ]]; then
  # The targets run in rounds of VELL_FUZZ_JOBS; each round gets an equal
  # share of the total.
  VELL_FUZZ_JOBS=${VELL_FUZZ_JOBS:-$(nproc)}
  count=$(echo "$targets" | wc -w)
  rounds=$(( (count + VELL_FUZZ_JOBS - 1) / VELL_FUZZ_JOBS ))
  share=$(( $2 / rounds ))
  options=(-max_total_time=$(( share < 5 ? 5 : share )))
  echo "fuzz: $count targets, $VELL_FUZZ_JOBS at once, ${options[0]#*=} s each"
  shift 2
elif [[ $1 =~ ^[0-9]+$ ]]; then
  options=(-max_total_time="$1")
  shift
fi
options+=("$@")

jobs=${VELL_JOBS:-$(nproc)}
if [ -z "${VELL_FUZZ_PREBUILT:-}" ]; then
  # clang (with its libFuzzer and sanitizer run-times) and what the build needs.
  packages=(clang cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev libgl-dev)
  bash "$here/tools/install-packages.sh" "${packages[@]}"
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELL_FUZZ=ON \
    -DVELL_FUZZ_SANITIZE="${VELL_FUZZ_SANITIZE:-address,undefined}" >/dev/null
fi
cmake --build "$build" -j "$jobs" --target fuzz_targets

# The device folder of each target lives in TMPDIR; on a memory file system
# the files the targets write and sync (the recall history, update files)
# cost no disk flush per input.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The program runner's dictionary, made afresh from the instruction table:
# the compiler's source tokens and every keyword, each followed by a blank.
keyword_dict="$build/run_program.dict"
{
  cat "$here/fuzz/dict/compile.dict"
  echo "# Every keyword of sim/qel/compiler/InstructionTable.h."
  grep -oE 'KEYWORD\([A-Za-z0-9_]+, *"[^"\\]+"' "$here/sim/qel/compiler/InstructionTable.h" |
    sed -E 's/.*"([^"]+)"$/"\1 "/' | sort -u
} >"$keyword_dict"

run_one() {
  local t=$1 corpus="$build/corpus/$1" artifacts="$build/artifacts/$1" dict=()
  mkdir -p "$corpus" "$artifacts"
  [ -f "$here/fuzz/dict/$t.dict" ] && dict=(-dict="$here/fuzz/dict/$t.dict")
  [ "$t" = run_program ] && dict=(-dict="$keyword_dict")
  local log="$build/fuzz-$t.log" forks=()
  [ -n "${VELL_FUZZ_FORKS:-}" ] && forks=(-fork="$VELL_FUZZ_FORKS" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
  local started=$SECONDS
  if "$build/bin/fuzz_$t" -timeout=10 -print_final_stats=1 "${forks[@]}" "${dict[@]}" \
       -artifact_prefix="$artifacts/" "${options[@]}" "$corpus" "$here/fuzz/corpus/$t" >"$log" 2>&1; then
    local inputs
    # One process prints its count in the final stats or its last line;
    # forked workers report to the parent as lines "#N: cov: ...".
    inputs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
    [ -z "$inputs" ] && inputs=$(grep -oE '^INFO: fuzzed for [0-9]+ iterations' "$log" | awk '{print $4}' || true)
    [ -z "$inputs" ] && inputs=$(grep -oE '^#[0-9]+: cov:' "$log" | tail -n 1 | tr -dc '0-9' || true)
    echo "fuzz_$t: $inputs inputs in $((SECONDS - started)) s, no fault"
  else
    echo "fuzz_$t: FAULT (see $log and $artifacts/)"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -n 20
    return 1
  fi
}

# Each target's run reports itself; the last line counts them.
passed=0
failed=0
running=0
collect() {
  if wait -n; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  running=$((running - 1))
}
for t in $targets; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "${VELL_FUZZ_JOBS:-1}" ]; then
    collect
  fi
done
while [ "$running" -gt 0 ]; do
  collect
done

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
