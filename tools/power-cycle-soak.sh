#!/usr/bin/env bash
# Power-cycle soak (a manual tool, not a test): runs the headless driver
# through many power cycles, each powering off while the program computes,
# waits for a key, writes a file, or sleeps (both SLEEP forms), and prints
# the driver's resident memory every 100 cycles. Memory that keeps growing
# from the second report on is a leak across power cycles.
#
#   bash tools/power-cycle-soak.sh [CYCLES]      (default 1000)
#   VELL_DRIVER=build-asan/bin/vellsim-headless bash tools/power-cycle-soak.sh 200
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
driver=${VELL_DRIVER:-$here/build/bin/vellsim-headless}
cycles=${1:-1000}
on_ms=${VELL_SOAK_ON_MS:-120}

fs=$(mktemp -d)
trap 'rm -rf "$fs"' EXIT
mkdir -p "$fs/User" "$fs/Sys" "$fs/Flash"

programs=(
  ':FCT main { LOOP 1 2 + DROP ENDLOOP }'
  ':FCT main { "waiting\n" PRINT GETKEY DROP }'
  ':FCT main { LOOP "W" "/User/soak.txt" OPEN_FILE DROP DUP "some text\n" SWAP PRINT CLOSE ENDLOOP }'
  ':FCT main { -32768 SLEEP }'
  ':FCT main { 30000 SLEEP }'
  ':FCT main { LOOP DOUBLE 1000 MAKE DROP 1 ENDLOOP }'
)

coproc DRIVER { exec "$driver" --fs "$fs" --no-probe; }
pid=$DRIVER_PID

send() {
  echo "$1" >&"${DRIVER[1]}"
  local answer
  read -r answer <&"${DRIVER[0]}"
  if [[ $answer != OK* ]]; then
    echo "cycle $cycle: $1 -> $answer" >&2
    exit 1
  fi
}
rss() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }

start=$(date +%s)
for ((cycle = 0; cycle < cycles; cycle++)); do
  printf '%s\n' "${programs[cycle % ${#programs[@]}]}" > "$fs/Sys/autost"
  send "power on"
  send "sleep $on_ms"
  send "power off"
  if (( cycle % 100 == 0 || cycle == cycles - 1 )); then
    echo "cycle $cycle: driver resident memory $(rss) kB"
  fi
done
send quit
wait "$pid"
echo "$cycles cycles in $(( $(date +%s) - start )) s"
