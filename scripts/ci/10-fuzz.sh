#!/usr/bin/env bash
# CI: builds the libFuzzer targets with clang and runs each for about 35 s from its seed
# corpus, two at a time (well under two minutes in all). Skipped, with a message, where clang
# cannot be had. New inputs go to a temporary corpus; the repository's seeds stay as they are.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${VARNHOLT_FUZZ_SECONDS:-35}
if ! ./scripts/ensure-packages.sh fuzz || ! command -v clang++ >/dev/null; then
  echo "fuzz: skipped, clang and its libFuzzer runtime are not installed (scripts/packages/fuzz.txt)"
  exit 0
fi
build=${VARNHOLT_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNHOLT_FUZZ=ON \
  -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCHMARKS=OFF >/dev/null
# The targets are those of fuzz/targets.cmake, which the build names in fuzz/targets.txt.
cmake --build "$build" -j"$(nproc)" --target fuzz_targets >/dev/null
mapfile -t targets <"$build/fuzz/targets.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local name=$1
  mkdir -p "$work/$name/corpus" "$work/$name/found"
  # -timeout: one input running 10 s is a hang; the rss limit catches runaway memory.
  if "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$work/$name/found/" \
       "$work/$name/corpus" "$PWD/fuzz/corpus/$name" >"$work/$name/log" 2>&1; then
    echo "fuzz: $name clean, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$name/log" | grep -o '[0-9]*$') inputs"
  else
    echo "fuzz: $name FOUND A PROBLEM:"
    tail -n 60 "$work/$name/log"
    for input in "$work/$name/found"/*; do
      [ -e "$input" ] && echo "input $(basename "$input") (base64): $(base64 -w0 "$input")"
    done
    return 1
  fi
}
status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for name in "${targets[@]:i:2}"; do
    run "$name" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
done
exit $status
