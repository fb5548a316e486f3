#!/usr/bin/env bash
# Sets up, builds and starts Vexor. Pass --tablet for the tablet layout.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXOR_BUILD_TESTS=OFF -DVEXOR_BUILD_BENCH=OFF >/dev/null
# An existing build folder can miss moc output for headers that arrived with
# an update; a second try with the generated moc folders removed mends that.
if ! cmake --build build --target vexor; then
  find build -maxdepth 2 -type d -name '*_autogen' -exec rm -rf {} +
  cmake --build build --target vexor
fi
# The desktop's launcher lists the app, its icon and its quick actions from
# the user's own folders under ~/.local.
cmake --install build --prefix "$HOME/.local" >/dev/null
exec build/vexor "$@"
