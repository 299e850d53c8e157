#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows with mingw-w64 and packs
# dist/varnholt-windows-x64.zip: varnholt.exe (statically linked, no DLLs; icon, version
# information and manifest inside), the music in Sound/, the README, the game's licence and
# the notices of the runtime libraries linked into the exe. The build directory is
# VARNHOLT_WINDOWS_BUILD_DIR (build-mingw).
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
crlf() { sed 's/\r$//; s/$/\r/'; }
crlf <"$build/windows-readme.txt" >"$stage/README.txt"
crlf <LICENSE >"$stage/LICENSE.txt"

# The runtime libraries the toolchain links statically into every program: GCC's (the C++
# library, libgcc and its unwinder) and MinGW-w64's (the C runtime, winpthreads). Each
# package's Debian copyright file holds the notices and licence texts they ask to carry
# (GCC's packages share one).
runtime_libraries=(libstdc++.a libgcc.a libgcc_eh.a libmingw32.a libmingwex.a libmoldname.a
  libmsvcrt.a libpthread.a libwinpthread.a)
declare -A libraries_of packages_of
for library in "${runtime_libraries[@]}"; do
  file=$(readlink -f "$(x86_64-w64-mingw32-g++-posix -print-file-name="$library")")
  package=$(dpkg-query -S "$file" | cut -d: -f1)
  copyright=$(readlink -f "/usr/share/doc/$package/copyright")
  libraries_of[$copyright]+=" $library"
  [[ " ${packages_of[$copyright]:-} " == *" $package "* ]] ||
    packages_of[$copyright]+=" $package $(dpkg-query -W -f='${Version}' "$package")"
done
{
  cat <<'EOF_NOTICE'
Third-party notices for varnholt.exe
====================================

varnholt.exe is the game's own code (LICENSE.txt) linked statically with the runtime
libraries of the compiler that built it, GCC with MinGW-w64:

- GCC's C++ standard library (libstdc++) and support library (libgcc): GNU GPL version 3
  with the GCC Runtime Library Exception, which lets programs built with GCC carry these
  libraries under terms of their own choosing.
- The MinGW-w64 runtime (the C runtime start-up and support code) and winpthreads (the
  threads library): the Zope Public License 2.1, MIT-style licences and public-domain code.

The sections below are the copyright and licence statements of those libraries as the
packages they were built from carry them, each whole.
EOF_NOTICE
  for copyright in $(printf '%s\n' "${!libraries_of[@]}" | sort); do
    printf '\n\n==== %s: %s ====\n\n' "${packages_of[$copyright]# }" "${libraries_of[$copyright]# }"
    cat "$copyright"
  done
} | crlf >"$stage/THIRD-PARTY-NOTICES.txt"

zip=$PWD/dist/varnholt-windows-x64.zip
rm -f "$zip"
(cd "$build/package" && cmake -E tar cf "$zip" --format=zip varnholt)
echo "$zip"
