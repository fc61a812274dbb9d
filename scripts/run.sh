#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the program kp (release) and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KP_BUILD_DIR:-$root/build/release}"

bash "$root/scripts/setup.sh"
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build (a shared machine); else every core.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKP_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$jobs" --target kp
exec "$build/app/kp" "$@"
