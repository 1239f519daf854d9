#!/usr/bin/env bash
# Builds the Debian package the way Debian does (dpkg-buildpackage with
# debian/) into build-deb/ (or $DEB_BUILD_DIR): the package with both games
# and its -dbgsym package, with .buildinfo and .changes. Then checks them:
# lintian --pedantic must find no error and no warning, and hardening-check
# must find every hardening feature in both programs.
# The build runs on a copy of the tree as it stands (in a git checkout, its
# tracked files), so nothing lands in the tree or beside it;
# SOURCE_DATE_EPOCH defaults to the time of the last commit.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${DEB_BUILD_DIR:-$root/build-deb}"
# No compiler cache: an object it hands back may carry debug information made
# in another folder, and the package would differ from a build without it.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1
"$root/scripts/deps.sh" play deb

git_tree=0
# A copy inside another checkout (reprotest.sh's) is not a checkout itself.
[ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$(realpath "$root")" ] && git_tree=1
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  [ $git_tree = 1 ] || { echo "deb: not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 1; }
  SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct)"
fi
export SOURCE_DATE_EPOCH

rm -rf "$out"
mkdir -p "$out/source"
if [ $git_tree = 1 ]; then
  # A stash commit holds the uncommitted changes too; without any, HEAD.
  snapshot="$(git -C "$root" stash create)"
  git -C "$root" archive --format=tar "${snapshot:-HEAD}" | tar -x -C "$out/source"
else
  tar -C "$root" --exclude='./build*' --exclude=./node_modules -cf - . | tar -x -C "$out/source"
fi

(cd "$out/source" && dpkg-buildpackage -us -uc -b -j"${JOBS:-$(nproc)}" >"$out/build.log" 2>&1) || {
  tail -50 "$out/build.log" >&2
  echo "deb: dpkg-buildpackage failed (full log: $out/build.log)" >&2
  exit 1
}
rm -rf "$out/source"

changes=("$out"/*.changes)
echo "deb: built $(cd "$out" && ls ./*.deb | sed 's|^\./||' | tr '\n' ' ')"

echo "deb: lintian --pedantic"
lintian --pedantic --fail-on error,warning --info "${changes[0]}"

# Control-flow protection stays out: Debian 12's dpkg-buildflags has no
# feature for it, and its C start files (crt1.o, crti.o) carry no IBT/SHSTK
# marking, so no program linked there can have it.
echo "deb: hardening-check"
unpacked="$out/unpacked"
mkdir -p "$unpacked"
for deb in "$out"/*.deb; do
  case "$deb" in *-dbgsym_*) continue ;; esac
  dpkg-deb -x "$deb" "$unpacked"
done
hardening-check --nocfprotection "$unpacked"/usr/games/*
rm -rf "$unpacked"
