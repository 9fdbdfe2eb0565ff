#!/bin/sh
# jov's start-up and the bytes of a typed line against nano and vim.
# Usage: bench/editor/run.sh [build-dir]
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build-bench}
. "$here/bench/peer_editors.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target jov_editor_bench -j8 >/dev/null
exec "$build/bench/jov_editor_bench" "$build/bin/jov" "nano=$(command -v nano)" "vim=$(command -v vim)" runs=9
