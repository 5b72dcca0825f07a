#!/usr/bin/env bash
# tools/check-arrows.sh over small planted trees: an upward include fails it
# in a header and in a source file, and so do an include between two
# folders of one layer, a folder with no layer and a layer table in
# docs/ARCHITECTURE.md that differs from the check's; a front end's file
# that includes a core header other than the front-end header fails it.
#   bash tests/tools/check_arrows_test.sh <path to tools/check-arrows.sh>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <pass|fail> <name>: runs the check over $work/tree.
expect() {
  if ARROWS_ROOT="$work/tree" bash "$check" >"$work/out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$1" ]; then
    echo "FAILED: $2: expected $1, got $got"; cat "$work/out"; failures=$((failures + 1))
  else
    echo "ok: $2"
  fi
}
plant() {  # plant <file> <include>
  mkdir -p "$work/tree/$(dirname "$1")"
  printf '#include "%s"\n' "$2" >>"$work/tree/$1"
}
fresh() { rm -rf "$work/tree"; mkdir -p "$work/tree/tools"; }

fresh
plant sim/qel/io/Reader.cpp values/Stack.h
plant sim/qel/exchange/Link.h io/Reader.h
expect pass "includes that point down"

plant sim/qel/values/Stack.cpp os/QelOS.h
expect fail "a source file reaching up"

fresh
plant sim/device/Port.h console/Window.h
expect fail "a header reaching up"

fresh
plant sim/qel/graphics/Chart.cpp fit/Poly.h
expect fail "a folder including its sibling on the same layer"

fresh
mkdir -p "$work/tree/docs"
printf '| layer | folder | holds |\n| --- | --- | --- |\n| 0 | `values` | values |\n' >"$work/tree/docs/ARCHITECTURE.md"
expect fail "a drawn layer table that differs from the check's layers"

fresh
plant sim/qel/nowhere/Thing.h values/Stack.h
expect fail "a folder without a layer"

fresh
plant sim/app/MainWindow.cpp os/FrontEnd.h
plant sim/headless/main.cpp sim/qel/os/FrontEnd.h
plant lcd/LCDVell.cpp lcd/image/GraphImageVell.h
plant common/HelpGroup.h lcd/Console.h
expect pass "front ends including the front-end header, the image and each other"
plant sim/headless/HeadlessDriver.cpp device/link/CommWorld.h
expect fail "a front end's source file including another core header"

fresh
plant lcd/Keyboard.h values/MemoryBudget.h
expect fail "a panel header including a core header"

fresh
mkdir -p "$work/tree/sim/app"
printf '#include <sim/qel/program/QelApp.h>\n' >"$work/tree/sim/app/main.cpp"
expect fail "a front end including a core header in angle brackets"

[ "$failures" -eq 0 ]
