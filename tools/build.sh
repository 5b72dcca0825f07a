#!/usr/bin/env bash
# Sets up a Debian 12 machine for the simulator, builds it, and then either
# starts it (run) or runs every test (test).
#   bash tools/build.sh run | test
set -euo pipefail

mode=${1:-}
case "$mode" in run|test) ;; *) echo "usage: bash tools/build.sh run|test" >&2; exit 2;; esac

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELL_BUILD_DIR:-$here/build}

packages=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev
          qt6-base-dev qt6-serialport-dev libgl-dev poppler-utils
          python3-xlrd gnumeric ccache lua5.4 weasyprint python3-markdown
          fonts-dejavu-core fonts-dejavu-extra)
bash "$here/tools/install-packages.sh" "${packages[@]}"

jobs=$(nproc)
# VELL_WERROR=ON (as CI sets it) makes every compiler warning an error.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELL_WARNINGS_AS_ERRORS="${VELL_WERROR:-OFF}"
cmake --build "$build" -j "$jobs"

if [ "$mode" = run ]; then
  exec "$build/bin/vellsim"
fi
# Many tests wait on timers and sockets: twice as many at once as there are
# cores keeps the cores busy.
ctest --test-dir "$build" --no-tests=error --output-on-failure -j "$((2 * jobs))"
