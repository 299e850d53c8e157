#!/usr/bin/env bash
# Installs what the game needs, builds it in Release and plays it in this terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/ensure-packages.sh"
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release \
  -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-release" -j"$(nproc)" >/dev/null
exec "$root/build-release/varnholt" "$@"
