#!/usr/bin/env bash
# CI: the browser version. scripts/web.sh builds dist/web with emscripten, npm installs the
# pinned test driver, and the browser tests (tests/web) run in the system's headless
# Chromium. The screenshots land in build-web/screenshots. Prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
./scripts/ensure-packages.sh web web-test
command -v npm >/dev/null || ./scripts/ensure-packages.sh npm
./scripts/web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
# The test waits for each screen with its own deadlines; this bounds the whole run.
(cd tests/web && timeout 180 npm test)
echo "browser build and test: $((SECONDS - start)) s; screenshots in build-web/screenshots"
