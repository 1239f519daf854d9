#!/usr/bin/env bash
# Builds and starts one of the games: play.sh [--build] wippbalken | tippjagd
# Needs only the play packages of deps.sh and builds only that game (no
# tests) into build-play/ (or $PLAY_BUILD_DIR). With --build it only builds.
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
build="${PLAY_BUILD_DIR:-$root/build-play}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$game"
[ "$only_build" = 1 ] && exit 0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "play: no display available; start it from a desktop session, or under a virtual one: xvfb-run -a scripts/play.sh $game" >&2
  exit 1
fi
exec "$build/$dir/$game"
