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
# The second table is of whole small programs of the kind an instrument's
# programmer writes (bench/programs/NAME.q), each beside a Lua twin that
# prints the same result and computes as QEL does (NAME.lua: truncating
# division, MOD with the sign of the deeper operand, CHAR and FLOAT storage
# as QEL stores): a histogram, channel records in a STRUCT array, running
# sums through pointers, an array summed by reference, an insertion sort, a
# low-pass filter, a moving average, scaling, limit checks, parsing a reply,
# a CRC and a recursive integral. Each times its whole run, set-up included
# (under half a millisecond in QEL and in Lua). The pass counts make a row
# take 30 to 70 ms on the decoded path: GETMS counts whole milliseconds, so
# that a row of 7 to 12 ms, as the table had first, was off by up to a tenth.
# Prints per row ns per turn (a turn: a reading, an element sorted, a
# character, a bit or a piece of the integral) on the decoded path and in Lua,
# QEL/Lua, and the decoded records the interpreter dispatched per Lua VM
# instruction, counted over the whole run in a run of their own (the
# records by the fall-off report, VELL_FALLOFF_REPORT; Lua's instructions
# by a count hook, to within a hundred); then the geometric means. A row
# fails when the decoded path, the byte loop (one run), a counting run and
# Lua do not all print the same result. MATRIX_FALLOFFS=1 prints each
# program's fall-off report below its row.
#
# The third table is a second set of whole programs (bench/programs2/),
# written from the manual alone, with no regard to which shapes the decoded
# loop has records for, so that it measures what carries over to programs
# nobody tuned for: keep its programs unchanged. Twins, columns and checks
# are the second table's. The programs, and what a turn is in each: a Shell
# sort of FLOAT readings by a function taking the array as a reference local
# (an element sorted); a product of DOUBLE matrices made by MAKE, in PTR
# variables, by a function of three PTR locals (a multiply-add); the
# harmonics of a wave by SIN and COS in infix blocks (a sample of a
# harmonic); a calibration of FLOAT readings by binary search in a table (a
# reading); run-length encoding of a char array by APP, with counts above
# 127 (a character); a state machine parsing a line of commands, storing
# through a PTR local (a character); a prime sieve on a CHAR array made by
# MAKE (a number below the limit); Newton's square root with a reference
# local counting the steps (a root); checksums by MOD and shifts over a
# STRUCT array (a record); a ring buffer of INTs with calls of no and one
# argument (a step); Horner's rule in infix blocks (a point); the naive
# recursive Fibonacci of 18, 19 and 20 in turn (a call, 14594 a pass on
# average); the towers of Hanoi, a call of four arguments (a move); words of
# a char array reversed and compared (a character); log lines built by
# SPRINT and APP (a line); and a PID loop with MIN and MAX (a step). The
# pass counts make a row take 30 to 70 ms on the decoded path of the time.
# MATRIX_CALLGRIND=1 prints instead each program's machine instructions per
# turn on the decoded path and in Lua, under valgrind's callgrind: those of
# a run less those of a run of one pass, so that loading, set-up and the
# driver's start-up cancel out.
#
#   bash bench/qel_matrix.sh [BUILD_DIR]          (default: build)
#   RUNS=5 bash bench/qel_matrix.sh
#   MATRIX_ROWS='^(global|call)' bash bench/qel_matrix.sh   (rows whose name matches)
#   MATRIX_SCALE=0.001 bash bench/qel_matrix.sh   (turn counts scaled; at least one pass)
#   MATRIX_TABLES=programs bash bench/qel_matrix.sh   (constructs, programs, programs2; default all three)
#   MATRIX_FALLOFFS=1 MATRIX_TABLES=programs bash bench/qel_matrix.sh
#   MATRIX_CALLGRIND=1 MATRIX_TABLES=programs2 bash bench/qel_matrix.sh   (instruction counts)
#
# The whole programs' figures when the table was made (main at 2cd631c,
# 2026-12-17, RUNS=5, 8 cores of a shared machine at a load of 23 to 25:
# the QEL figures, wall-clock times, are far above a quiet run's; timed by
# the driver's whole CPU time at ten times the passes less a run of one
# pass, QEL/Lua was 1.9 for the histogram, 2.7 for the records, 7.8 for the
# pointer sums and 5.3 for the array summed by reference, a geometric mean
# of 2.0):
#   program             turns     QEL ns     Lua ns  QEL/Lua  rec/instr
#   histogram          150000      186.7       61.3     3.04       1.42
#   records            150000      326.7       64.0     5.10       1.86
#   ptrsums            300000      213.3       26.7     8.00       2.02
#   refsum             750000       86.7        9.7     8.90       2.23
#   isort                7000     2571.4     1328.6     1.94       1.45
#   lowpass            200000       65.0       40.5     1.60       1.32
#   movavg             150000      113.3       56.0     2.02       1.62
#   scale              250000       68.0       34.8     1.95       1.82
#   limits             200000       70.0       38.0     1.84       1.95
#   parse              248000       56.5       24.6     2.30       1.60
#   crc16              358400       30.7       25.1     1.22       1.24
#   integral            51200      312.5      185.5     1.68       1.16
#   interp              50000      260.0      176.0     1.48       1.47
#   geometric mean of QEL/Lua 2.53 over 13 programs; worst refsum 8.90
#   geometric mean of records per Lua instruction 1.60 over 13 programs; most refsum 2.23
#   load at start 23.23 23.92 24.95, at end 24.40 24.14 25.00
#
# Today's figures (main at 366bf1a, 2026-12-17, RUNS=5, 8 cores of a shared
# machine under its neighbours' load: Lua's simple rows took 8 to 14 ns
# here against 7.4 to 8.3 in a quiet run, and the byte loop 330 to 360 ns
# against 280 to 300, so that every column is slower than in a quiet run.
# A run a quarter of an hour before gave the same mean; two runs of
# 1c90632 (this code with its functions aligned) under heavier load gave
# 0.85 and 0.88, their worst rows static-float at 1.46 and modops-int at
# 1.28. A quieter run of the code three changes before (fc8c23d) gave a
# mean of 0.95, its worst row app at 1.27):
#   row                 turns decoded ns    byte ns     Lua ns  QEL/Lua
#   global-char       3762000        9.8      363.4       11.9     0.82
#   global-int        3762000        9.6      357.5       12.9     0.74
#   global-long       5445000        6.6      360.0       13.9     0.47
#   global-float      3168000        7.9      334.3        8.3     0.95
#   global-double     3465000        6.3      333.6        8.3     0.76
#   local-char        3564000        9.5      472.5       12.6     0.76
#   local-int         3366000       11.0      391.3       11.6     0.95
#   local-long        3069000        9.1      360.4        8.5     1.07
#   local-float       3564000        9.3      341.2        9.0     1.03
#   local-double      3564000        9.0      339.2        8.0     1.13
#   static-char       2871000        9.8      349.7        9.5     1.02
#   static-int        3069000        9.4      348.3        8.8     1.08
#   static-long       2970000        9.1      343.4        8.8     1.03
#   static-float      3366000        9.5      366.0        8.4     1.13
#   static-double     3564000        9.3      333.6        8.1     1.15
#   ref-char          2376000       13.5      365.3       21.5     0.63
#   ref-int           2178000       13.3      352.6       25.4     0.52
#   ref-long          2178000       14.7      371.4       21.9     0.67
#   ref-float         2178000       13.3      348.5       20.1     0.66
#   ref-double        2475000       13.3      354.7       20.0     0.67
#   array-char        2178000       19.3      581.7       15.8     1.22
#   array-int         2178000       18.4      591.4       18.5     1.00
#   array-long        2376000       14.3      587.1       16.1     0.89
#   array-float       2079000       14.9      559.4       16.4     0.91
#   array-double      2178000       14.2      552.8       18.5     0.77
#   loop-char         2178000       10.1      468.3       11.1     0.91
#   loop-int          2772000        9.7      469.3       11.8     0.83
#   loop-long         3465000        8.4      461.2       13.5     0.62
#   loop-float        2376000        9.7      452.0       12.8     0.75
#   loop-double       1980000        8.1      452.5       10.7     0.76
#   ifelse-char       2079000       13.0      469.9       13.6     0.96
#   ifelse-int        1881000       13.3      471.6       15.2     0.87
#   ifelse-long       2871000       14.3      476.5       14.4     0.99
#   ifelse-float      1881000       13.3      445.5       17.1     0.78
#   ifelse-double     2178000       10.6      451.3       15.0     0.71
#   compare-char      1089000       23.9      862.3       26.7     0.89
#   compare-int        940500       24.5      853.8       26.6     0.92
#   compare-long      1188000       22.7      871.2       27.5     0.83
#   compare-float      861300       23.2      815.0       33.7     0.69
#   compare-double     930600       19.3      847.8       28.4     0.68
#   modops-char        990000       20.2      567.7       20.1     1.01
#   modops-int         980100       20.4      567.3       20.2     1.01
#   modops-long       1089000       19.3      565.7       20.2     0.95
#   modops-float       792000       27.8      539.1       40.3     0.69
#   modops-double      841500       23.8      534.8       40.8     0.58
#   call0             1300000       23.8      217.7       21.8     1.10
#   call1             1300000       26.2      311.5       22.7     1.15
#   call2              920000       33.7      551.1       28.7     1.17
#   call3              740000       43.2      733.8       38.1     1.13
#   sprint             150000      313.3      706.7      305.3     1.03
#   app                930600       16.1      300.9       14.4     1.12
#   print              178200      308.6      488.2      342.9     0.90
#   geometric mean of QEL/Lua 0.87 over 52 rows; worst array-char 1.22
#   load at start 1.18 3.77 3.20, at end 1.12 2.00 2.57
#
# The whole programs' figures on the day the second set was made, both sets
# (main at 1a5a174, 2026-12-18, RUNS=5 under taskset -c 2,3 on 8 cores of a
# shared machine at a load of 11 to 18). Wall-clock figures there vary from
# run to run: four such runs that day gave means of 0.81 to 0.86 for the
# first set and 1.01 to 1.15 for the second, whose worst row was sieve each
# time. A row's QEL/Lua moved by up to 0.28 between them, and more for
# sieve (2.37 to 4.02), rle (0.78 to 1.38) and horner (0.39 to 0.70; its
# Lua figure below, 401 ns, is the odd one, the other runs gave 215 to 245):
#   program             turns     QEL ns     Lua ns  QEL/Lua  rec/instr
#   histogram          600000       21.7       45.5     0.48       0.46
#   records            600000       35.0       40.0     0.88       0.58
#   ptrsums           1200000       17.5       14.6     1.20       0.64
#   refsum            3000000        6.7        6.3     1.06       0.64
#   isort               28000      642.9      800.0     0.80       0.49
#   lowpass            800000       27.5       33.6     0.82       0.80
#   movavg             600000       25.0       32.2     0.78       0.78
#   scale             1000000       19.0       21.4     0.89       0.77
#   limits             800000       26.2       29.8     0.88       0.82
#   parse              992000       14.1       15.9     0.89       0.84
#   crc16             1433600       18.8       20.2     0.93       0.76
#   integral           204800      112.3      126.0     0.89       0.71
#   interp             200000      105.0      125.0     0.84       0.62
#   geometric mean of QEL/Lua 0.86 over 13 programs; worst ptrsums 1.20
#   geometric mean of records per Lua instruction 0.67 over 13 programs; most parse 0.84
#   program             turns     QEL ns     Lua ns  QEL/Lua  rec/instr
#   shellsort           90000      555.6      262.2     2.12       0.84
#   matmul            1209600       39.7       21.3     1.86       0.80
#   harmonics          716800       71.1       88.0     0.81       0.74
#   calib              225000      240.0      225.3     1.07       0.78
#   rle                721800       59.6       74.7     0.80       0.41
#   cmdline           1393000       39.5       26.3     1.50       0.81
#   sieve              640000       76.6       32.3     2.37       1.94
#   newton             120000      391.7      289.2     1.35       0.97
#   frames             256000      160.2      186.7     0.86       0.60
#   ring               140000      321.4      552.1     0.58       0.45
#   horner             300000      156.7      401.3     0.39       0.57
#   fib               2933394       16.4       16.1     1.02       1.05
#   hanoi              511500       86.0      105.2     0.82       0.65
#   palin              536800       95.0       79.4     1.20       0.47
#   logfmt               8000     5000.0     7125.0     0.70       0.79
#   pid                550000       87.3      122.2     0.71       0.71
#   geometric mean of QEL/Lua 1.01 over 16 programs; worst sieve 2.37
#   geometric mean of records per Lua instruction 0.73 over 16 programs; most sieve 1.94
# Their machine instructions per turn under callgrind (MATRIX_CALLGRIND=1,
# the same code; two runs differed by under 1%):
#   program             turns      QEL ins      Lua ins  QEL/Lua
#   histogram          599000        413.6        671.9     0.62
#   records            599000        668.1        754.8     0.89
#   ptrsums           1199000        321.4        306.4     1.05
#   refsum            2999000         98.2        120.5     0.82
#   isort               27800      12978.2      16034.2     0.81
#   lowpass            799000        348.1        458.3     0.76
#   movavg             599000        503.2        653.7     0.77
#   scale              999000        341.7        435.8     0.78
#   limits             799000        324.2        396.8     0.82
#   parse              991752        242.6        262.1     0.93
#   crc16             1433088        174.7        238.9     0.73
#   integral           202752       1610.0       1919.0     0.84
#   interp             199000       1470.6       2015.2     0.73
#   geometric mean of QEL/Lua instructions 0.80 over 13 programs; worst ptrsums 1.05
#   program             turns      QEL ins      Lua ins  QEL/Lua
#   shellsort           89700       8985.6       3693.8     2.43
#   matmul            1207872        768.1        419.3     1.83
#   harmonics          716288       1075.2       1283.7     0.84
#   calib              224500       3367.5       2755.1     1.22
#   rle                720597       1100.2       1346.6     0.82
#   cmdline           1392602        504.2        426.2     1.18
#   sieve              632000       1403.2        461.9     3.04
#   newton             119600       6424.9       4921.5     1.31
#   frames             255936       2729.8       3246.1     0.84
#   ring               139800       5297.1       7983.7     0.66
#   horner             299500       2355.7       4290.6     0.55
#   fib               2918800        247.2        252.5     0.98
#   hanoi              510477       1408.1       1540.7     0.91
#   palin              536556       1498.5       1346.7     1.11
#   logfmt               7999      69856.6     111223.8     0.63
#   pid                549000       1490.7       2286.0     0.65
#   geometric mean of QEL/Lua instructions 1.05 over 16 programs; worst sieve 3.04
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
driver="$build/bin/vellsim-headless"
runs=${RUNS:-3}
scale=${MATRIX_SCALE:-1}
pick=${MATRIX_ROWS:-}
tables=${MATRIX_TABLES:-constructs programs programs2}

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

# A row's pass count at the scale asked for: at least one.
scaled() {
    awk -v p="$1" -v s="$scale" 'BEGIN { n = int(p * s + 0.5); print (n < 1 ? 1 : n) }'
}

# The geometric mean of the figures of "name figure" lines (a figure of 0
# left out) and the largest: "TEXT mean over n WHAT; LARGEST name figure".
summary() {
    awk -v text="$1" -v what="$2" -v largest="$3" '$2 > 0 { s += log($2); n++; if ($2 > w) { w = $2; wn = $1 } }
        END { if (n > 0) printf "%s %.2f over %d %s; %s %s %.2f\n", text, exp(s / n), n, what, largest, wn, w }'
}

# The smaller of two figures, the first when the second is empty.
least() {
    awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'
}

load_start=$(load)
failed=0

construct_table() {
    local ratios=""
    printf '%-15s %9s %10s %10s %10s %8s\n' row turns "decoded ns" "byte ns" "Lua ns" QEL/Lua
    while read -r name qel lua type passes per_pass; do
        [[ -z "$name" ]] && continue
        [[ -n "$pick" && ! "$name" =~ $pick ]] && continue
        passes=$(scaled "$passes")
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
            dms=$(least "$d" "$dms")
            bms=$(least "$b" "$bms")
            lms=$(least "$l" "$lms")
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
        ratios+="$name $(awk -v d="$dms" -v l="$lms" 'BEGIN { print (l > 0 && d > 0) ? d / l : 0 }')"$'\n'
    done <<<"$table"

    summary "geometric mean of QEL/Lua" rows worst <<<"$ratios"
}

# The whole programs: row, passes, turns a pass.
programs='
histogram   600  1000
records     600  1000
ptrsums    1200  1000
refsum     3000  1000
isort       140   200
lowpass     800  1000
movavg      600  1000
scale      1000  1000
limits      800  1000
parse      4000   248
crc16      2800   512
integral    100  2048
interp      200  1000
'

# The second set of whole programs: row, passes, turns a pass.
programs2='
shellsort   300    300
matmul      700   1728
harmonics  1400    512
calib       450    500
rle         600   1203
cmdline    3500    398
sieve        80   8000
newton      300    400
frames     4000     64
ring        700    200
horner      600    500
fib         201  14594
hanoi       500   1023
palin      2200    244
logfmt     8000      1
pid         550   1000
'

# A program's text for a pass count.
whole_program() {
    sed -e "s/@M@/$2/g" "$1"
}

# One decoded run with the fall-off report on: the run's output; the
# report in $work/falloffs.
run_qel_counted() {
    rm -f "$work/falloffs"
    VELL_FALLOFF_REPORT="$work/falloffs" VELL_BYTE_LOOP= run_qel "$@"
}

# The Lua VM instructions a Lua program runs, to within a hundred (a count
# hook every hundred), after its own output.
lua_counted() {
    lua5.4 -e "local n = 0
debug.sethook(function() n = n + 1 end, '', 100)
dofile('$1')
debug.sethook()
print('instructions ' .. n * 100)"
}

# A table of whole programs: the folder that holds them and its rows.
program_table() {
    local dir=$1 rows=$2 ratios="" per_instruction=""
    if [[ -n "${MATRIX_CALLGRIND:-}" ]]; then
        instruction_table "$dir" "$rows"
        return
    fi
    printf '%-15s %9s %10s %10s %8s %10s\n' program turns "QEL ns" "Lua ns" QEL/Lua "rec/instr"
    while read -r name passes per_pass; do
        [[ -z "$name" ]] && continue
        [[ -n "$pick" && ! "$name" =~ $pick ]] && continue
        passes=$(scaled "$passes")
        turns=$((passes * per_pass))
        qel_src=$(whole_program "$dir/$name.q" "$passes")
        whole_program "$dir/$name.lua" "$passes" >"$work/row.lua"
        # The decoded path and Lua take turns, each keeping its best; the byte
        # loop and the counting runs run once, for their results and counts.
        dms="" lms="" dsum="" lsum="" ok=1
        for ((round = 0; round < runs; ++round)); do
            if ! dec=$(runs=1 best_of run_qel_decoded "$qel_src") || ! lres=$(runs=1 best_of lua5.4 "$work/row.lua"); then
                ok=0
                break
            fi
            read -r d dsum_now <<<"$dec"
            read -r l lsum_now <<<"$lres"
            if [[ (-n "$dsum" && "$dsum_now" != "$dsum") || (-n "$lsum" && "$lsum_now" != "$lsum") ]]; then
                echo "$name: results differ between runs" >&2
                ok=0
                break
            fi
            dsum=$dsum_now lsum=$lsum_now
            dms=$(least "$d" "$dms")
            lms=$(least "$l" "$lms")
        done
        if ((ok)) && { ! byte=$(runs=1 best_of run_qel_byte_loop "$qel_src") ||
                       ! recorded=$(runs=1 best_of run_qel_counted "$qel_src") ||
                       ! lcounted=$(lua_counted "$work/row.lua"); }; then
            ok=0
        fi
        if ((!ok)); then
            echo "$name: FAILED (no figure)" >&2
            failed=1
            continue
        fi
        bsum=${byte#* } csum=${recorded#* }
        records=$(awk '/^records / { n += $2 } END { print n + 0 }' "$work/falloffs")
        instructions=$(sed -n 's/^instructions \([0-9]*\)$/\1/p' <<<"$lcounted")
        line=$(awk -v n="$name" -v t="$turns" -v d="$dms" -v l="$lms" -v r="$records" -v i="$instructions" 'BEGIN {
            q = (l > 0 && d > 0) ? d / l : 0
            printf "%-15s %9d %10.1f %10.1f %8s %10s", n, t, d * 1e6 / t, l * 1e6 / t,
                   (q > 0 ? sprintf("%.2f", q) : "-"), (i > 0 && r > 0 ? sprintf("%.2f", r / i) : "-") }')
        if [[ "$dsum" != "$lsum" || "$bsum" != "$lsum" || "$csum" != "$lsum" ]]; then
            echo "$line   MISMATCH: decoded $dsum, byte loop $bsum, counted $csum, Lua $lsum"
            failed=1
            continue
        fi
        echo "$line"
        if [[ -n "${MATRIX_FALLOFFS:-}" ]]; then
            sed 's/^/    /' "$work/falloffs"
        fi
        ratios+="$name $(awk -v d="$dms" -v l="$lms" 'BEGIN { print (l > 0 && d > 0) ? d / l : 0 }')"$'\n'
        per_instruction+="$name $(awk -v r="$records" -v i="$instructions" 'BEGIN { print (i > 0 && r > 0) ? r / i : 0 }')"$'\n'
    done <<<"$rows"
    summary "geometric mean of QEL/Lua" programs worst <<<"$ratios"
    summary "geometric mean of records per Lua instruction" programs most <<<"$per_instruction"
}

# The machine instructions a command runs under callgrind (threads and
# start-up included), after its own output on stdout.
callgrind_run() {
    rm -f "$work/callgrind.out"
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" 2>/dev/null
    echo "instructions $(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/callgrind.out")"
}

# A program's machine instructions for its passes but one: those of a run
# with its passes less those of a run with one (loading, set-up, the
# driver's start-up and what a first pass does once cancel out), on the
# decoded path and in Lua.
instruction_table() {
    local dir=$1 rows=$2 ratios=""
    command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; exit 1; }
    printf '%-15s %9s %12s %12s %8s\n' program turns "QEL ins" "Lua ins" QEL/Lua
    while read -r name passes per_pass; do
        [[ -z "$name" ]] && continue
        [[ -n "$pick" && ! "$name" =~ $pick ]] && continue
        passes=$(scaled "$passes")
        ((passes > 1)) || passes=2
        turns=$(((passes - 1) * per_pass))
        qel=() lua=() ok=1
        for p in 1 "$passes"; do
            qel_out=$(VELL_BYTE_LOOP= driver_prefix=callgrind_run run_qel "$(whole_program "$dir/$name.q" "$p")")
            whole_program "$dir/$name.lua" "$p" >"$work/row.lua"
            lua_out=$(callgrind_run lua5.4 "$work/row.lua")
            qel+=("$(sed -n 's/^instructions \([0-9]*\)$/\1/p' <<<"$qel_out")")
            lua+=("$(sed -n 's/^instructions \([0-9]*\)$/\1/p' <<<"$lua_out")")
            qsum=$(sed -n 's/^result \([0-9.e+-]*\).*/\1/p' <<<"$qel_out" | head -1)
            lsum=$(sed -n 's/^result \([0-9.e+-]*\).*/\1/p' <<<"$lua_out" | head -1)
            [[ -n "${qel[-1]}" && -n "${lua[-1]}" && "$qsum" == "$lsum" ]] || ok=0
        done
        if ((!ok)); then
            echo "$name: FAILED (no count, or QEL's result differs from Lua's)" >&2
            failed=1
            continue
        fi
        q=$((qel[1] - qel[0])) l=$((lua[1] - lua[0]))
        awk -v n="$name" -v t="$turns" -v q="$q" -v l="$l" 'BEGIN {
            printf "%-15s %9d %12.1f %12.1f %8.2f\n", n, t, q / t, l / t, q / l }'
        ratios+="$name $(awk -v q="$q" -v l="$l" 'BEGIN { print q / l }')"$'\n'
    done <<<"$rows"
    summary "geometric mean of QEL/Lua instructions" programs worst <<<"$ratios"
}

for t in $tables; do
    case $t in
    constructs) construct_table ;;
    programs) program_table bench/programs "$programs" ;;
    programs2) program_table bench/programs2 "$programs2" ;;
    *) echo "unknown table $t (constructs, programs, programs2)" >&2; exit 2 ;;
    esac
done
echo "load at start $load_start, at end $(load)"
if ((failed)); then
    echo "FAILED: a row gave no figure or its checksums differ" >&2
    exit 1
fi
