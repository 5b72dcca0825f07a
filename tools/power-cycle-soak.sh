#!/usr/bin/env bash
# Power-cycle soak (a manual tool, not a test): runs the headless driver
# through many power cycles, each powering off while the program computes,
# waits for a key, writes a file, or sleeps (both SLEEP forms), and prints
# the driver's resident memory every 100 cycles. Memory that keeps growing
# from the second report on is a leak across power cycles.
#
#   bash tools/power-cycle-soak.sh [--port-offset N] [CYCLES]   (default 1000)
#   VELL_DRIVER=build-asan/bin/vellsim-headless bash tools/power-cycle-soak.sh 200
#
# The driver runs beside any other simulator: its exchange listens at the
# service ports plus an offset (--port-offset N, else the first offset from
# a number of this process's own at which both ports are free), and its
# settings, caches and file system are folders of its own, removed at the
# end. A driver whose exchange cannot listen ends the soak with an error.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
driver=${VELL_DRIVER:-$here/build/bin/vellsim-headless}
on_ms=${VELL_SOAK_ON_MS:-120}
offset=
cycles=1000
cycle=0

usage() {
  echo "usage: bash tools/power-cycle-soak.sh [--port-offset N] [CYCLES]" >&2
  exit 2
}
while (( $# )); do
  case $1 in
  --port-offset)
    [[ $# -ge 2 && $2 =~ ^[0-9]+$ && $2 -le 58000 ]] || usage
    offset=$2
    shift 2
    ;;
  *)
    [[ $1 =~ ^[0-9]+$ ]] || usage
    cycles=$1
    shift
    ;;
  esac
done

# Whether something listens at the loopback port.
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# An offset is looked for among those whose ports lie below the host's
# ephemeral range (from 32768 on), where another program's outgoing
# connection can hold a port that nothing listens on.
if [[ -z $offset ]]; then
  for ((try = 0; try < 200; try++)); do
    at=$((18000 + ($$ * 29 + try * 31) % 7000))
    if ! listening $((7300 + at)) && ! listening $((7309 + at)); then
      offset=$at
      break
    fi
  done
  [[ -n $offset ]] || { echo "no free port offset found" >&2; exit 1; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fs=$work/fs
mkdir -p "$fs/User" "$fs/Sys" "$fs/Flash" "$work/config" "$work/cache" "$work/data"
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data

programs=(
  ':FCT main { LOOP 1 2 + DROP ENDLOOP }'
  ':FCT main { "waiting\n" PRINT GETKEY DROP }'
  ':FCT main { LOOP "W" "/User/soak.txt" OPEN_FILE DROP DUP "some text\n" SWAP PRINT CLOSE ENDLOOP }'
  ':FCT main { -32768 SLEEP }'
  ':FCT main { 30000 SLEEP }'
  ':FCT main { LOOP DOUBLE 1000 MAKE DROP 1 ENDLOOP }'
)

coproc DRIVER { exec "$driver" --fs "$fs" --no-probe --port-offset "$offset" 2>"$work/driver.err"; }
pid=$DRIVER_PID
echo "exchange on host ports $((7300 + offset)) and $((7309 + offset))"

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
# The driver says on its standard error when its exchange cannot listen.
exchange_up() {
  if grep -q "No PC exchange" "$work/driver.err"; then
    cat "$work/driver.err" >&2
    echo "cycle $cycle: the exchange's ports are taken; give another --port-offset" >&2
    exit 1
  fi
}

start=$(date +%s)
for ((cycle = 0; cycle < cycles; cycle++)); do
  printf '%s\n' "${programs[cycle % ${#programs[@]}]}" > "$fs/Sys/autost"
  send "power on"
  send "sleep $on_ms"
  send "power off"
  exchange_up
  if (( cycle % 100 == 0 || cycle == cycles - 1 )); then
    echo "cycle $cycle: driver resident memory $(rss) kB"
  fi
done
send quit
wait "$pid"
exchange_up
cat "$work/driver.err" >&2
echo "$cycles cycles in $(( $(date +%s) - start )) s"
