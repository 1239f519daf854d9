// Browser tests of both pages, in Debian's Chromium against the built site
// (scripts/web.sh --build first).
import { defineConfig } from '@playwright/test';

export default defineConfig({
  testDir: '.',
  testMatch: ['platform/web/tests/*.test.js', '*/web/tests/*.test.js'],
  testIgnore: ['**/node_modules/**', 'build*/**'],
  outputDir: 'build-web/test-results',
  globalSetup: './platform/web/tests/serve-site.js',
  workers: 2,
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: [['list']],
  use: {
    browserName: 'chromium',
    headless: true,
    launchOptions: {
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      // Scroll bars as a player sees them.
      ignoreDefaultArgs: ['--hide-scrollbars'],
      args: [
        '--no-sandbox', '--disable-gpu', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-first-run',
      ],
    },
    viewport: { width: 800, height: 600 },
  },
});
