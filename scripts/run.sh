#!/usr/bin/env bash
# Sets everything up, builds and starts the desktop program with the sample dome open.
#   scripts/run.sh                    the desktop program on Library/dome.stl
#   scripts/run.sh MODEL [switches]   the desktop program on another model
#   scripts/run.sh --batch [ARGS]     the batch tool ovenna-unfold (any arguments go to it;
#                                     without them it unfolds the dome into out/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build/main"

if [ "${1:-}" = "--batch" ]; then
  shift
  cmake --build "$root/build/main" -j "$(nproc)" --target ovenna-unfold
  tool="$root/build/main/ovenna-unfold"
  if [ $# -gt 0 ]; then exec "$tool" "$@"; fi
  model="$root/Library/dome.stl"
  out="$root/out"
  mkdir -p "$out"
  files=("$out/dome_layout.dxf" "$out/dome_layout.svg" "$out/dome_layout.txt" "$out/dome_uv.obj" "$out/dome_faces.dxf")
  "$tool" "$model" --pages -o "${files[0]}" --svg "${files[1]}" --xy "${files[2]}" --obj "${files[3]}" \
    --faces-dxf "${files[4]}"
  echo "Unfolded $model; files written:"
  for f in "${files[@]}"; do
    if [ -f "$f" ]; then echo "  $f"; fi
  done
  exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): run the batch tool instead, e.g. scripts/run.sh --batch Library/dome.stl -o out/dome.dxf" >&2
  exit 1
fi
cmake --build "$root/build/main" -j "$(nproc)" --target ovenna
if [ $# -eq 0 ]; then set -- "$root/Library/dome.stl"; fi
exec "$root/build/main/ovenna" "$@"
