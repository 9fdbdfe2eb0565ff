#!/bin/sh
# Jovix's start-up and typing against nano and vim on one terminal.
# Usage: bench/screen/run.sh [build-dir] [runs=N] [dump]
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build-bench}
[ $# -gt 0 ] && shift
. "$here/bench/peer_editors.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target jov_screen_compare jov -j8 >/dev/null
exec "$build/bench/jov_screen_compare" "$build/bin/jov" $editors "$@"
