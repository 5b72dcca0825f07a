#!/usr/bin/env bash
# The interpreter against Lua 5.4 construct by construct: one small program
# per row, each beside the same work in Lua (bench/matrix/NAME.q and
# NAME.lua). The typed rows run a counter and a running difference, 99
# turns a pass with the counter reset between passes, so that every value
# stays small, whole and exact in CHAR and FLOAT as in Lua: on globals,
# plain locals, static locals, reference locals (upvalues in Lua) and a
# global array stored into and read with PICK (a table in Lua); then an
# open loop left by BREAKIF, IF/ELSE, comparisons with NOT, and MOD with
# the bit operations, on globals. The last rows call a function with 0 to 3
# arguments, SPRINT into a char array, APP to a char array and PRINT to a
# buffer path. The turn counts are chosen so that a row takes 50 to 300 ms
# on the decoded path of the interpreter of the time they were set.
#
# Each program times its own work, the loop included (GETMS in QEL through
# the headless driver, os.clock in Lua), and prints a checksum; a row whose
# QEL checksum (on either path) differs from Lua's is marked MISMATCH and
# the script fails. Prints per row ns per turn on the decoded path, on the
# byte loop (VELL_BYTE_LOOP=1) and in Lua, and decoded/Lua; then the
# geometric mean of the ratios, the worst row and the machine's load at
# start and end. GETMS reads the wall clock and os.clock CPU time, so under
# load the QEL figures grow and Lua's do not. Each figure is the best of
# RUNS runs (default 3).
#
#   bash bench/qel_matrix.sh [BUILD_DIR]          (default: build)
#   RUNS=5 bash bench/qel_matrix.sh
#   MATRIX_ROWS='^(global|call)' bash bench/qel_matrix.sh   (rows whose name matches)
#   MATRIX_SCALE=0.001 bash bench/qel_matrix.sh   (turn counts scaled; at least one pass)
#
# Today's figures (main at 997719a, 2026-12-16, RUNS=3, on a machine shared with
# other builds: 8 cores, load 20 to 27):
#   row                 turns decoded ns    byte ns     Lua ns  QEL/Lua
#   global-char        504900      273.3      431.8        7.9    34.50
#   global-int         623700      208.4      339.9        8.0    26.00
#   global-long      24750000        8.4      327.7        7.7     1.09
#   global-float       534600      175.8      434.0        7.5    23.50
#   global-double    18810000       11.0      357.8        7.7     1.44
#   local-char         702900      153.6      436.8        7.8    19.64
#   local-int          564300      203.8      444.8        8.2    25.00
#   local-long        7425000       18.5      372.0        8.1     2.27
#   local-float        940500      191.4      366.8        7.7    25.00
#   local-double      8712000       16.6      364.0        7.6     2.19
#   static-char        673200      170.8      359.5        8.2    20.91
#   static-int         930600      164.4      336.3        7.8    20.96
#   static-long       3069000       18.9      321.3        7.8     2.42
#   static-float       900900      170.9      361.9        7.3    23.33
#   static-double     9900000       19.7      348.2        7.5     2.62
#   ref-char           940500      223.3      416.8       20.0    11.17
#   ref-int            584100      178.1      398.9       19.9     8.97
#   ref-long          6732000       24.5      396.0       19.9     1.23
#   ref-float          801900      212.0      375.4       19.0    11.18
#   ref-double        5148000       18.6      363.2       18.5     1.01
#   array-char         653400      228.0      573.9       14.7    15.52
#   array-int          663300      265.3      559.3       14.5    18.33
#   array-long        2277000       30.3      574.0       14.7     2.07
#   array-float        425700      274.8      648.3       14.6    18.87
#   array-double      1683000       36.8      581.1       14.4     2.56
#   loop-char          297000      468.0      474.7       10.4    44.84
#   loop-int           277200      577.2      490.6       10.5    55.17
#   loop-long          346500      482.0      482.0       10.1    47.71
#   loop-float         237600      475.6      614.5        9.3    51.36
#   loop-double        257400      520.6      489.5        8.9    58.26
#   ifelse-char        623700      181.2      493.8       12.2    14.87
#   ifelse-int         702900      256.1      523.5       12.5    20.45
#   ifelse-long       7821000       15.0      493.5       13.0     1.15
#   ifelse-float       495000      210.1      618.2       12.7    16.51
#   ifelse-double     4653000       19.1      469.4       12.6     1.52
#   compare-char       475200      336.7      919.6       25.3    13.33
#   compare-int        405900      379.4      916.5       24.9    15.25
#   compare-long      1386000      117.6      854.3       26.2     4.49
#   compare-float      316800      344.1     1076.4       27.8    12.39
#   compare-double    1485000      107.7      942.8       27.7     3.88
#   modops-char        396000      623.7      702.0       19.9    31.27
#   modops-int         326700      397.9      581.6       19.6    20.31
#   modops-long        554400      207.4      622.3       18.9    10.95
#   modops-float       316800      388.3      590.3       40.4     9.61
#   modops-double      366300      248.4      657.9       39.9     6.23
#   call0             2300000       25.2      232.6       20.7     1.22
#   call1             6000000       40.8      354.5       22.6     1.81
#   call2             1900000       39.5      608.4       29.8     1.32
#   call3             1300000       51.5      764.6       37.8     1.36
#   sprint             150000      953.3     1386.7      304.7     3.13
#   app                990000       88.9      389.9       14.4     6.15
#   print              178200      802.5     1004.5      328.3     2.44
#   geometric mean of QEL/Lua 7.92 over 52 rows; worst loop-double 58.26
#   load at start 27.39 27.11 20.03, at end 20.13 23.42 20.17
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
driver="$build/bin/vellsim-headless"
runs=${RUNS:-3}
scale=${MATRIX_SCALE:-1}
pick=${MATRIX_ROWS:-}

source bench/qel_bench_lib.sh
bench_setup

# row, QEL program, Lua program, type (- for none), passes, turns a pass
table='
global-char    global  global  CHAR    5100    99
global-int     global  global  INT     6300    99
global-long    global  global  LONG    250000  99
global-float   global  global  FLOAT   5400    99
global-double  global  global  DOUBLE  190000  99
local-char     local   local   CHAR    7100    99
local-int      local   local   INT     5700    99
local-long     local   local   LONG    75000   99
local-float    local   local   FLOAT   9500    99
local-double   local   local   DOUBLE  88000   99
static-char    static  local   CHAR    6800    99
static-int     static  local   INT     9400    99
static-long    static  local   LONG    31000   99
static-float   static  local   FLOAT   9100    99
static-double  static  local   DOUBLE  100000  99
ref-char       ref     ref     CHAR    9500    99
ref-int        ref     ref     INT     5900    99
ref-long       ref     ref     LONG    68000   99
ref-float      ref     ref     FLOAT   8100    99
ref-double     ref     ref     DOUBLE  52000   99
array-char     array   array   CHAR    6600    99
array-int      array   array   INT     6700    99
array-long     array   array   LONG    23000   99
array-float    array   array   FLOAT   4300    99
array-double   array   array   DOUBLE  17000   99
loop-char      loop    loop    CHAR    3000    99
loop-int       loop    loop    INT     2800    99
loop-long      loop    loop    LONG    3500    99
loop-float     loop    loop    FLOAT   2400    99
loop-double    loop    loop    DOUBLE  2600    99
ifelse-char    ifelse  ifelse  CHAR    6300    99
ifelse-int     ifelse  ifelse  INT     7100    99
ifelse-long    ifelse  ifelse  LONG    79000   99
ifelse-float   ifelse  ifelse  FLOAT   5000    99
ifelse-double  ifelse  ifelse  DOUBLE  47000   99
compare-char   compare compare CHAR    4800    99
compare-int    compare compare INT     4100    99
compare-long   compare compare LONG    14000   99
compare-float  compare compare FLOAT   3200    99
compare-double compare compare DOUBLE  15000   99
modops-char    modops  modops  CHAR    4000    99
modops-int     modops  modops  INT     3300    99
modops-long    modops  modops  LONG    5600    99
modops-float   modops  modops  FLOAT   3200    99
modops-double  modops  modops  DOUBLE  3700    99
call0          call0   call0   -       2300000 1
call1          call1   call1   -       6000000 1
call2          call2   call2   -       1900000 1
call3          call3   call3   -       1300000 1
sprint         sprint  sprint  -       150000  1
app            app     app     -       10000   99
print          print   print   -       1800    99
'

run_qel_decoded() {
    VELL_BYTE_LOOP= run_qel "$@"
}

# A program's text for a type and a pass count.
program() {
    local file=$1 type=$2 passes=$3 zero=0
    [[ $type == FLOAT || $type == DOUBLE ]] && zero=0.0
    sed -e "s/@T@/$type/g" -e "s/@M@/$passes/g" -e "s/@Z@/$zero/g" "$file"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

load_start=$(load)
failed=0
logs=0 rated=0 worst_name="" worst=0
printf '%-15s %9s %10s %10s %10s %8s\n' row turns "decoded ns" "byte ns" "Lua ns" QEL/Lua
while read -r name qel lua type passes per_pass; do
    [[ -z "$name" ]] && continue
    [[ -n "$pick" && ! "$name" =~ $pick ]] && continue
    passes=$(awk -v p="$passes" -v s="$scale" 'BEGIN { n = int(p * s + 0.5); print (n < 1 ? 1 : n) }')
    turns=$((passes * per_pass))
    qel_src=$(program "bench/matrix/$qel.q" "$type" "$passes")
    program "bench/matrix/$lua.lua" "$type" "$passes" >"$work/row.lua"
    if ! dec=$(best_of run_qel_decoded "$qel_src") || ! byte=$(best_of run_qel_byte_loop "$qel_src") ||
       ! lres=$(best_of lua5.4 "$work/row.lua"); then
        echo "$name: FAILED (no figure)" >&2
        failed=1
        continue
    fi
    read -r dms dsum <<<"$dec"
    read -r bms bsum <<<"$byte"
    read -r lms lsum <<<"$lres"
    line=$(awk -v n="$name" -v t="$turns" -v d="$dms" -v b="$bms" -v l="$lms" 'BEGIN {
        r = (l > 0 && d > 0) ? d / l : 0
        printf "%-15s %9d %10.1f %10.1f %10.1f %8s", n, t, d * 1e6 / t, b * 1e6 / t, l * 1e6 / t,
               (r > 0 ? sprintf("%.2f", r) : "-") }')
    if [[ "$dsum" != "$lsum" || "$bsum" != "$lsum" ]]; then
        echo "$line   MISMATCH: decoded $dsum, byte loop $bsum, Lua $lsum"
        failed=1
        continue
    fi
    echo "$line"
    ratio=$(awk -v d="$dms" -v l="$lms" 'BEGIN { print (l > 0 && d > 0) ? d / l : 0 }')
    if awk -v r="$ratio" 'BEGIN { exit !(r > 0) }'; then
        logs=$(awk -v s="$logs" -v r="$ratio" 'BEGIN { print s + log(r) }')
        rated=$((rated + 1))
        if awk -v r="$ratio" -v w="$worst" 'BEGIN { exit !(r > w) }'; then worst=$ratio; worst_name=$name; fi
    fi
done <<<"$table"

if ((rated > 0)); then
    awk -v s="$logs" -v n="$rated" -v w="$worst" -v wn="$worst_name" 'BEGIN {
        printf "geometric mean of QEL/Lua %.2f over %d rows; worst %s %.2f\n", exp(s / n), n, wn, w }'
fi
echo "load at start $load_start, at end $(load)"
if ((failed)); then
    echo "FAILED: a row gave no figure or its checksums differ" >&2
    exit 1
fi
