#!/usr/bin/env bash
# Sets everything up, builds the batch tool and runs it. Arguments go to the tool;
# without arguments it prints its help.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build/main"
cmake --build "$root/build/main" -j "$(nproc)" --target ovenna-unfold
if [ $# -eq 0 ]; then set -- --help; fi
exec "$root/build/main/ovenna-unfold" "$@"
