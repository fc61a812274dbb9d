#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KP_TEST_BUILD_DIR:-$root/build/test}"

bash "$root/scripts/setup.sh"
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build (a shared machine); else every core.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DKP_SANITIZE=ON -DKP_BUILD_TESTS=ON
cmake --build "$build" --parallel "$jobs"
cd "$build"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
# CTEST_PARALLEL_LEVEL, then the build's limit, decide how many tests run at once.
# Every test binary runs whole, in one process (label "whole"), beside the
# program and fuzz-corpus checks: a test that depends on what an earlier one
# left behind fails here. The entries of one test each (label "each") are for
# picking tests while working: ctest -R <name>.
ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$jobs}" --timeout 600 --label-exclude each
