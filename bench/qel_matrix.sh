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
# buffer path. The turn counts are chosen so that a row takes about 30 ms
# on the decoded path of the interpreter of the time they were set (the
# byte loop's figure then takes about a second).
#
# Each program times its own work, the loop included (GETMS in QEL through
# the headless driver, os.clock in Lua), and prints a checksum; a row whose
# QEL checksum (on either path) differs from Lua's is marked MISMATCH and
# the script fails. Prints per row ns per turn on the decoded path, on the
# byte loop (VELL_BYTE_LOOP=1) and in Lua, and decoded/Lua; then the
# geometric mean of the ratios, the worst row and the machine's load at
# start and end. GETMS reads the wall clock and os.clock CPU time, so under
# load the QEL figures grow and Lua's do not. Each figure is the best of
# RUNS runs (default 3); a row's three kinds of run take turns.
#
#   bash bench/qel_matrix.sh [BUILD_DIR]          (default: build)
#   RUNS=5 bash bench/qel_matrix.sh
#   MATRIX_ROWS='^(global|call)' bash bench/qel_matrix.sh   (rows whose name matches)
#   MATRIX_SCALE=0.001 bash bench/qel_matrix.sh   (turn counts scaled; at least one pass)
#
# Today's figures (main at 7aa9c50, 2026-12-17, RUNS=5, 8 cores of a shared
# machine; the three kinds of run taking turns. Before they took turns,
# runs of this code and of the code one small change before gave means of
# 1.01 and 1.09, single rows moving by up to half with the neighbours'
# load):
#   row                 turns decoded ns    byte ns     Lua ns  QEL/Lua
#   global-char       3762000        8.2      301.2        8.2     1.01
#   global-int        3762000        8.0      288.9        8.1     0.99
#   global-long       5445000        5.5      280.4        7.9     0.69
#   global-float      3168000        7.9      287.6        7.6     1.03
#   global-double     3465000        7.8      291.2        7.7     1.01
#   local-char        3564000       10.4      335.6        8.2     1.26
#   local-int         3366000       10.7      311.6        8.3     1.29
#   local-long        3069000       10.1      321.0        8.2     1.24
#   local-float       3564000       10.4      308.6        7.7     1.35
#   local-double      3564000       10.4      314.0        7.8     1.33
#   static-char       2871000       10.8      348.0        8.3     1.31
#   static-int        3069000       11.4      312.5        8.1     1.41
#   static-long       2970000        9.8      299.7        7.9     1.24
#   static-float      3366000        9.8      298.0        7.4     1.32
#   static-double     3564000       10.7      293.5        7.4     1.45
#   ref-char          2376000       13.0      311.9       19.4     0.67
#   ref-int           2178000       13.3      316.8       19.8     0.67
#   ref-long          2178000       13.3      304.4       20.1     0.66
#   ref-float         2178000       12.9      302.6       19.2     0.67
#   ref-double        2475000       12.9      297.0       18.3     0.71
#   array-char        2178000       12.4      504.1       14.2     0.87
#   array-int         2178000       11.9      497.7       14.6     0.82
#   array-long        2376000       11.8      498.7       14.4     0.82
#   array-float       2079000       13.9      491.1       14.9     0.94
#   array-double      2178000       12.9      478.4       15.0     0.86
#   loop-char         2178000       10.6      383.8       10.1     1.04
#   loop-int          2772000       10.8      383.1       10.0     1.08
#   loop-long         3465000        8.1      384.1       10.1     0.80
#   loop-float        2376000       10.9      407.0        9.2     1.19
#   loop-double       1980000       12.6      406.1        9.5     1.32
#   ifelse-char       2079000       13.0      392.5       12.6     1.03
#   ifelse-int        1881000       13.3      388.1       12.5     1.06
#   ifelse-long       2871000       10.8      395.0       12.8     0.84
#   ifelse-float      1881000       13.8      388.1       12.2     1.13
#   ifelse-double     2178000       12.9      382.0       12.1     1.06
#   compare-char      1089000       23.9      758.5       25.2     0.95
#   compare-int        940500       24.5      746.4       24.5     1.00
#   compare-long      1188000       22.7      747.5       24.7     0.92
#   compare-float      861300       23.2      746.5       26.7     0.87
#   compare-double     930600       22.6      739.3       26.4     0.85
#   modops-char        990000       26.3      468.7       18.5     1.42
#   modops-int         980100       26.5      478.5       18.8     1.41
#   modops-long       1089000       24.8      475.7       18.5     1.34
#   modops-float       792000       37.9      468.4       37.9     1.00
#   modops-double      841500       34.5      458.7       37.6     0.92
#   call0             1300000       21.5      178.5       20.0     1.08
#   call1             1300000       24.6      260.0       21.4     1.15
#   call2              920000       32.6      489.1       27.4     1.19
#   call3              740000       41.9      651.4       35.4     1.18
#   sprint             150000      286.7      660.0      335.3     0.85
#   app                930600       21.5      253.6       13.4     1.60
#   print              178200      280.6      448.9      294.1     0.95
#   geometric mean of QEL/Lua 1.03 over 52 rows; worst app 1.60
#   load at start 0.06 1.00 1.74, at end 1.01 1.03 1.57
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
global-char    global  global  CHAR    38000   99
global-int     global  global  INT     38000   99
global-long    global  global  LONG    55000   99
global-float   global  global  FLOAT   32000   99
global-double  global  global  DOUBLE  35000   99
local-char     local   local   CHAR    36000   99
local-int      local   local   INT     34000   99
local-long     local   local   LONG    31000   99
local-float    local   local   FLOAT   36000   99
local-double   local   local   DOUBLE  36000   99
static-char    static  local   CHAR    29000   99
static-int     static  local   INT     31000   99
static-long    static  local   LONG    30000   99
static-float   static  local   FLOAT   34000   99
static-double  static  local   DOUBLE  36000   99
ref-char       ref     ref     CHAR    24000   99
ref-int        ref     ref     INT     22000   99
ref-long       ref     ref     LONG    22000   99
ref-float      ref     ref     FLOAT   22000   99
ref-double     ref     ref     DOUBLE  25000   99
array-char     array   array   CHAR    22000   99
array-int      array   array   INT     22000   99
array-long     array   array   LONG    24000   99
array-float    array   array   FLOAT   21000   99
array-double   array   array   DOUBLE  22000   99
loop-char      loop    loop    CHAR    22000   99
loop-int       loop    loop    INT     28000   99
loop-long      loop    loop    LONG    35000   99
loop-float     loop    loop    FLOAT   24000   99
loop-double    loop    loop    DOUBLE  20000   99
ifelse-char    ifelse  ifelse  CHAR    21000   99
ifelse-int     ifelse  ifelse  INT     19000   99
ifelse-long    ifelse  ifelse  LONG    29000   99
ifelse-float   ifelse  ifelse  FLOAT   19000   99
ifelse-double  ifelse  ifelse  DOUBLE  22000   99
compare-char   compare compare CHAR    11000   99
compare-int    compare compare INT     9500    99
compare-long   compare compare LONG    12000   99
compare-float  compare compare FLOAT   8700    99
compare-double compare compare DOUBLE  9400    99
modops-char    modops  modops  CHAR    10000   99
modops-int     modops  modops  INT     9900    99
modops-long    modops  modops  LONG    11000   99
modops-float   modops  modops  FLOAT   8000    99
modops-double  modops  modops  DOUBLE  8500    99
call0          call0   call0   -       1300000 1
call1          call1   call1   -       1300000 1
call2          call2   call2   -       920000  1
call3          call3   call3   -       740000  1
sprint         sprint  sprint  -       150000  1
app            app     app     -       9400    99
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
    # The three take turns, one run each a round, so that a change in the
    # machine's load falls on all three alike; each keeps its best.
    dms="" bms="" lms="" dsum="" bsum="" lsum="" ok=1
    for ((round = 0; round < runs; ++round)); do
        if ! dec=$(runs=1 best_of run_qel_decoded "$qel_src") || ! byte=$(runs=1 best_of run_qel_byte_loop "$qel_src") ||
           ! lres=$(runs=1 best_of lua5.4 "$work/row.lua"); then
            ok=0
            break
        fi
        read -r d dsum_now <<<"$dec"
        read -r b bsum_now <<<"$byte"
        read -r l lsum_now <<<"$lres"
        if [[ (-n "$dsum" && "$dsum_now" != "$dsum") || (-n "$bsum" && "$bsum_now" != "$bsum") ||
              (-n "$lsum" && "$lsum_now" != "$lsum") ]]; then
            echo "$name: results differ between runs" >&2
            ok=0
            break
        fi
        dsum=$dsum_now bsum=$bsum_now lsum=$lsum_now
        dms=$(awk -v a="$d" -v b="$dms" 'BEGIN { print (b == "" || a < b) ? a : b }')
        bms=$(awk -v a="$b" -v b="$bms" 'BEGIN { print (b == "" || a < b) ? a : b }')
        lms=$(awk -v a="$l" -v b="$lms" 'BEGIN { print (b == "" || a < b) ? a : b }')
    done
    if ((!ok)); then
        echo "$name: FAILED (no figure)" >&2
        failed=1
        continue
    fi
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
