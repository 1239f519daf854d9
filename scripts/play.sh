#!/usr/bin/env bash
# Builds and starts one of the games: play.sh [--build] wippbalken | tippjagd
# Run it as the player: deps.sh asks for root (sudo) only to install what is
# missing. Needs only the play packages of deps.sh and builds only that game
# (no tests) into build-play/ (or $PLAY_BUILD_DIR). With --build it only
# builds. It says a line a step; the build's own output is shown only where
# the build fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
only_build=0
if [ "${1:-}" = "--build" ]; then
  only_build=1
  shift
fi
game="${1:-wippbalken}"
case "$game" in
  wippbalken) dir=balance/qt ;;
  tippjagd) dir=keys/qt ;;
  *) echo "play: unknown game '$game' (wippbalken or tippjagd)" >&2; exit 2 ;;
esac
"$root/scripts/deps.sh" play

# Run as root in a checkout of another user's, the build and the game still
# belong to that user, so that their next run can write the build.
as_owner=()
owner="$(stat -c %u "$root")"
if [ "$(id -u)" = 0 ] && [ "$owner" != 0 ]; then
  as_owner=(setpriv --reuid="$owner" --regid="$(stat -c %g "$root")" --clear-groups --)
  echo "play: building and playing as the owner of $root (user id $owner), not as root"
fi

build="${PLAY_BUILD_DIR:-$root/build-play}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
step() {
  "${as_owner[@]}" "$@" >"$log" 2>&1 || {
    cat "$log" >&2
    echo "play: $* failed" >&2
    exit 1
  }
}
echo "play: building $game in $build"
step cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
step cmake --build "$build" -j"$(nproc)" --target "$game"
[ "$only_build" = 1 ] && exit 0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "play: no display available; start it from a desktop session, or under a virtual one: xvfb-run -a scripts/play.sh $game" >&2
  exit 1
fi
echo "play: starting $game"
rm -f "$log"
trap - EXIT
exec "${as_owner[@]}" "$build/$dir/$game"
