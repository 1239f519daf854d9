#!/usr/bin/env bash
# Builds both games as Windows programs with mingw-w64: 32-bit x86 into
# build-win32/ and 64-bit into build-win64/ (or $WIN32_BUILD_DIR and
# $WIN64_BUILD_DIR), and packs each with CPack into
# wippbalken-tippjagd-<version>-win32.zip and ...-win64.zip there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
for arch in win32 win64; do
  case "$arch" in
    win32) toolchain=i686-w64-mingw32; build="${WIN32_BUILD_DIR:-$root/build-win32}" ;;
    win64) toolchain=x86_64-w64-mingw32; build="${WIN64_BUILD_DIR:-$root/build-win64}" ;;
  esac
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain.cmake" "$@" >/dev/null
  cmake --build "$build" -j"$jobs"
  (cd "$build" && cpack -G ZIP >/dev/null)
  ls "$build"/wippbalken-tippjagd-*-"$arch".zip
done
