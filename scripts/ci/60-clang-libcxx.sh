#!/usr/bin/env bash
# CI: the terminal game built as macOS's toolchain builds it, with clang and LLVM's C++
# library (libc++) in place of GCC's. Fails on a compiler warning (clang warns of things GCC
# does not), when the program does not use libc++, or when it imports a function that macOS's
# C library lacks (the list beside this step). Prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
fail() {
  echo "$0: $*" >&2
  exit 1
}
./scripts/ensure-packages.sh play libcxx
build=${VARNHOLT_LIBCXX_BUILD_DIR:-build-libcxx}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="-stdlib=libc++ -Werror" -DCMAKE_EXE_LINKER_FLAGS="-stdlib=libc++" \
  -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCHMARKS=OFF >/dev/null
# Only the compiler's warnings and errors are shown, not its progress lines.
cmake --build "$build" -j"$(nproc)" --target varnholt | { grep -v '^\[' || true; }
binary=$build/varnholt

needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
grep -qx 'libc++.so.1' <<<"$needed" || fail "$binary does not use libc++ (it needs: $needed)"
! grep -q '^libstdc++' <<<"$needed" || fail "$binary uses GCC's C++ library"

imports=$(nm -D --undefined-only "$binary" | awk '{print $NF}' | sed 's/@.*//' | sort -u)
linux_only=$(grep -v -E '^\s*(#|$)' scripts/ci/linux-only-functions.txt | sort -u)
found=$(comm -12 <(echo "$imports") <(echo "$linux_only"))
[ -z "$found" ] || fail "$binary imports what macOS's C library lacks: $(echo $found)"
echo "clang and libc++ build of the terminal game: $(wc -l <<<"$imports") imports, none Linux-only; $((SECONDS - start)) s"
