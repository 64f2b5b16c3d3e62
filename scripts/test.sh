#!/usr/bin/env bash
# Sets everything up, builds the whole project and runs every test.
# Also builds the core alone (no desktop toolkit) to prove the layers stay apart.
#   scripts/test.sh              the normal build (build/main), the core alone (build/core)
#   scripts/test.sh --sanitize   everything under AddressSanitizer and UndefinedBehaviorSanitizer
#                                (build/sanitize): slower, for developers, not part of CI
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
# The shaded-view tests need OpenGL: without a display, a virtual X server gives them Mesa's
# software renderer (the other desktop tests run offscreen either way).
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null && command -v xauth >/dev/null; then
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

if [ "${1:-}" = "--sanitize" ]; then
  # Light optimisation and line tables only: the instrumented build of every target is long,
  # and reports still name the line. NDEBUG as in the normal build, so the same code is tested.
  "$root/scripts/setup.sh" "$root/build/sanitize" -DOVENNA_SANITIZE=ON -DOVENNA_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  cmake --build "$root/build/sanitize" -j "$jobs"
  cd "$root/build/sanitize"
  # Any report fails the test that caused it; leaks inside the graphics and font libraries
  # of the desktop toolkit (caches kept for the life of the process) are not ours.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$root/scripts/sanitize-leaks.supp:print_suppressions=0
  "${runner[@]}" ctest --output-on-failure -j "$jobs"
  exit 0
fi

"$root/scripts/setup.sh" "$root/build/main"
cmake --build "$root/build/main" -j "$jobs"
"$root/scripts/setup.sh" "$root/build/core" -DOVENNA_CORE_ONLY=ON -DOVENNA_TESTS=OFF -DOVENNA_BENCH=OFF
cmake --build "$root/build/core" -j "$jobs"
cd "$root/build/main"
"${runner[@]}" ctest --output-on-failure -j "$jobs"
