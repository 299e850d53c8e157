#!/usr/bin/env bash
# Installs what playing needs, builds the game in Release, installs it into
# build-release/stage and plays it in this terminal with the installed command, which keeps
# the game's files in the player's own directory: $VARNHOLT_HOME when set, otherwise
# $XDG_DATA_HOME/varnholt (by default ~/.local/share/varnholt). The build's output is shown
# only when it fails; all of it stays in build-release/build.log.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/ensure-packages.sh" play
build=$root/build-release
log=$build/build.log
mkdir -p "$build"
[ -t 2 ] && printf 'Building Varnholt (the first time takes a minute)...' >&2
if ! {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCHMARKS=OFF &&
    cmake --build "$build" -j"$(nproc)" &&
    cmake --install "$build" --prefix "$build/stage"
} >"$log" 2>&1; then
  [ -t 2 ] && echo >&2
  cat "$log" >&2
  echo "play.sh: the build failed; its output is above and in $log" >&2
  exit 1
fi
[ -t 2 ] && printf '\r\033[K' >&2
exec "$build/stage/bin/varnholt" "$@"
