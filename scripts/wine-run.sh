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
# Under qemu's user-mode emulation the 32-bit Wine now and then ends at once,
# without a word (WINEDEBUG=-all keeps its loader's errors back), before any
# program has run: seen once in some hundreds of starts, in 0.02 s, where a
# program takes 2 s to start at all. Such a start is made again, and said.
for try in 1 2 3; do
  start=$(date +%s%N)
  status=0
  /usr/lib/wine/wine64 "$@" || status=$?
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ "$status" -eq 0 ] || [ "$took" -ge 150 ] || [ "$try" -eq 3 ]; then
    exit "$status"
  fi
  echo "wine-run: Wine ended with status $status after $took ms, before the program could run; starting it again" >&2
done
