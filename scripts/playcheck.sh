#!/usr/bin/env bash
# Checks that building a game as play.sh does (configure and build of that
# game alone) uses no file of a package that deps.sh installs only for the
# tests, the Debian package, the Windows programs or the browser: the build
# runs under strace in a scratch folder, and every file it opened, ran or
# found is looked up among those packages' files. Packages that the play
# packages depend on anyway do not count.
#   playcheck.sh [wippbalken | tippjagd]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-wippbalken}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
start=$SECONDS

mapfile -t play < <("$root/scripts/deps.sh" --list play)
mapfile -t others < <("$root/scripts/deps.sh" --list test deb windows browser)
# Everything the play packages pull in.
declare -A needed=()
while read -r name; do
  needed["$name"]=1
done < <(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
           --no-breaks --no-replaces --no-enhances "${play[@]}" | grep -v '^ ' | sed 's/:.*//')

# The files of the other purposes' packages, as the file system resolves them.
: >"$scratch/owned"
for package in "${others[@]}"; do
  [ -n "${needed[$package]:-}" ] && continue
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || continue
  dpkg -L "$package" | xargs -d '\n' realpath -e -q -- 2>/dev/null | while read -r path; do
    [ -f "$path" ] && printf '%s\t%s\n' "$path" "$package"
  done >>"$scratch/owned" || true
done
LC_ALL=C sort -u -o "$scratch/owned" "$scratch/owned"

# No compiler cache: it would answer for the compiler.
env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER CCACHE_DISABLE=1 \
  PLAY_BUILD_DIR="$scratch/build" \
  strace -f -ff -qq -s 4096 -e trace=%file -o "$scratch/trace" \
  "$root/scripts/play.sh" --build "$game" >"$scratch/build.log" 2>&1 || {
    cat "$scratch/build.log" >&2
    echo "playcheck: building $game failed" >&2
    exit 1
  }
[ -x "$scratch/build/$( [ "$game" = wippbalken ] && echo balance || echo keys)/qt/$game" ] || {
  echo "playcheck: $game was not built" >&2
  exit 1
}

# Every absolute path of a call that succeeded. pkg-config stays out: asked
# for a module that is missing, it reads every .pc file there is; what a
# module found brings, the compiler and the linker open.
# A process that touched no absolute path leaves nothing to find, which is no
# failure.
for trace in "$scratch"/trace.*; do
  if head -1 "$trace" | grep -q '^execve("[^"]*/pkg\(-config\|conf\)"'; then
    continue
  fi
  { grep -v ') = -1 ' "$trace" || true; } | { grep -o '"/[^"]*"' || true; } | tr -d '"'
done | LC_ALL=C sort -u >"$scratch/paths"
# Read where they exist, needed nowhere: the C library looks up the locale's
# name in locale.alias (from the locales package, which the browser tests
# install) and takes the name as it is without it.
optional=(/etc/locale.alias)
xargs -d '\n' realpath -m -- <"$scratch/paths" | grep -vxF -f <(printf '%s\n' "${optional[@]}") |
  LC_ALL=C sort -u >"$scratch/resolved"
used="$(LC_ALL=C join -t $'\t' "$scratch/resolved" "$scratch/owned" || true)"
if [ -n "$used" ]; then
  echo "playcheck: building $game used files of packages that play does not install:" >&2
  echo "$used" >&2
  exit 1
fi
echo "playcheck: $game built from $(wc -l <"$scratch/resolved") files, none of the test, deb, windows or browser packages ($((SECONDS - start)) s)"
