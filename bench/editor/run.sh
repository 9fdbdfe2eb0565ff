#!/bin/sh
# jov's start-up and the bytes of a typed line against nano and vim.
# Usage: bench/editor/run.sh [build-dir]
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build-bench}
missing=""
command -v nano >/dev/null 2>&1 || missing="$missing nano"
command -v vim >/dev/null 2>&1 || missing="$missing vim"
if [ -n "$missing" ]; then
  apt-get update -qq && apt-get install -y -qq $missing >/dev/null
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target jov_editor_bench -j8 >/dev/null
exec "$build/bench/jov_editor_bench" "$build/bin/jov" "nano=$(command -v nano)" "vim=$(command -v vim)" runs=9
