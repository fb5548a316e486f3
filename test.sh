#!/usr/bin/env bash
# Sets up, builds and runs every test offscreen.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# An existing build folder can miss moc output for headers that arrived with
# an update; a second try with the generated moc folders removed mends that.
if ! cmake --build build; then
  find build -maxdepth 2 -type d -name '*_autogen' -exec rm -rf {} +
  cmake --build build
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
