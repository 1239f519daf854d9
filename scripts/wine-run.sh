#!/bin/sh
# Runs a Windows test program under Wine, in the prefix and on the private
# X server of the session that wine-session.sh started in the given folder.
set -e
state="$1"
shift
if [ ! -f "$state/display" ]; then
  echo "wine-run: no Wine session in $state (run the wine_session_start test first)" >&2
  exit 1
fi
export WINEPREFIX="$state/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
DISPLAY="$(cat "$state/display")"
export DISPLAY
unset XAUTHORITY
exec /usr/lib/wine/wine64 "$@"
