#!/usr/bin/env bash
# Builds both games for the browser into build-web/site/ (or $WEB_BUILD_DIR/site)
# and serves that folder on localhost for play: web.sh [--build] [PORT].
# With --build it only builds. The folder works on any static host.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${WEB_BUILD_DIR:-$root/build-web}"
only_build=0
if [ "${1:-}" = "--build" ]; then
  only_build=1
  shift
fi
port="${1:-8080}"

"$root/scripts/deps.sh" play browser
# Debian's emcc runs its JavaScript tools with Debian's Node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$build" -j2

[ "$only_build" = 1 ] && exit 0
echo "web: serving $build/site; open the address below (Ctrl+C ends)"
exec node "$root/platform/web/serve.mjs" "$build/site" "$port"
