#!/usr/bin/env bash
# Builds the site and runs the browser tests in Debian's Chromium; extra
# arguments go to Playwright (a file name, --grep ...). Screenshots and the
# traces of failures land in build-web/test-results/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/web.sh" --build
cd "$root"
npm ci --no-audit --no-fund --loglevel=error
npx playwright test "$@"
