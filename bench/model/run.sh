#!/usr/bin/env bash
# bench/model/run.sh BUILD_DIR [VARIABLES]: runs the application file
# benchmark of an existing build (it builds nothing) and prints its figures.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [VARIABLES]}
bin=$build/bench/model/bench_model
[ -x "$bin" ] || bin=$build/bin/bench_model
[ -x "$bin" ] || { echo "no bench_model in $build (build the target bench_model first)" >&2; exit 1; }
"$bin" "${2:-2000}"
