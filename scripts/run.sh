#!/usr/bin/env bash
# Sets everything up, builds the batch tool and runs it. Arguments go to the tool; without
# arguments it unfolds the sample dome of Library/ into out/ and prints the files it wrote.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build/main"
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
