#!/usr/bin/env bash
# Starts or stops the Wine session of a build tree's Windows tests: an Xvfb
# of its own (a free display found by Xvfb itself) and a Wine prefix in the
# given folder, prepared once by wineboot, with a wineserver that stays up
# until "stop", so that each test program starts quickly.
set -euo pipefail
action="$1"
state="$2"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$state/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

stop() {
  if [ -d "$WINEPREFIX" ]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
  if [ -f "$state/xvfb.pid" ]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
  fi
  rm -f "$state/display" "$state/xvfb.pid"
}

case "$action" in
start)
  stop
  mkdir -p "$WINEPREFIX"
  fifo="$state/displayfd"
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" </dev/null >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  display=""
  read -r -t 20 display <"$fifo" || true
  rm -f "$fifo"
  [ -n "$display" ] || { echo "wine-session: Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
  echo ":$display" >"$state/display"
  export DISPLAY=":$display"
  unset XAUTHORITY
  "$wineserver" -p </dev/null >/dev/null 2>&1
  # wineboot reports the 32-bit parts that a 64-bit-only Wine lacks; what
  # counts is the prefix it leaves.
  "$wine" wineboot -i </dev/null >"$state/wineboot.log" 2>&1 || true
  [ -d "$WINEPREFIX/drive_c/windows/system32" ] || { cat "$state/wineboot.log" >&2; exit 1; }
  # No window manager runs on this display; unmanaged windows spare Wine
  # waiting for one at every window that goes away.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$state/wineboot.log" 2>&1
  echo "wine-session: Wine $("$wine" --version) on display :$display, prefix $WINEPREFIX"
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop FOLDER" >&2
  exit 2
  ;;
esac
