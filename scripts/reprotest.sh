#!/usr/bin/env bash
# Builds what the project ships twice from one commit and compares the
# results byte for byte: the Debian package with its -dbgsym package
# (scripts/deb.sh), the two Windows zips (scripts/windows.sh, without the
# tests) and the web site (scripts/web.sh --build). The second build runs in
# a folder of another name, later, with its sources touched anew, under
# another time zone, umask and locale. Both take SOURCE_DATE_EPOCH from the
# last commit. Works in build-repro/ (or $REPRO_DIR).
#   reprotest.sh                  builds both copies
#   reprotest.sh --against-built  takes the first copy from what scripts/test.sh
#                                 has built already (build/deb, build-win32,
#                                 build-win64, build-web/site) and builds the
#                                 second only
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${REPRO_DIR:-$root/build-repro}"
against_built=0
[ "${1:-}" = "--against-built" ] && against_built=1
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}"
version="$(sed -n 's/^project(Spiele VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"

"$root/scripts/deps.sh" play deb windows browser
rm -rf "$work"
mkdir -p "$work"

# The tree as it stands, tracked files only, in a folder with no git.
snapshot() {
  mkdir -p "$1"
  local rev
  rev="$(git -C "$root" stash create)"
  git -C "$root" archive --format=tar "${rev:-HEAD}" | tar -x -C "$1"
}

# Builds the shipped artefacts of the source folder $1 and gathers them in $2.
build_copy() {
  local src="$1" out="$2"
  local log="$out.log"
  mkdir -p "$out"
  echo "reprotest: building in $src (TZ=${TZ:-unset}, umask $(umask))"
  # No compiler cache: it would hand the second build the first one's objects.
  env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER CCACHE_DISABLE=1 bash -c '
    set -euo pipefail
    src="$1"; out="$2"
    DEB_BUILD_DIR="$src/build-deb" "$src/scripts/deb.sh"
    WIN32_BUILD_DIR="$src/build-win32" WIN64_BUILD_DIR="$src/build-win64" \
      "$src/scripts/windows.sh" -DBUILD_TESTING=OFF
    WEB_BUILD_DIR="$src/build-web" "$src/scripts/web.sh" --build
  ' build "$src" "$out" >"$log" 2>&1 || { tail -40 "$log" >&2; echo "reprotest: build failed (log: $log)" >&2; exit 1; }
  gather "$src/build-deb" "$src/build-win32" "$src/build-win64" "$src/build-web/site" "$out"
}

gather() {
  local deb="$1" win32="$2" win64="$3" site="$4" out="$5"
  mkdir -p "$out"
  cp "$deb"/*.deb "$out/"
  cp "$win32/wippbalken-tippjagd-$version-win32.zip" "$win64/wippbalken-tippjagd-$version-win64.zip" "$out/"
  cp -r "$site" "$out/site"
}

start=$SECONDS
if [ $against_built = 1 ]; then
  gather "${BUILD_DIR:-$root/build}/deb" "${WIN32_BUILD_DIR:-$root/build-win32}" "${WIN64_BUILD_DIR:-$root/build-win64}" \
         "${WEB_BUILD_DIR:-$root/build-web}/site" "$work/first"
else
  snapshot "$work/eins/wippbalken-tippjagd"
  (umask 0022 && TZ=UTC0 LC_ALL=C.UTF-8 build_copy "$work/eins/wippbalken-tippjagd" "$work/first")
fi
snapshot "$work/zwei-anderer-ordner/quelle"
find "$work/zwei-anderer-ordner/quelle" -exec touch {} +
(umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C build_copy "$work/zwei-anderer-ordner/quelle" "$work/second")

echo "reprotest: comparing"
(cd "$work/first" && find . -type f | LC_ALL=C sort) >"$work/first.list"
(cd "$work/second" && find . -type f | LC_ALL=C sort) >"$work/second.list"
faults=0
if ! diff -u "$work/first.list" "$work/second.list"; then
  echo "reprotest: the two builds hold different files" >&2
  faults=1
fi
while read -r file; do
  [ -f "$work/second/$file" ] || continue
  if cmp -s "$work/first/$file" "$work/second/$file"; then
    echo "  same: $file $(sha256sum <"$work/first/$file" | cut -c1-16)"
  else
    echo "  DIFFERENT: $file" >&2
    faults=1
  fi
done <"$work/first.list"
if [ $faults != 0 ]; then
  echo "reprotest: the builds differ; both are in $work" >&2
  exit 1
fi
echo "reprotest: both builds the same ($((SECONDS - start)) s)"
rm -rf "$work/eins" "$work/zwei-anderer-ordner"
