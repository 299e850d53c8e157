#!/usr/bin/env bash
# Installs what the game needs, builds it in Release and plays it in this terminal.
# The game runs in the player's own directory, where its settings, ship and score files
# are kept: $VARNHOLT_HOME when set, otherwise $XDG_DATA_HOME/varnholt (by default
# ~/.local/share/varnholt). The music is copied there from the build at every start.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/ensure-packages.sh" test
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release \
  -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-release" -j"$(nproc)" >/dev/null

data=${XDG_DATA_HOME:-}
[[ $data == /* ]] || data=$HOME/.local/share  # a relative XDG_DATA_HOME is not valid
home=${VARNHOLT_HOME:-$data/varnholt}
mkdir -p "$home/Sound"
cp "$root/build-release/Sound/VozaderavMain.wav" "$home/Sound/VozaderavMain.wav"
cd "$home"
exec "$root/build-release/varnholt" "$@"
