#!/usr/bin/env bash
# Which record kinds of the decoded interpreter fuzz_decoded's seeds run:
# runs the target once on each seed with VELL_DECODED_KINDS set, then gives
# per kind the share of all seeds that run its own work (not declined), and
# for each seed named kind_<Kind> whether it runs that kind (and, when not,
# how its decoded run ended).
#   bash tools/decoded_kinds.sh                 the target of build-fuzz/
#   VELL_FUZZ_BUILD_DIR=build-sanitize bash tools/decoded_kinds.sh
#   bash tools/decoded_kinds.sh SEED...         those seeds only
# Build the target first (tools/fuzz.sh, or cmake --build <dir> --target
# fuzz_decoded in a build configured with -DVELL_FUZZ=ON).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELL_FUZZ_BUILD_DIR:-$here/build-fuzz}
target=$build/bin/fuzz_decoded
[ -x "$target" ] || { echo "decoded_kinds.sh: no $target; build it first" >&2; exit 2; }
if [ $# -gt 0 ]; then
  seeds=("$@")
else
  seeds=("$here"/fuzz/corpus/decoded/*)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

# One file a seed: its name, then the target's two lines ("ran ...",
# "ended ...") for each input it ran: libFuzzer runs an empty input before
# the seed, so the seed's own are the last two.
for seed in "${seeds[@]}"; do
  name=$(basename "$seed")
  out=$work/$name.kinds
  echo "seed $name" >"$out"
  VELL_DECODED_KINDS=$out "$target" "$seed" >/dev/null 2>&1 ||
    echo "ended the target failed" >>"$out"
done

kinds=$(grep -oE '^KIND\([A-Za-z0-9_]+\)' "$here/sim/qel/program/DecodedKinds.def" | sed -E 's/KIND\((.*)\)/\1/')
cat "$work"/*.kinds | awk -v kinds="$kinds" '
  BEGIN { n = split(kinds, order, "\n") }
  /^seed / { seed = $2; seeds++; next }
  /^ran/ { last[seed] = $0; next }
  /^ended / { ended[seed] = substr($0, 7) }
  END {
    for (s in last) {
      m = split(last[s], words, " ")
      for (i = 2; i <= m; i++) { ran[s, words[i]] = 1; count[words[i]]++ }
    }
    printf "%d seeds, %d record kinds\n\nseeds that run each kind:\n", seeds, n
    none = ""
    for (i = 1; i <= n; i++) {
      k = order[i]
      printf "%5.1f%% %3d %s\n", 100 * count[k] / seeds, count[k], k
      if (!count[k]) none = none " " k
    }
    printf "\nkinds no seed runs:%s\n\nseeds named for a kind:\n", none
    named = 0; reached = 0
    for (s in ended) {
      if (s !~ /^kind_/) continue
      k = substr(s, 6); named++
      if ((s, k) in ran) reached++
      else missed = missed sprintf("  %s: %s\n", s, ended[s])
    }
    printf "%d of %d run the kind they are named for\n%s", reached, named, missed
  }'
