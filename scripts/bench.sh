#!/usr/bin/env bash
# Measures both games against their goals: builds a Release tree in
# build-bench/ (or $BENCH_BUILD_DIR) and runs the five benchmarks, printing one
# Markdown table row per figure, each the median over several runs
# (BENCH_RUNS sets how many). Takes about five minutes; best on an idle machine.
# On a machine that others share, BENCH_NICE=-15 (as root) runs the programs
# ahead of everything else, which comes closest to an idle machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" play test
build="${BENCH_BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(emptywindow textwindow wippbalken tippjagd bench_balance bench_keys bench_process)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null

b="$build/bench"
wippbalken="$build/balance/qt/wippbalken"
tippjagd="$build/keys/qt/tippjagd"
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp")
if [ -n "${BENCH_NICE:-}" ]; then
  renice -n "$BENCH_NICE" -p $$ >/dev/null
fi

cpu="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "Machine: $(nproc) cores, $cpu, Debian $(cat /etc/debian_version)," \
     "Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo '?')," \
     "load average before the run $(cut -d' ' -f1-3 /proc/loadavg), niceness $(nice)"
echo "Ticker, game length and per-event cost on the offscreen platform; start-up and idle"
echo "cost of the real programs on the xcb platform under Xvfb."
echo
echo "| Figure | Measured | Goal | Met |"
echo "|---|---|---|---|"
QT_QPA_PLATFORM=offscreen "$b/bench_balance" cadence
QT_QPA_PLATFORM=offscreen "$b/bench_keys" length
games=("wippbalken=$wippbalken" "tippjagd=$tippjagd")
"${xvfb[@]}" "$b/bench_process" startup "empty window=$b/emptywindow" \
  --reference "window with one label=$b/textwindow" "${games[@]}"
QT_QPA_PLATFORM=offscreen "$b/bench_balance" events
QT_QPA_PLATFORM=offscreen "$b/bench_keys" events
"${xvfb[@]}" "$b/bench_process" idle "${games[@]}"
