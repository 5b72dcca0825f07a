#!/usr/bin/env bash
# tools/power-cycle-soak.sh beside another simulator, for two cycles each
# run: given the other's port offset it stops and says the ports are taken;
# given a free one, or none (it then finds one), it runs through.
#   bash tests/tools/power_cycle_soak_test.sh <soak script> <headless driver>
set -uo pipefail
soak=$1
export VELL_DRIVER=$2 VELL_SOAK_ON_MS=50
work=$(mktemp -d)
other=
cleanup() {
  [[ -n $other ]] && kill "$other" 2>/dev/null && wait "$other" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
free_offset() {  # free_offset <start>
  for ((at = $1; at < $1 + 3000; at += 37)); do
    if ! listening $((7300 + at)) && ! listening $((7309 + at)); then
      echo "$at"
      return
    fi
  done
}

# The other simulator: a driver powered on, its exchange at its offset.
# Its ports and the next free ones lie below the host's ephemeral range
# (from 32768 on), where an outgoing connection of another test can hold a
# port that nothing listens on.
taken=$(free_offset $((14000 + $$ * 13 % 4000)))
mkdir -p "$work/fs/User" "$work/fs/Sys" "$work/fs/Flash"
printf 'power on\nsleep 60000\n' >"$work/script"
XDG_CONFIG_HOME=$work/config "$VELL_DRIVER" --fs "$work/fs" --no-probe --port-offset "$taken" "$work/script" \
  >/dev/null 2>&1 &
other=$!
for ((i = 0; i < 200; i++)); do
  listening $((7300 + taken)) && break
  sleep 0.1
done
listening $((7300 + taken)) || { echo "FAILED: the other simulator did not listen"; exit 1; }

# expect <pass|fail> <name> <text the output must hold> <arguments...>
expect() {
  local want=$1 name=$2 text=$3
  shift 3
  if bash "$soak" "$@" >"$work/out" 2>&1; then got=pass; else got=fail; fi
  if [[ $got != "$want" ]] || ! grep -q -- "$text" "$work/out"; then
    echo "FAILED: $name: expected $want with \"$text\", got $got"; cat "$work/out"; failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

expect fail "the other simulator's offset" "ports are taken" --port-offset "$taken" 2
mine=$(free_offset $((taken + 1000)))
expect pass "a free offset" "exchange on host ports $((7300 + mine)) and" --port-offset "$mine" 2
expect pass "an offset found" "2 cycles in" 2
expect fail "a bad offset" "usage" --port-offset x 2

exit $((failures > 0))
