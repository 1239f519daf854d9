#!/usr/bin/env bash
# Installs what is missing for the purposes named (default: all of them):
#   play     building and running the Qt games
#   test     the Linux test suite (virtual desktops, packaging checks)
#   deb      building and checking the Debian package (scripts/deb.sh)
#   windows  building the Windows programs and running them under Wine
#   browser  building the web pages and running them in browsers
# With --list first, it only prints the packages of those purposes.
set -euo pipefail

play=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libxcb-xkb-dev
  fonts-dejavu-core fonts-liberation fonts-comic-neue
)
test=(
  xvfb xauth
  xdotool at-spi2-core dbus-daemon openbox x11-xserver-utils
  desktop-file-utils appstream file strace
  libxcb-damage0-dev
  sway wtype libwayland-dev qt6-wayland
)
deb=(
  debhelper dpkg-dev lintian devscripts strip-nondeterminism
)
windows=(
  g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine64 doctest-dev zip
)
browser=(
  emscripten nodejs chromium firefox-esr
)

list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi
purposes=("$@")
[ ${#purposes[@]} -gt 0 ] || purposes=(play test deb windows browser)

packages=()
for purpose in "${purposes[@]}"; do
  case "$purpose" in
    play) packages+=("${play[@]}") ;;
    test) packages+=("${test[@]}") ;;
    deb) packages+=("${deb[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    browser) packages+=("${browser[@]}") ;;
    *) echo "deps: unknown purpose '$purpose' (play, test, deb, windows or browser)" >&2; exit 2 ;;
  esac
done

if [ $list = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Some Node.js builds bring npm along and conflict with Debian's package.
if [[ " ${purposes[*]} " == *" browser "* ]]; then
  command -v npm >/dev/null || missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=600 "${missing[@]}"
