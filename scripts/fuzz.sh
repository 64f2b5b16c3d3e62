#!/usr/bin/env bash
# Fuzzes the file readers with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/fuzz.sh [--time SECONDS | --runs N] [reader...]     (default: 60 s each, every reader)
# Readers: stl_ascii stl_binary dxf_faces dxf_polyline 3ds obj config language units.
# Each target starts from the seeds in fuzz/corpus/<reader> and keeps what it finds new in
# build/fuzz/corpus/<reader>. A crash, hang, leak or sanitizer report stops that target and
# leaves the input in build/fuzz/findings/<reader>; make it a regression input
# (fuzz/regressions/<reader>/<fault-name>) with a test named after the fault.
# Targets run one after the other, each in one process (one core): the machine is shared.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
mode=(-max_total_time=60)
readers=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) mode=(-max_total_time="$2"); shift 2 ;;
    --runs) mode=(-runs="$2"); shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) readers+=("$1"); shift ;;
  esac
done
if [ ${#readers[@]} -eq 0 ]; then
  readers=(stl_ascii stl_binary dxf_faces dxf_polyline 3ds obj config language units)
fi

# clang's libFuzzer and sanitizer runtimes: only this script needs them.
. "$root/scripts/packages.sh"
install_packages clang libclang-rt-14-dev

# Light optimisation and line tables only: quick to build, and reports still name the line.
# Assertions stay on.
"$root/scripts/setup.sh" "$build" -DCMAKE_CXX_COMPILER=clang++ -DOVENNA_FUZZ=ON -DOVENNA_CORE_ONLY=ON \
  -DOVENNA_TESTS=OFF -DOVENNA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only"
targets=()
for r in "${readers[@]}"; do targets+=("fuzz_$r"); done
cmake --build "$build" -j "${JOBS:-2}" --target "${targets[@]}"

status=0
for r in "${readers[@]}"; do
  corpus=$build/corpus/$r findings=$build/findings/$r
  mkdir -p "$corpus" "$findings"
  seeds=("$root/fuzz/corpus/$r")
  [ -d "$root/fuzz/regressions/$r" ] && seeds+=("$root/fuzz/regressions/$r")
  echo "== $r"
  # -timeout: a run longer than 10 s is a hang; -rss_limit_mb: a reader that allocates what
  # the input cannot justify is a finding (an input is at most 64 KB; no single block may pass 512 MB).
  if ! "$build/fuzz/fuzz_$r" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$findings/" "${mode[@]}" "$corpus" "${seeds[@]}" \
      >"$build/fuzz_$r.log" 2>&1; then
    status=1
    echo "   finding: see $build/fuzz_$r.log and $findings"
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$build/fuzz_$r.log" | sed 's/^/   /' || true
done
exit $status
