#!/usr/bin/env bash
# A hunt for tests that fail now and then: runs the test programs of the
# trees named again and again, on a machine loaded with busy loops, and
# counts each program's runs and failures. Not part of the test command;
# it needs the trees that scripts/test.sh builds.
#   scripts/hunt.sh [--runs N] [--load N] [tree ...]
# Trees: qt (build/), asan (build-asan/), win32 (build-win32/), win64
# (build-win64/), playwright, engines; all by default. --runs: how many
# times each (default 10); --load: busy loops beside them (default: one per
# core, 0 for none). A failed run's output lands in build-hunt/, and the
# table of counts in build-hunt/counts.txt.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=10
load="$(nproc)"
trees=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --load) load="$2"; shift 2 ;;
    qt|asan|win32|win64|playwright|engines) trees+=("$1"); shift ;;
    *) echo "hunt: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[ ${#trees[@]} -gt 0 ] || trees=(qt asan win32 win64 playwright engines)

out="$root/build-hunt"
mkdir -p "$out"
counts="$out/counts.tsv"
: > "$counts"

loops=()
stop_load() {
  [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2>/dev/null || true
}
trap stop_load EXIT
for _ in $(seq 1 "$load"); do
  sh -c 'while :; do :; done' &
  loops+=("$!")
done

# One line per program and run: tree, program, run, passed or failed.
record() { printf '%s\t%s\t%s\t%s\n' "$@" >> "$counts"; }
# Whether a program of the tree failed in the run.
failed_in() { awk -F'\t' -v t="$1" -v r="$2" '$1 == t && $3 == r && $4 == "failed" { f = 1 } END { exit !f }' "$counts"; }

# Every test of a CTest tree, run as CI runs it (in parallel), read back
# from its JUnit report; a sanitizer report in a test's output fails it.
ctest_tree() {
  local tree="$1" dir="$2" run="$3" pattern="${4:-}"
  local junit="$out/$tree-$run.xml"
  ctest --test-dir "$dir" -j"$(nproc)" --output-on-failure --output-junit "$junit" \
    > "$out/$tree-$run.log" 2>&1 || true
  python3 - "$tree" "$run" "$junit" "$pattern" >> "$counts" <<'EOF'
import re, sys, xml.etree.ElementTree as ET
tree, run, junit, pattern = sys.argv[1:]
for case in ET.parse(junit).getroot().iter('testcase'):
    out = ''.join(case.itertext())
    failed = case.get('status') not in ('run', 'passed') or case.find('failure') is not None
    if pattern and re.search(pattern, out):
        failed = True
    print(f"{tree}\t{case.get('name')}\t{run}\t{'failed' if failed else 'passed'}")
EOF
  failed_in "$tree" "$run" || rm -f "$out/$tree-$run.log"
  rm -f "$junit"
}

# The Playwright suite in one go, read back per file from its JUnit report
# (a test suite there for each file).
playwright_run() {
  local run="$1" report="$out/playwright-$run.xml"
  (cd "$root" && PLAYWRIGHT_JUNIT_OUTPUT_NAME="$report" npx playwright test --reporter=junit,list \
     > "$out/playwright-$run.log" 2>&1) || true
  python3 - "$run" "$report" >> "$counts" <<'EOF'
import sys, xml.etree.ElementTree as ET
run, report = sys.argv[1:]
for suite in ET.parse(report).getroot().iter('testsuite'):
    failed = int(suite.get('failures', 0)) + int(suite.get('errors', 0)) > 0
    print(f"playwright\t{suite.get('name')}\t{run}\t{'failed' if failed else 'passed'}")
EOF
  failed_in playwright "$run" || rm -f "$out/playwright-$run.log"
  rm -f "$report"
}

engines_run() {
  local run="$1" file name
  for file in balance/web/tests/wippbalken.engines.js keys/web/tests/tippjagd.engines.js; do
    name="$(basename "$file")"
    if (cd "$root" && node --test "$file") > "$out/engines-$name-$run.log" 2>&1; then
      record engines "$name" "$run" passed
      rm -f "$out/engines-$name-$run.log"
    else
      record engines "$name" "$run" failed
    fi
  done
}

for run in $(seq 1 "$runs"); do
  for tree in "${trees[@]}"; do
    echo "hunt: run $run of $runs, $tree, $load busy loops beside it"
    case "$tree" in
      qt) QT_QPA_PLATFORM=offscreen ctest_tree qt "${BUILD_DIR:-$root/build}" "$run" ;;
      asan)
        (. "$root/scripts/sanitizers.sh"
         QT_QPA_PLATFORM=offscreen ctest_tree asan "${ASAN_BUILD_DIR:-$root/build-asan}" "$run" \
           "$sanitizer_reports") ;;
      win32) ctest_tree win32 "${WIN32_BUILD_DIR:-$root/build-win32}" "$run" ;;
      win64) ctest_tree win64 "${WIN64_BUILD_DIR:-$root/build-win64}" "$run" ;;
      playwright) playwright_run "$run" ;;
      engines) engines_run "$run" ;;
    esac
  done
done

python3 - "$counts" > "$out/counts.txt" <<'EOF'
import collections, sys
runs, failures = collections.Counter(), collections.Counter()
for line in open(sys.argv[1]):
    tree, program, run, result = line.rstrip('\n').split('\t')
    runs[tree, program] += 1
    failures[tree, program] += result == 'failed'
width = max((len(p) for _, p in runs), default=10)
print(f"{'tree':<11}{'program':<{width + 2}}{'runs':>5}{'failed':>8}")
for tree, program in sorted(runs):
    print(f"{tree:<11}{program:<{width + 2}}{runs[tree, program]:>5}{failures[tree, program]:>8}")
EOF
cat "$out/counts.txt"
! awk -F'\t' '$4 == "failed" { f = 1 } END { exit !f }' "$counts"
