#!/usr/bin/env bash
# play.sh run as root in a checkout of another user's leaves the build to
# that user, whose next play.sh builds on it, and it says a line a step, no
# more: none of the build's own output.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ "$(id -u)" != 0 ]; then
  echo "play_as_root: not run as root; nothing to try"
  exit 77
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
checkout="$scratch/checkout"
mkdir "$checkout"
git -C "$root" ls-files -z | tar -C "$root" --null -T - -cf - | tar -C "$checkout" -xf -
chown -R nobody:nogroup "$checkout"
chmod 755 "$scratch"

said="$(env -u PLAY_BUILD_DIR "$checkout/scripts/play.sh" --build wippbalken 2>&1)" || {
  echo "$said" >&2
  echo "play_as_root: play.sh as root failed" >&2
  exit 1
}
foreign="$(find "$checkout/build-play" ! -user nobody -print -quit)"
if [ -n "$foreign" ]; then
  echo "play_as_root: root's in the user's build: $foreign" >&2
  exit 1
fi
if echo "$said" | grep -v '^\(deps\|play\): '; then
  echo "play_as_root: more than a line a step (above)" >&2
  exit 1
fi
setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
  env -u PLAY_BUILD_DIR HOME="$scratch" "$checkout/scripts/play.sh" --build wippbalken >/dev/null || {
  echo "play_as_root: the user's own play.sh failed after root's" >&2
  exit 1
}
echo "play_as_root: root built as the checkout's owner, who built again on it"
