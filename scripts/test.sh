#!/usr/bin/env bash
# Sets everything up, builds the whole project and runs every test.
# Also builds the core alone (no desktop toolkit) to prove the layers stay apart.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
"$root/scripts/setup.sh" "$root/build/main"
cmake --build "$root/build/main" -j "$jobs"
"$root/scripts/setup.sh" "$root/build/core" -DOVENNA_CORE_ONLY=ON -DOVENNA_TESTS=OFF -DOVENNA_BENCH=OFF
cmake --build "$root/build/core" -j "$jobs"
cd "$root/build/main"
ctest --output-on-failure -j "$jobs"
