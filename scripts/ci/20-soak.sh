#!/usr/bin/env bash
# CI: a short soak of the real game under AddressSanitizer and UndefinedBehaviorSanitizer:
# random keys in a pseudo-terminal for 30 s (tools/soak), with the sanitizer build that
# .ci/run made, or one of its own. Fails on a sanitizer report, a crash or a hang.
set -euo pipefail
cd "$(dirname "$0")/../.."
./scripts/ensure-packages.sh soak
binary=${VARNHOLT_SOAK_BINARY:-build-sanitize/varnholt}
if [ ! -x "$binary" ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVARNHOLT_SANITIZE=ON -DVARNHOLT_BENCHMARKS=OFF >/dev/null
  cmake --build build-sanitize -j"$(nproc)" --target varnholt >/dev/null
fi
exec tools/soak --seconds "${VARNHOLT_SOAK_SECONDS:-30}" --binary "$binary"
