#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs the tests.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-packages.sh play test
build=${VARNHOLT_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
