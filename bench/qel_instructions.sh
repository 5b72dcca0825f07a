#!/usr/bin/env bash
# The instructions the interpreter runs per turn of each whole program of
# bench/programs/ and of the matrix's rows on LONGs, calls and APP
# (bench/matrix/), on the decoded path and on the byte loop: the
# instructions of a headless run counted by valgrind (callgrind) at the
# row's passes, less those of a run at one pass, over the turns between.
# Instruction counts do not move with the machine's load, so a change to
# the interpreter is judged by them where the timed tables (qel_matrix.sh)
# are too noisy. A row takes about forty seconds.
#
#   bash bench/qel_instructions.sh [BUILD_DIR]      (default: build)
#   ROWS='^(refsum|call)' bash bench/qel_instructions.sh   (rows whose name matches)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
driver="$build/bin/vellsim-headless"
pick=${ROWS:-}
if [[ ! -x "$driver" ]]; then
    echo "no driver at $driver: build first" >&2
    exit 1
fi
if ! command -v valgrind >/dev/null; then
    echo "valgrind is needed (apt-get install valgrind)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The instructions of one headless run of a program.
instructions() {
    local fs="$work/fs"
    rm -rf "$fs"
    mkdir -p "$fs/User" "$fs/Sys" "$fs/Flash"
    printf '%s\n' "$1" >"$fs/Sys/autost"
    printf 'power on\nwait-idle 600000\nscreen\nquit\n' >"$work/script"
    valgrind --tool=callgrind --callgrind-out-file="$work/counts" "$driver" --fs "$fs" --no-probe "$work/script" \
        >/dev/null 2>&1
    sed -n 's/^totals: \([0-9]*\).*/\1/p' "$work/counts"
}

# Instructions per turn: row name, program text at P passes and at 1, turns
# between the two.
row() {
    local name=$1 many=$2 one=$3 turns=$4 d1 dn b1 bn
    dn=$(VELL_BYTE_LOOP= instructions "$many")
    d1=$(VELL_BYTE_LOOP= instructions "$one")
    bn=$(VELL_BYTE_LOOP=1 instructions "$many")
    b1=$(VELL_BYTE_LOOP=1 instructions "$one")
    awk -v n="$name" -v t="$turns" -v dn="$dn" -v d1="$d1" -v bn="$bn" -v b1="$b1" \
        'BEGIN { printf "%-15s %9d %12.1f %12.1f\n", n, t, (dn - d1) / t, (bn - b1) / t }'
}

printf '%-15s %9s %12s %12s\n' row turns "decoded/turn" "bytes/turn"
# name, source, type, passes, turns a pass (as qel_matrix.sh has them; the
# passes smaller, since a count needs no long run).
while read -r name file type passes per_pass; do
    [[ -z "$name" || ( -n "$pick" && ! "$name" =~ $pick ) ]] && continue
    zero=0
    [[ $type == DOUBLE ]] && zero=0.0
    text() { sed -e "s/@T@/$type/g" -e "s/@M@/$1/g" -e "s/@Z@/$zero/g" "bench/matrix/$file.q"; }
    row "$name" "$(text "$passes")" "$(text 1)" $(((passes - 1) * per_pass))
done <<'EOF'
global-long    global  LONG    3000    99
local-long     local   LONG    3000    99
ref-long       ref     LONG    3000    99
array-long     array   LONG    3000    99
array-double   array   DOUBLE  3000    99
loop-long      loop    LONG    3000    99
call0          call0   -       100000  1
call1          call1   -       100000  1
call3          call3   -       100000  1
app            app     -       1000    99
EOF
while read -r name passes per_pass; do
    [[ -z "$name" || ( -n "$pick" && ! "$name" =~ $pick ) ]] && continue
    text() { sed -e "s/@M@/$1/g" "bench/programs/$name.q"; }
    row "$name" "$(text "$passes")" "$(text 1)" $(((passes - 1) * per_pass))
done <<'EOF'
histogram   60   1000
records     60   1000
ptrsums     120  1000
refsum      300  1000
isort       14   200
lowpass     80   1000
movavg      60   1000
scale       100  1000
limits      80   1000
parse       400  248
crc16       280  512
integral    10   2048
interp      20   1000
EOF
