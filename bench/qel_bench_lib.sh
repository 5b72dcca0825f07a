# Shell functions the QEL-against-Lua benchmarks share; sourced, not run.
# The sourcing script sets `driver` (the headless driver) and `runs` (runs a
# figure is the best of), and is in the source tree's top folder.

# Stops when the driver is missing; installs Lua 5.4 with apt when missing.
bench_setup() {
    if [[ ! -x "$driver" ]]; then
        echo "no driver at $driver: build first" >&2
        exit 1
    fi
    if ! command -v lua5.4 >/dev/null; then
        echo "installing lua5.4" >&2
        if [[ $(id -u) -eq 0 ]]; then apt-get install -y lua5.4 >/dev/null; else sudo apt-get install -y lua5.4 >/dev/null; fi
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# One QEL run: the screen rows the program printed. The program prints
# "ms <elapsed>" and "result <value>", then waits for a key. A command in
# driver_prefix runs the driver (its name and arguments follow).
run_qel() {
    local source=$1 fs="$work/fs"
    rm -rf "$fs"
    mkdir -p "$fs/User" "$fs/Sys" "$fs/Flash"
    printf '%s\n' "$source" >"$fs/Sys/autost"
    printf 'power on\nwait-idle 600000\nscreen\nquit\n' >"$work/script"
    ${driver_prefix:-} "$driver" --fs "$fs" --no-probe "$work/script" 2>/dev/null
}

# The same on the interpreter's byte loop.
run_qel_byte_loop() {
    VELL_BYTE_LOOP=1 run_qel "$@"
}

# The best "ms" figure of RUNS runs of a command and the run's "result";
# fails when a run prints no time or the results differ between runs.
best_of() {
    local best="" result="" out ms r
    for ((k = 0; k < runs; ++k)); do
        out=$("$@")
        ms=$(sed -n 's/^ms \([0-9.]*\).*/\1/p' <<<"$out" | head -1)
        r=$(sed -n 's/^result \([0-9.e+-]*\).*/\1/p' <<<"$out" | head -1)
        if [[ -z "$ms" ]]; then
            echo "no time in the output:" >&2
            echo "$out" >&2
            return 1
        fi
        if [[ -n "$result" && "$r" != "$result" ]]; then
            echo "results differ between runs: $result and $r" >&2
            return 1
        fi
        result=$r
        if [[ -z "$best" ]] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$ms; fi
    done
    echo "$best $result"
}
