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
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools libgl-dev libxcb1-dev libxcb-xkb-dev
  fonts-dejavu-core fonts-liberation fonts-comic-neue
)
test=(
  xvfb xauth
  xdotool at-spi2-core dbus-daemon dbus-x11 openbox x11-xserver-utils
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
# WebKit: its WebDriver server brings WebKitGTK with its MiniBrowser, which
# runs on an X server of the test's own, in a German locale the test makes;
# the tests' own browser on WebKitGTK (a kept profile) runs on Python's
# GObject bindings.
browser=(
  emscripten nodejs chromium firefox-esr
  webkit2gtk-driver xvfb locales python3-gi gir1.2-webkit2-4.1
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

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

sudo=""
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then
  sudo="sudo"
fi
as_root() {
  if [ "$(id -u)" -eq 0 ] || [ -n "$sudo" ]; then $sudo "$@"; else return 1; fi
}
# apt-get and dpkg say a line for every package; their words go to a log,
# shown only when they fail.
apt_get() {
  local log status=0
  log="$(mktemp)"
  DEBIAN_FRONTEND=noninteractive as_root apt-get -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "$@" >"$log" 2>&1 || status=$?
  [ "$status" = 0 ] || { cat "$log" >&2; echo "deps: apt-get $1 failed" >&2; }
  rm -f "$log"
  return "$status"
}

# The 32-bit Windows programs run under the 32-bit Wine. Kernels without
# 32-bit support run it under qemu's user-mode emulation, registered for
# i386 programs through binfmt_misc with the fix-binary flag (Wine starts
# itself again, so calling qemu-i386 by hand is not enough). Bookworm's own
# qemu 7.2 fails there ("failed to map the shared user data"), so qemu alone
# comes from bookworm-backports, added to the Debian archive the machine
# already uses. Says what it did, and what is missing where it cannot.
wine32_setup() {
  local say="deps: 32-bit Wine:"
  if installed wine32:i386 && /usr/lib/wine/wine --version >/dev/null 2>&1; then
    return 0
  fi
  if ! as_root true 2>/dev/null; then
    echo "$say needs root or sudo to set up (the i386 architecture, wine32, qemu-user);" \
         "the 32-bit programs are checked as built only" >&2
    return 0
  fi
  local codename=""
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  if ! command -v apt-get >/dev/null || [ -z "$codename" ]; then
    echo "$say not set up: this is no Debian system with apt" >&2
    return 0
  fi
  # The package lists are read again once something new is added to them.
  local updated=""
  install_fresh() {
    [ -n "$updated" ] || apt_get update
    updated=yes
    apt_get install "$@"
  }
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    echo "$say added the i386 architecture"
  fi
  # 32-bit code may run natively (a kernel with IA-32 emulation); the
  # loader of the 32-bit C library tells, unless qemu already stands in.
  installed libc6:i386 || install_fresh libc6:i386
  local emulate=yes
  if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    emulate=""
    echo "$say this kernel runs 32-bit programs itself; no emulation needed"
  fi
  if [ -n "$emulate" ]; then
    local qemu_suite=""
    if [ "$codename" = bookworm ]; then
      qemu_suite="$codename-backports"
      if ! grep -rqsw -- "$qemu_suite" /etc/apt/sources.list /etc/apt/sources.list.d/; then
        # The archive's address from the machine's own sources: the entry
        # that carries the release itself.
        local uri="" keyring=""
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
          read -r uri keyring < <(awk -v suite="$codename" '
            /^$/ { if (match_suite && uri != "") { print uri, key; found = 1; exit } match_suite = 0; uri = ""; key = "" }
            /^URIs:/ { uri = $2 }
            /^Signed-By:/ { key = $2 }
            /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) match_suite = 1 }
            END { if (!found && match_suite && uri != "") print uri, key }' /etc/apt/sources.list.d/debian.sources) || true
        fi
        if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
          uri="$(awk -v suite="$codename" '$1 == "deb" {
                   i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                   if ($(i + 1) == suite) { print $i; exit } }' /etc/apt/sources.list)"
        fi
        if [ -z "$uri" ]; then
          echo "$say not set up: no apt source for $codename found to add $qemu_suite to" >&2
          return 0
        fi
        {
          echo "Types: deb"
          echo "URIs: $uri"
          echo "Suites: $qemu_suite"
          echo "Components: main"
          [ -z "$keyring" ] || echo "Signed-By: $keyring"
        } | as_root tee /etc/apt/sources.list.d/"$qemu_suite".sources >/dev/null
        echo "$say added $qemu_suite from $uri (apt takes nothing from it unless asked by name)"
        updated=""
      fi
    fi
    local qemu_version=""
    qemu_version="$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)"
    if [ -z "$qemu_version" ] || dpkg --compare-versions "$qemu_version" lt 1:8; then
      install_fresh "qemu-user${qemu_suite:+/$qemu_suite}"
      echo "$say installed qemu-user $(dpkg-query -W -f='${Version}' qemu-user)${qemu_suite:+ from $qemu_suite}"
    fi
    if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
      as_root mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null &&
        echo "$say mounted binfmt_misc"
    fi
    if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
      # The qemu package's own entry for i386 (flags OPF), which it leaves
      # unregistered on x86-64 hosts; kept in /etc/binfmt.d for the boot.
      local conf=/usr/share/qemu/binfmt.d/qemu-i386.conf
      if [ ! -f "$conf" ] || [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
        echo "$say not set up: no binfmt_misc here to register qemu-i386 with" >&2
        return 0
      fi
      as_root mkdir -p /etc/binfmt.d
      as_root ln -sf "$conf" /etc/binfmt.d/qemu-i386.conf
      if [ -x /usr/lib/systemd/systemd-binfmt ]; then
        as_root /usr/lib/systemd/systemd-binfmt /etc/binfmt.d/qemu-i386.conf
      else
        as_root sh -c "cat '$conf' >/proc/sys/fs/binfmt_misc/register"
      fi
      echo "$say registered qemu-i386 for 32-bit x86 programs: $(tr '\n' ' ' </proc/sys/fs/binfmt_misc/qemu-i386 | sed 's/magic.*//')"
    fi
  fi
  if ! installed wine32:i386; then
    install_fresh wine32:i386
    echo "$say installed wine32"
  fi
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    echo "$say $(/usr/lib/wine/wine --version) runs${emulate:+ under qemu-i386}"
  else
    echo "$say installed, but /usr/lib/wine/wine does not run; the 32-bit programs are checked as built only" >&2
  fi
}

if [ $list = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
# Some Node.js builds bring npm along and conflict with Debian's package.
if [[ " ${purposes[*]} " == *" browser "* ]]; then
  command -v npm >/dev/null || missing+=(npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  as_root true 2>/dev/null || { echo "deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  echo "deps: installing ${missing[*]}"
  apt_get update
  apt_get install "${missing[@]}"
  echo "deps: installed ${#missing[@]} packages"
fi
if [[ " ${purposes[*]} " == *" windows "* ]]; then
  wine32_setup
fi
