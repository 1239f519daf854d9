#!/usr/bin/env bash
# Measures both pages in Debian's Chromium against their goals: builds the
# site (scripts/web.sh --build) and prints one Markdown table row per
# figure, each the median over several runs (BENCH_RUNS sets how many).
# Takes about two minutes; best on an idle machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/web.sh" --build
cd "$root"
npm ci --no-audit --no-fund --loglevel=error
cpu="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "Machine: $(nproc) cores, $cpu, Debian $(cat /etc/debian_version)," \
     "$(/usr/bin/chromium --version 2>/dev/null | head -1), headless," \
     "load average before the run $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| Figure | Measured | Goal | Met |"
echo "|---|---|---|---|"
node bench/web/bench.mjs "${WEB_BUILD_DIR:-$root/build-web}/site"
