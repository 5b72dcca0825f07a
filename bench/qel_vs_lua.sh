#!/usr/bin/env bash
# The interpreter's speed against Lua 5.4 on four programs: a counted loop
# adding a counter into a LONG (10,000,000 turns), recursive fib(25) and
# fib(30) (fib(25) takes a few milliseconds, near the 1 ms resolution of
# GETMS; fib(30) gives the cost of a call to about 2%), and filling 100,000
# doubles and summing them 50 times. PICK takes a 16-bit
# index counted from 1, so the last one works on an array of 25,000 doubles:
# 4 passes fill it (100,000 stores) and 200 passes sum it (5,000,000 reads).
#
# QEL runs through the headless driver (GETMS around the work, the time read
# back from the screen); Lua times the same work with os.clock. GETMS reads
# the wall clock and os.clock the process's CPU time, so the figures compare
# only on an idle machine: under load QEL's grow with the time its thread
# waits for a core, Lua's do not. Each program
# runs RUNS times (default 3) and the best time counts. Prints one line per
# program: QEL ms, Lua ms and QEL/Lua. Lua 5.4 is installed with apt when
# missing.
#
#   bash bench/qel_vs_lua.sh [BUILD_DIR]        (default: build)
#   RUNS=5 bash bench/qel_vs_lua.sh
#   VELL_BYTE_LOOP=1 bash bench/qel_vs_lua.sh   (the interpreter's byte loop)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
driver="$build/bin/vellsim-headless"
runs=${RUNS:-3}

source bench/qel_bench_lib.sh
bench_setup

# Each QEL program prints "ms <elapsed>" and "result <value>", then waits
# for a key.
qel_loop='
:LONG s 0
:LONG i 0
:LONG t 0
:FCT main {
  GETMS &t =
  10000000 NLOOP s i + &s = i 1 + &i = ENDLOOP
  GETMS t - "ms %ld\n" PRINT s "result %ld\n" PRINT GETKEY DROP }'
qel_fib='
:LONG t 0
:FCT fib { :LONG n n 2 < IF n ELSE n 1 - fib n 2 - fib + THEN }
:FCT main {
  GETMS &t =
  25 fib
  GETMS t - "ms %ld\n" PRINT "result %.0lf\n" PRINT GETKEY DROP }'
qel_fib30="${qel_fib/25 fib/30 fib}"
qel_array='
:DOUBLE a[25000] {}
:DOUBLE s 0
:LONG i 0
:LONG t 0
:FCT main {
  GETMS &t =
  25000 a SETREADY
  4 NLOOP 1 &i = 25000 NLOOP i a i PICK = i 1 + &i = ENDLOOP ENDLOOP
  200 NLOOP 1 &i = 25000 NLOOP s a i PICK VAL + &s = i 1 + &i = ENDLOOP ENDLOOP
  GETMS t - "ms %ld\n" PRINT s "result %.0lf\n" PRINT GETKEY DROP }'

lua_loop='
local t = os.clock()
local s, i = 0, 0
for _ = 1, 10000000 do s = s + i; i = i + 1 end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print("result " .. s)'
lua_fib='
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
local t = os.clock()
local r = fib(25)
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print("result " .. r)'
lua_fib30="${lua_fib/fib(25)/fib(30)}"
lua_array='
local t = os.clock()
local a, s = {}, 0.0
for _ = 1, 4 do for i = 1, 25000 do a[i] = i + 0.0 end end
for _ = 1, 200 do for i = 1, 25000 do s = s + a[i] end end
print(string.format("ms %.1f", (os.clock() - t) * 1000)); print(string.format("result %.0f", s))'

printf '%-8s %10s %10s %8s   %s\n' program "QEL ms" "Lua ms" QEL/Lua "result (QEL, Lua)"
for name in loop fib fib30 array; do
    qel_src="qel_$name"
    lua_src="lua_$name"
    read -r qms qres < <(best_of run_qel "${!qel_src}")
    read -r lms lres < <(best_of lua5.4 -e "${!lua_src}")
    ratio=$(awk -v q="$qms" -v l="$lms" 'BEGIN { printf "%.2f", (l > 0 ? q / l : 0) }')
    printf '%-8s %10s %10s %8s   %s, %s\n' "$name" "$qms" "$lms" "$ratio" "$qres" "$lres"
done
