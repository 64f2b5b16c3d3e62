#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing; quiet when all
# are present) and configures the build folder. Safe to run any number of times.
#   scripts/setup.sh [build-folder] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/main}
shift || true

packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libqt6opengl6-dev libglu1-mesa-dev python3-ezdxf xvfb
          libeigen3-dev libsuitesparse-dev libopenblas0-serial libgl1-mesa-dri poppler-utils xauth
          libpolyclipping-dev libcairo2-dev qt6-svg-dev python3-shapely qpdf ccache
          libmeshoptimizer-dev)
. "$root/scripts/packages.sh"
install_packages "${packages[@]}"

# A compiler cache, where the machine has one, makes rebuilds in fresh clones cheap.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" "$@" >/dev/null
fi
