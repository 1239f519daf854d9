#!/usr/bin/env bash
# Builds the site and runs the browser tests: first the site's own tools
# under Node's test runner (the server, the build's steps), then Playwright
# in Debian's Chromium, then each page's compact test in Chromium, Firefox
# ESR and WebKitGTK (Node's test runner; puppeteer-core for the first two,
# selenium-webdriver for WebKit). Extra arguments go to
# Playwright alone (a file name, --grep ...) and skip the second part;
# --engines runs only that one. Screenshots and the traces of failures land
# in build-web/test-results/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/web.sh" --build
cd "$root"
npm ci --no-audit --no-fund --loglevel=error
if [ "${1:-}" != "--engines" ]; then
  [ $# -gt 0 ] || node --test platform/web/tests/*.node.js
  npx playwright test "$@"
  [ $# -eq 0 ] || exit 0
fi
node --test balance/web/tests/wippbalken.engines.js keys/web/tests/tippjagd.engines.js platform/web/tests/site.engines.js
