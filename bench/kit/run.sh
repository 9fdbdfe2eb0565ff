#!/bin/sh
# Bytes written to the terminal by Jovix's screen against nano and vim.
# Usage: bench/kit/run.sh [build-dir]
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build-bench}
. "$here/bench/peer_editors.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target jov_screen_bytes jov_screen_driver -j8 >/dev/null
exec "$build/bench/jov_screen_bytes" "$build/tests/jov_screen_driver" $editors
