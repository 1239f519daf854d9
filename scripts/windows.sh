#!/usr/bin/env bash
# Builds both games as Windows programs with mingw-w64: 32-bit x86 into
# build-win32/ and 64-bit into build-win64/ (or $WIN32_BUILD_DIR and
# $WIN64_BUILD_DIR), and packs each into wippbalken-tippjagd-<version>-win32.zip
# and ...-win64.zip there. Extra arguments go to CMake (-DBUILD_TESTING=OFF
# builds only what the zips hold).
# The zips are the same bytes from every build of one commit: the entries in
# a fixed order, dated SOURCE_DATE_EPOCH (default: the time of the last
# commit) in UTC, with fixed permissions and no extra fields.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
"$root/scripts/deps.sh" windows
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct)"
fi
export SOURCE_DATE_EPOCH
version="$(sed -n 's/^project(Spiele VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
for arch in win32 win64; do
  case "$arch" in
    win32) toolchain=i686-w64-mingw32; build="${WIN32_BUILD_DIR:-$root/build-win32}" ;;
    win64) toolchain=x86_64-w64-mingw32; build="${WIN64_BUILD_DIR:-$root/build-win64}" ;;
  esac
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain.cmake" "$@" >/dev/null
  cmake --build "$build" -j"$jobs"

  zip="$build/wippbalken-tippjagd-$version-$arch.zip"
  stage="$build/zip-stage"
  rm -rf "$stage" "$zip"
  cmake --install "$build" --prefix "$stage" >/dev/null
  find "$stage" -type f -name '*.exe' -exec chmod 0755 {} +
  find "$stage" -type f ! -name '*.exe' -exec chmod 0644 {} +
  find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  (cd "$stage" && LC_ALL=C ls -A | TZ=UTC0 zip -X -D -q "$zip" -@)
  rm -rf "$stage"
  ls "$zip"
done
