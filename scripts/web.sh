#!/usr/bin/env bash
# Builds the browser version into dist/web: the page (index.html, grid.js, page.js,
# page.css), the program (varnholt.js, varnholt.wasm), the console font and the music as
# Ogg Opus with its WAV. Any static file server can serve the folder; see the README.
# Usage: web.sh [--serve]   --serve then serves dist/web on 127.0.0.1 (port
# VARNHOLT_WEB_PORT, default 8000) until interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=false
case "${1:-}" in
  '') ;;
  --serve) serve=true ;;
  *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
esac
./scripts/ensure-packages.sh web
# Debian's emcc finds its own JavaScript modules through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
build=${VARNHOLT_WEB_BUILD_DIR:-build-web}
out=dist/web
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCHMARKS=OFF
cmake --build "$build" -j"$jobs" --target varnholt varnholt_music_wav

rm -rf "$out"
mkdir -p "$out/Sound"
cp web/index.html web/grid.js web/page.js web/page.css "$out/"
cp "$build/varnholt.js" "$build/varnholt.wasm" "$out/"
cp "$build/Sound/VozaderavMain.wav" "$out/Sound/"
# The page plays the compressed copy and falls back to the WAV where it cannot decode it.
opusenc --quiet --bitrate 32 "$build/Sound/VozaderavMain.wav" "$out/Sound/VozaderavMain.opus"

# DejaVu Sans Mono cut down to what the console can show: the characters of the code page's
# table (every cell holds one of them) and the box-drawing block the frames are drawn with.
codepage=$(sed -n '/kCp437Unicode = {/,/};/p' src/platform/cp437.cpp | grep -o '0x[0-9A-F]\{4\}' |
  sed 's/^0x/U+/' | paste -sd, -)
/usr/bin/python3 -m fontTools.subset /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf \
  --unicodes="$codepage,U+2500-257F,U+FFFD" \
  --layout-features='' --flavor=woff2 --output-file="$out/console-font.woff2"
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/console-font-LICENSE.txt"

echo "Built $out ($(du -sb "$out" | cut -f1) bytes):"
ls -l "$out" "$out/Sound"

if $serve; then
  port=${VARNHOLT_WEB_PORT:-8000}
  echo "Serving $out: open http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
fi
