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
# Today's figures (main at c6ef430, 2026-12-17, RUNS=5, 8 cores of a shared
# machine whose neighbours' load moves single rows by up to half, Lua's
# alike: a run minutes earlier, one small change before, gave a mean of 1.09):
#   row                 turns decoded ns    byte ns     Lua ns  QEL/Lua
#   global-char       3762000        8.5      305.2        8.5     1.00
#   global-int        3762000        8.5      303.6        8.7     0.97
#   global-long       5445000        6.1      299.4       10.4     0.58
#   global-float      3168000        9.2      322.0       10.2     0.90
#   global-double     3465000        8.7      307.9        8.1     1.08
#   local-char        3564000       11.2      363.1       15.4     0.73
#   local-int         3366000       10.7      343.7        8.7     1.22
#   local-long        3069000       10.8      331.4        8.4     1.28
#   local-float       3564000       10.7      326.3        7.9     1.34
#   local-double      3564000       14.0      324.4        8.1     1.73
#   static-char       2871000       10.8      356.3        9.1     1.19
#   static-int        3069000       11.4      333.7        8.5     1.34
#   static-long       2970000       11.1      338.7        8.7     1.27
#   static-float      3366000       11.3      348.2        8.4     1.35
#   static-double     3564000       10.7      340.6        8.7     1.23
#   ref-char          2376000       23.1      362.0       21.7     1.07
#   ref-int           2178000       14.7      339.8       20.8     0.70
#   ref-long          2178000       13.8      331.0       21.9     0.63
#   ref-float         2178000       14.2      326.4       20.8     0.69
#   ref-double        2475000       14.5      350.7       29.0     0.50
#   array-char        2178000       17.9      568.0       16.9     1.06
#   array-int         2178000       13.3      551.0       15.7     0.85
#   array-long        2376000       12.6      544.6       15.8     0.80
#   array-float       2079000       15.4      531.0       15.2     1.01
#   array-double      2178000       13.3      515.2       15.3     0.87
#   loop-char         2178000       11.5      412.8       18.2     0.63
#   loop-int          2772000       15.9      455.6       11.0     1.44
#   loop-long         3465000        8.9      437.2       11.5     0.78
#   loop-float        2376000       13.0      441.9       10.2     1.28
#   loop-double       1980000       12.1      435.4        9.8     1.23
#   ifelse-char       2079000       16.4      419.0       13.4     1.22
#   ifelse-int        1881000       14.9      415.7       13.2     1.13
#   ifelse-long       2871000       12.2      411.4       13.1     0.93
#   ifelse-float      1881000       14.4      407.2       12.7     1.13
#   ifelse-double     2178000       13.3      410.5       12.9     1.03
#   compare-char      1089000       24.8      792.5       26.9     0.92
#   compare-int        940500       25.5      809.1       38.5     0.66
#   compare-long      1188000       35.4      808.9       31.4     1.13
#   compare-float      861300       24.4      804.6       28.2     0.86
#   compare-double     930600       23.6      800.6       39.5     0.60
#   modops-char        990000       36.4      727.3       29.8     1.22
#   modops-int         980100       38.8      713.2       30.9     1.25
#   modops-long       1089000       33.1      557.4       20.9     1.58
#   modops-float       792000       41.7      524.0       41.5     1.00
#   modops-double      841500       38.0      513.4       55.1     0.69
#   call0             1300000       23.8      198.5       22.5     1.06
#   call1             1300000       28.5      323.8       23.7     1.20
#   call2              920000       37.0      544.6       44.3     0.83
#   call3              740000       68.9      729.7       38.8     1.78
#   sprint             150000      393.3      780.0      327.3     1.20
#   app                930600       19.3      296.6       15.2     1.28
#   print              178200      432.1      527.5      333.3     1.30
#   geometric mean of QEL/Lua 1.01 over 52 rows; worst call3 1.78
#   load at start 1.19 1.13 1.62, at end 1.00 1.06 1.45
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
