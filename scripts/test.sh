#!/usr/bin/env bash
# Builds everything and runs every test, headless; builds the Windows
# programs (32- and 64-bit), checks both as built and runs the window tests
# of both under Wine (the 32-bit ones where deps.sh could set up the 32-bit
# Wine, under qemu's user-mode emulation); then builds the Linux tree again
# with AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer
# into build-asan/ (or $ASAN_BUILD_DIR) and runs the whole suite there, which
# must pass without a single sanitizer report; the browser tests; last, a
# second build of everything shipped, which must give the same bytes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
cd "${BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"

echo "test: the Windows programs, checked as built and run under Wine (build-win32/, build-win64/)"
"$root/scripts/windows.sh"
ctest --test-dir "${WIN32_BUILD_DIR:-$root/build-win32}" --output-on-failure
ctest --test-dir "${WIN64_BUILD_DIR:-$root/build-win64}" --output-on-failure

asan="${ASAN_BUILD_DIR:-$root/build-asan}"
BUILD_DIR="$asan" "$root/scripts/build.sh" -DSANITIZE=ON
cd "$asan"
log="$asan/sanitized-tests.log"
. "$root/scripts/sanitizers.sh"
echo "test: the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --output-log "$log"
if grep -E "$sanitizer_reports" "$log"; then
  echo "test: sanitizer reports above (full log: $log)" >&2
  exit 1
fi

echo "test: both games in the browser"
"$root/scripts/webtest.sh"

echo "test: a second build of the Debian package, the Windows zips and the web site, compared byte for byte"
"$root/scripts/reprotest.sh" --against-built
