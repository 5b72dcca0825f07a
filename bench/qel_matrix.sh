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
# RUNS runs (default 3).
#
#   bash bench/qel_matrix.sh [BUILD_DIR]          (default: build)
#   RUNS=5 bash bench/qel_matrix.sh
#   MATRIX_ROWS='^(global|call)' bash bench/qel_matrix.sh   (rows whose name matches)
#   MATRIX_SCALE=0.001 bash bench/qel_matrix.sh   (turn counts scaled; at least one pass)
#
# Today's figures (main at 259df3c, 2026-12-17, RUNS=3, 8 cores, load 1 to 6):
#   row                 turns decoded ns    byte ns     Lua ns  QEL/Lua
#   global-char        504900        9.9      271.3        7.5     1.32
#   global-int         623700       11.2      274.2        7.5     1.49
#   global-long      24750000        5.5      270.6        7.5     0.73
#   global-float       534600       13.1      271.2        7.3     1.79
#   global-double    18810000        7.2      273.5        7.1     1.01
#   local-char         702900       11.4      294.5        7.5     1.51
#   local-int          564300       10.6      290.6        7.6     1.40
#   local-long        7425000        8.9      293.3        7.5     1.18
#   local-float        940500       12.8      296.7        7.1     1.79
#   local-double      8712000       11.8      292.8        7.2     1.65
#   static-char        673200       10.4      288.2        7.6     1.37
#   static-int         930600       10.7      289.1        7.6     1.41
#   static-long       3069000        9.1      289.7        7.7     1.19
#   static-float       900900       13.3      295.3        7.2     1.85
#   static-double     9900000       11.7      292.9        7.1     1.64
#   ref-char           940500       14.9      300.9       19.0     0.78
#   ref-int            584100       15.4      294.5       19.2     0.80
#   ref-long          6732000       12.0      292.8       18.9     0.64
#   ref-float          801900       15.0      295.5       18.2     0.82
#   ref-double        5148000       13.6      297.2       18.0     0.75
#   array-char         653400       16.8      489.7       14.1     1.20
#   array-int          663300       22.6      491.5       14.0     1.61
#   array-long        2277000       16.2      488.8       13.9     1.17
#   array-float        425700       28.2      474.5       13.9     2.03
#   array-double      1683000       22.6      466.4       13.5     1.67
#   loop-char          297000       16.8      370.4        9.4     1.79
#   loop-int           277200       18.0      375.2        9.7     1.85
#   loop-long          346500        8.7      378.1        9.5     0.91
#   loop-float         237600       25.3      387.2        8.8     2.86
#   loop-double        257400       11.7      376.8        8.5     1.36
#   ifelse-char        623700       17.6      365.6       11.7     1.51
#   ifelse-int         702900       19.9      361.4       11.7     1.71
#   ifelse-long       7821000       10.1      365.4       11.7     0.86
#   ifelse-float       495000       26.3      365.7       11.5     2.28
#   ifelse-double     4653000       13.8      360.6       11.5     1.20
#   compare-char       475200       35.8      715.5       23.6     1.52
#   compare-int        405900       44.3      734.2       23.2     1.91
#   compare-long      1386000       31.7      720.8       23.6     1.35
#   compare-float      316800       53.7      707.1       24.6     2.18
#   compare-double    1485000       37.7      704.4       25.4     1.49
#   modops-char        396000       32.8      459.6       17.9     1.83
#   modops-int         326700       39.8      462.2       18.1     2.20
#   modops-long        554400       28.9      461.8       17.7     1.63
#   modops-float       316800       44.2      445.1       37.2     1.19
#   modops-double      366300       27.3      442.3       36.6     0.75
#   call0             2300000       22.2      173.0       19.1     1.16
#   call1             6000000       23.7      253.2       20.4     1.16
#   call2             1900000       32.6      456.8       26.3     1.24
#   call3             1300000       40.0      627.7       33.9     1.18
#   sprint             150000      280.0      653.3      290.7     0.96
#   app                990000       34.3      259.6       12.9     2.66
#   print              178200      291.8      454.5      296.3     0.98
#   geometric mean of QEL/Lua 1.35 over 52 rows; worst loop-float 2.86
#   load at start 3.07 5.72 6.56, at end 1.31 3.90 5.74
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
