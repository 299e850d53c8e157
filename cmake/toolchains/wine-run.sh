#!/usr/bin/env bash
# Runs a cross-built test program under wine for ctest. Now and then, with many programs
# starting at once, wine starts nothing: the run fails at once without a line of output (a
# GoogleTest program always prints). Such a run is made once more and says so; a run that
# printed anything stands as it was.
# Usage: wine-run.sh <wine> <program> [argument ...]
set -uo pipefail
wine=$1
shift
printed=$(mktemp)
trap 'rm -f "$printed"' EXIT
"$wine" "$@" 2>&1 | tee "$printed"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && [ ! -s "$printed" ]; then
  echo "wine-run.sh: wine ended with $status and started nothing; running it once more" >&2
  "$wine" "$@"
  status=$?
fi
exit "$status"
