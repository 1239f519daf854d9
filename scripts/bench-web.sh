#!/usr/bin/env bash
# Measures both pages in Debian's Chromium against their goals: builds the
# site (scripts/web.sh --build) and prints one Markdown table row per
# figure, each the median over several runs (BENCH_RUNS sets how many).
# Takes about three minutes (BENCH_ONLY=paint: the first paint and the
# readiness alone); best on an idle machine. On a machine that
# others share, BENCH_NICE=-15 (as root) runs the browser ahead of the rest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/web.sh" --build
cd "$root"
npm ci --no-audit --no-fund --loglevel=error
if [ -n "${BENCH_NICE:-}" ]; then
  renice -n "$BENCH_NICE" -p $$ >/dev/null
fi
cpu="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "Machine: $(nproc) cores, $cpu, Debian $(cat /etc/debian_version)," \
     "$(/usr/bin/chromium --version 2>/dev/null | head -1), headless," \
     "load average before the run $(cut -d' ' -f1-3 /proc/loadavg), niceness $(nice)"
echo
echo "| Figure | Measured | Goal | Met |"
echo "|---|---|---|---|"
node bench/web/bench.mjs "${WEB_BUILD_DIR:-$root/build-web}/site"
