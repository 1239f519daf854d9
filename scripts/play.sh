#!/usr/bin/env bash
# Builds and starts one of the games: play.sh wippbalken | tippjagd
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-wippbalken}"
case "$game" in
  wippbalken) dir=balance/window ;;
  tippjagd) dir=keys/window ;;
  *) echo "play: unknown game '$game' (wippbalken or tippjagd)" >&2; exit 2 ;;
esac
"$root/scripts/deps.sh" play
"$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "play: no display available; start it from a desktop session, or under a virtual one: xvfb-run -a scripts/play.sh $game" >&2
  exit 1
fi
exec "${BUILD_DIR:-$root/build}/$dir/$game"
