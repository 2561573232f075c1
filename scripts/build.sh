#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR), one job per core.
#
#   build.sh program   only the program: no tests, no benchmarks
#   build.sh all       the program, the tests and the benchmarks (the default)
#
# Both build the same way (Release: optimised for size, no debug information), so a
# run after the tests, or the tests after a run, compile only what is new.
# The package strips its programs anyway; for a debugger, configure a build
# directory of its own (BUILD_DIR=build-debug BUILD_TYPE=Debug).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
case ${1:-all} in
  program) extras=OFF targets=(--target koltpinger) ;;
  all) extras=ON targets=() ;;
  *) echo "usage: $0 [program|all]" >&2; exit 2 ;;
esac
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
    -DKOLT_BUILD_TESTS=$extras -DKOLT_BUILD_BENCH=$extras >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
