#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows with mingw-w64 and packs
# dist/varnholt-windows-x64.zip: varnholt.exe (statically linked, no DLLs), the music in
# Sound/ and a README. The build directory is VARNHOLT_WINDOWS_BUILD_DIR (build-mingw).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/ensure-packages.sh windows
build=${VARNHOLT_WINDOWS_BUILD_DIR:-build-mingw}
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target varnholt varnholt_music_wav >/dev/null

stage=$build/package/varnholt
rm -rf "$build/package"
mkdir -p "$stage/Sound" dist
x86_64-w64-mingw32-strip -o "$stage/varnholt.exe" "$build/varnholt.exe"
cp "$build/Sound/VozaderavMain.wav" "$stage/Sound/"
# Windows' own editors want CR LF.
sed 's/$/\r/' >"$stage/README.txt" <<'EOF'
Varnholt for Windows
====================

A real-time space shooter drawn with coloured characters in an 80 x 40 console.

Playing
-------
Unzip the folder anywhere you can write to, open it and double-click varnholt.exe, or run
it from a console (cmd, PowerShell, Windows Terminal) in this folder:

    cd path\to\varnholt
    varnholt.exe

The game reads and writes its files in the working directory: Settings.txt, ships1.txt,
scores.bin and the score tables you export. The music is Sound\VozaderavMain.wav; without
it, or without a sound device, the game plays in silence. A console window smaller than
80 x 40 works too, with a smaller playing field.

Keys: Up/Down and Enter in the menu, Esc quits. Flying: arrows or W/A/S/D, Space or
keypad 8 fires, keypad 4, 5, 7, 9, 2 fire side shots, T jumps, Esc ends the game. The
options screen has a help page (I).

Building it yourself
--------------------
From the source tree, with CMake 3.20 or later and a C++20 compiler. This zip was built
with MinGW-w64 (GCC); the MSVC steps below are the usual CMake ones and have not been tried.

With Visual Studio (MSVC), in a Developer Command Prompt:

    cmake -S . -B build -A x64 -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCHMARKS=OFF
    cmake --build build --config Release

With MinGW-w64 (for example MSYS2's UCRT64 shell, packages mingw-w64-ucrt-x86_64-gcc,
-cmake and -ninja):

    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHOLT_BENCHMARKS=OFF -DVARNHOLT_TESTS=OFF
    cmake --build build

The build writes varnholt.exe and Sound\VozaderavMain.wav into the build directory. To build
the tests as well, install GoogleTest (MSYS2: mingw-w64-ucrt-x86_64-gtest; vcpkg: gtest),
leave out -DVARNHOLT_TESTS=OFF and run ctest in the build directory.

From Linux, scripts/windows-package.sh cross-builds this zip with Debian's mingw-w64.
EOF
zip=$PWD/dist/varnholt-windows-x64.zip
rm -f "$zip"
(cd "$build/package" && cmake -E tar cf "$zip" --format=zip varnholt)
echo "$zip"
