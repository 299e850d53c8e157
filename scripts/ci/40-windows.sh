#!/usr/bin/env bash
# CI: the Windows build. Cross-builds with mingw-w64, runs every test of that build under
# wine (the unit and scenario tests; in a pseudo-terminal varnholt.exe, the console read
# back and the console modes around a run), packs dist/varnholt-windows-x64.zip, checks what
# it holds and plays the packed program once more. Prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
./scripts/ensure-packages.sh windows
build=build-mingw

# A wine prefix of this run's own, and one wine server kept up for the whole run: without
# it every test waits about 3 s for the server to linger and exit. The prefix is made
# first, so the services it starts hold no pipe of ctest's.
export WINEPREFIX=$PWD/$build/wine-prefix WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot -i </dev/null >/dev/null 2>&1

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

VARNHOLT_WINDOWS_BUILD_DIR=$build ./scripts/windows-package.sh
unpacked=$PWD/$build/unpacked
rm -rf "$unpacked" && mkdir -p "$unpacked"
zip=$PWD/dist/varnholt-windows-x64.zip
(cd "$unpacked" && cmake -E tar xf "$zip")
# What a player unpacks: these files and no others, and an exe that Explorer shows with its
# icon (group icon, type 14), version information (16) and manifest (24).
expected="LICENSE.txt README.txt Sound/VozaderavMain.wav THIRD-PARTY-NOTICES.txt varnholt.exe"
held=$(cd "$unpacked/varnholt" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs)
[ "$held" = "$expected" ] || { echo "the zip holds: $held; expected: $expected" >&2; exit 1; }
for type in 14 16 24; do
  wrestool -l --type="$type" "$unpacked/varnholt/varnholt.exe" | grep -q . ||
    { echo "varnholt.exe has no resource of type $type" >&2; exit 1; }
done
# The packed program once more: played, its console modes checked, and refused without a
# console (the read back and the smaller windows ran above on the same code).
VARNHOLT_EXE=$unpacked/varnholt/varnholt.exe \
  VARNHOLT_MUSIC_WAV=$unpacked/varnholt/Sound/VozaderavMain.wav \
  VARNHOLT_MODE_LAUNCHER=$PWD/$build/tests/win32/console_mode_launcher.exe \
  VARNHOLT_WINE=$(command -v wine) "$build/host/wine_console_test" \
  --gtest_filter=-WineConsoleTest.ConsoleReadBackHoldsEveryCellOfTheModel:WineConsoleTest.SmallerWindowsShowTheShipAndTheStatusBar
echo "Windows cross build and tests under wine: $((SECONDS - start)) s"
