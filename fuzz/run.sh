#!/bin/sh
# Builds the fuzz targets with clang in a folder of their own and runs the
# to-do archive fuzzer for the given number of seconds over fuzz/corpus.
#
#   fuzz/run.sh <seconds>
#
# New interesting inputs go to a work corpus in the build folder, so the
# committed seeds stay as they are; a crashing input is saved in
# fuzz/artifacts/ and makes the script fail. Add it to fuzz/corpus once fixed.
# VEXOR_FUZZ_BUILD_DIR and VEXOR_FUZZ_CXX / VEXOR_FUZZ_CC override the build
# folder and the compilers.
set -eu

seconds=${1:?usage: fuzz/run.sh <seconds>}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${VEXOR_FUZZ_BUILD_DIR:-$root/build-fuzz}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="${VEXOR_FUZZ_CC:-clang}" \
  -DCMAKE_CXX_COMPILER="${VEXOR_FUZZ_CXX:-clang++}" \
  -DVEXOR_BUILD_FUZZ=ON -DVEXOR_BUILD_TESTS=OFF -DVEXOR_BUILD_BENCH=OFF
cmake --build "$build" --target fuzz_todo_archive

mkdir -p "$here/artifacts" "$build/fuzz/corpus-todo-archive"
# The reader bounds what one archive may cost, so 2 GB (with the sanitizers'
# overhead) and 10 s per input are generous; going past either is a finding.
"$build/fuzz/fuzz_todo_archive" \
  -max_total_time="$seconds" \
  -max_len=65536 \
  -rss_limit_mb=2048 \
  -timeout=10 \
  -print_final_stats=1 \
  -dict="$here/todo_archive.dict" \
  -artifact_prefix="$here/artifacts/" \
  "$build/fuzz/corpus-todo-archive" "$here/corpus"
