#!/usr/bin/env bash
# Sets up, builds and starts Vexor. Pass --tablet for the tablet layout.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXOR_BUILD_TESTS=OFF -DVEXOR_BUILD_BENCH=OFF >/dev/null
cmake --build build --target vexor
exec build/vexor "$@"
