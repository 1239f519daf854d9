#!/usr/bin/env bash
# Builds the site and runs the browser tests: first the unit tests of
# platform/core and the rules built there (under Node) and the site's own
# tools under Node's test runner (the server, the build's steps), then
# Playwright in Debian's Chromium, then each page's compact test in
# Chromium, Firefox ESR and WebKitGTK (Node's test runner; puppeteer-core
# for the first two, selenium-webdriver for WebKit). Extra arguments go to
# Playwright alone (a file name, --grep ...) and skip the rest; --engines
# runs only the compact tests. Screenshots and the traces of failures land
# in build-web/test-results/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/web.sh" --build
cd "$root"
# The unit tests of platform/core and the rules, compiled by Emscripten, under Node.
[ $# -gt 0 ] || ctest --test-dir "${WEB_BUILD_DIR:-$root/build-web}" --output-on-failure
npm ci --no-audit --no-fund --loglevel=error
if [ "${1:-}" != "--engines" ]; then
  [ $# -gt 0 ] || node --test platform/web/tests/*.node.js
  npx playwright test "$@"
  [ $# -eq 0 ] || exit 0
fi
node --test balance/web/tests/wippbalken.engines.js keys/web/tests/tippjagd.engines.js platform/web/tests/site.engines.js
