#!/usr/bin/env bash
# Figures of the Windows programs: their file sizes in both builds, and,
# under Wine on a private Xvfb, the balance game's ticker cadence and the key
# game's length (bench/win32). Builds with scripts/windows.sh first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/windows.sh" >/dev/null
for arch in win32 win64; do
  for program in wippbalken tippjagd; do
    file="$(find "$root/build-$arch" -name "$program.exe" -not -path "*/tests/*" | head -1)"
    echo "File size: $program.exe ($arch) | $(stat -c %s "$file") bytes"
  done
done
build="$root/build-win64"
state="$build/wine-bench"
"$root/scripts/wine-session.sh" start "$state" >/dev/null
trap '"$root/scripts/wine-session.sh" stop "$state"' EXIT
"$root/scripts/wine-run.sh" "$state" "$build/bench/win32/bench_win32_balance.exe"
"$root/scripts/wine-run.sh" "$state" "$build/bench/win32/bench_win32_keys.exe"
