#!/usr/bin/env bash
# The ThreadSanitizer step and the test suite, each run N times in a row on a
# machine kept busy on purpose, to show that the tests that measure time pass
# under load. Settings:
#   pinned  the runs and a hog of two busy loops, all on the same two cores
#           (taskset -c 0,1): every test process gets about half a core
#   spread  the runs unpinned, with one busy loop on every core
#
#   bash tools/loaded-runs.sh pinned|spread [N] [tsan|suite|both]
#
# N is 5 by default; both steps by default. The builds must be made first:
# build/ as in the README (tools/build.sh) and build-tsan/ by
# tools/sanitize.sh thread (a made build is only checked again). Run it when
# nothing else measures speed on the machine: the load it makes spoils any
# benchmark, and other work on the machine changes the load it means to make.
#
# For every run it prints pass or fail, the seconds it took, the load
# average (1 min) at its start, its end and the highest seen during it, and
# how busy the cores it ran on were; each run's output is kept in
# build/loaded-runs/. The exit status is 0 only when every run passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

setting=${1:-}
runs=${2:-5}
steps=${3:-both}
case "$setting" in
pinned | spread) ;;
*)
  echo "usage: bash tools/loaded-runs.sh pinned|spread [N] [tsan|suite|both]" >&2
  exit 2
  ;;
esac
case "$steps" in
tsan | suite | both) ;;
*)
  echo "loaded-runs: the steps are tsan, suite or both" >&2
  exit 2
  ;;
esac
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "loaded-runs: N is a count of runs" >&2
  exit 2
fi
needed=()
[[ "$steps" != suite ]] && needed+=(build-tsan)
[[ "$steps" != tsan ]] && needed+=(build)
for folder in "${needed[@]}"; do
  if [[ ! -f "$folder/CTestTestfile.cmake" ]]; then
    echo "loaded-runs: $folder/ is not built (see the header of this script)" >&2
    exit 2
  fi
done

all_cores=$(getconf _NPROCESSORS_ONLN)
if [[ "$setting" == pinned ]]; then
  cores="0,1"
  core_list=(0 1)
  hogs=2
  run_on=(taskset -c "$cores")
else
  cores="0-$((all_cores - 1))"
  core_list=($(seq 0 $((all_cores - 1))))
  hogs=$all_cores
  run_on=()
fi

# The hog: busy loops that never sleep, ended whatever way this script ends.
hog_pids=()
sampler=
stop_hogs() {
  local pid
  [[ -n "$sampler" ]] && kill "$sampler" 2>/dev/null
  for pid in "${hog_pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${hog_pids[@]}"; do
    wait "$pid" 2>/dev/null
  done
  hog_pids=()
}
trap stop_hogs EXIT
trap 'exit 130' INT TERM HUP
for ((i = 0; i < hogs; i++)); do
  "${run_on[@]}" bash -c 'while :; do :; done' &
  hog_pids+=($!)
done

logs=build/loaded-runs
mkdir -p "$logs"

# Busy and total jiffies of the run's cores, from /proc/stat.
core_times() {
  local busy=0 total=0 core
  for core in "${core_list[@]}"; do
    read -r _ user nice system idle iowait irq softirq steal _ < <(grep "^cpu$core " /proc/stat)
    busy=$((busy + user + nice + system + irq + softirq + steal))
    total=$((total + user + nice + system + idle + iowait + irq + softirq + steal))
  done
  echo "$busy $total"
}

load1() { cut -d' ' -f1 /proc/loadavg; }

# Runs one command as run NAME, and prints its line.
failures=0
one_run() {
  local name=$1
  shift
  local log="$logs/$setting-$name.log"
  local start_load start_times start peak_file
  start_load=$(load1)
  start_times=$(core_times)
  peak_file=$(mktemp)
  echo "$start_load" >"$peak_file"
  # The highest 1-min load average while the run goes, sampled every 2 s.
  (
    while sleep 2; do
      now=$(load1)
      if awk -v a="$now" -v b="$(cat "$peak_file")" 'BEGIN { exit !(a > b) }'; then
        echo "$now" >"$peak_file"
      fi
    done
  ) &
  sampler=$!
  start=$SECONDS
  if "${run_on[@]}" "$@" >"$log" 2>&1; then
    verdict=pass
  else
    verdict=FAIL
    failures=$((failures + 1))
  fi
  local took=$((SECONDS - start))
  kill "$sampler" 2>/dev/null
  wait "$sampler" 2>/dev/null
  sampler=
  local end_load peak busy
  end_load=$(load1)
  peak=$(cat "$peak_file")
  rm -f "$peak_file"
  read -r b0 t0 <<<"$start_times"
  read -r b1 t1 < <(core_times)
  busy=$(((b1 - b0) * 100 / ((t1 - t0) > 0 ? (t1 - t0) : 1)))
  printf '%-10s %-4s %5d s   load %s -> %s (max %s)   cores %s busy %d%%\n' \
    "$name" "$verdict" "$took" "$start_load" "$end_load" "$peak" "$cores" "$busy"
  if [[ "$verdict" == FAIL ]]; then
    sed -n '/tests failed out of/,$p' "$log" | grep -E '^\s+[0-9]+ - ' | sed 's/^/             /'
    echo "             (output: $log)"
  fi
}

# ctest's own parallelism, as CI sets it: tools/build.sh runs the suite with
# twice as many tests as the cores it may use.
jobs=$("${run_on[@]}" nproc)
echo "loaded-runs: setting $setting ($hogs busy loops, runs on cores $cores), $runs runs of: $steps;" \
  "load at start $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ "$steps" != suite ]]; then
  for ((n = 1; n <= runs; n++)); do
    one_run "tsan-$n" bash tools/sanitize.sh thread
  done
fi
if [[ "$steps" != tsan ]]; then
  for ((n = 1; n <= runs; n++)); do
    one_run "suite-$n" ctest --test-dir build --no-tests=error --output-on-failure -j "$((2 * jobs))"
  done
fi
echo "loaded-runs: $failures of the runs failed"
[[ $failures -eq 0 ]]
