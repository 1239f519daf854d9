// What the tests that run in both browser engines share: Debian's Chromium
// and Firefox ESR, both driven by puppeteer-core (Firefox over WebDriver
// BiDi), each with the browser's language German, against the built site
// served from localhost by a server of their own, which a test can take
// away to see the page play offline. Run with Node's test runner.
import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';
import { enginesOwnReport, reportViolations } from './violations.js';

export const engines = [
  {
    name: 'Chromium',
    options: {
      browser: 'chrome',
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run', '--lang=de-DE', '--accept-lang=de-DE'],
      env: { ...process.env, LANGUAGE: 'de_DE' },
    },
  },
  {
    name: 'Firefox',
    options: {
      browser: 'firefox',
      executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
      extraPrefsFirefox: { 'intl.accept_languages': 'de-DE', 'intl.locale.requested': 'de-DE' },
    },
  },
];

export const site = process.env.SITE_DIR ?? fileURLToPath(new URL('../../../build-web/site/', import.meta.url));

// A describe block per engine; the body gets { engine, page(), url(),
// problems(), offline() } once the browser runs. Errors in the page, and
// whatever the page's policy refuses, fail the block.
export function inEachEngine(title, body) {
  for (const engine of engines) {
    describe(`${title} in ${engine.name}`, () => {
      const state = { engine, problems: [] };
      before(async () => {
        state.server = await serve(site, 0);
        state.base = `http://localhost:${state.server.address().port}/`;
        state.browser = await puppeteer.launch({ headless: true, ...engine.options });
        state.tab = await state.browser.newPage();
        await state.tab.setViewport({ width: 800, height: 600 });
        await state.tab.evaluateOnNewDocument(reportViolations);
        state.tab.on('pageerror', (error) => {
          if (!enginesOwnReport.test(String(error)))
            state.problems.push(String(error));
        });
        state.tab.on('console', (message) => {
          if (message.type() === 'error' && !enginesOwnReport.test(message.text()))
            state.problems.push(message.text());
        });
      });
      after(async () => {
        // Taken before the close: a load that the closing browser cuts off is
        // reported as the page's error, yet is none of its doing.
        const problems = [...state.problems];
        await state.browser?.close();
        state.server?.closeAllConnections();
        state.server?.close();
        assert.deepEqual(problems, [], 'errors in the page');
      });
      body({
        engine,
        page: () => state.tab,
        url: (file) => state.base + file,
        // The page's errors so far; a test that causes one on purpose takes
        // it out.
        problems: () => state.problems,
        // The site's server goes away, as the network does.
        offline: () => new Promise((done) => {
          state.server.close(done);
          state.server.closeAllConnections();
        }),
      });
    });
  }
}

// Waits for a condition in the page, with a deadline.
export function until(page, fn, ...args) {
  return page.waitForFunction(fn, { polling: 50, timeout: 20_000 }, ...args);
}

// Waits for a condition on this side, such as what the page has logged, with
// a deadline; WHAT() says what was seen when it passes.
export async function eventually(check, what) {
  const deadline = Date.now() + 20_000;
  while (!check()) {
    if (Date.now() > deadline)
      assert.fail(`not so within 20 s: ${what()}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// The texts of components, by name.
export function texts(page, names) {
  return page.evaluate((names) => Object.fromEntries(
    names.map((n) => [n, document.querySelector(`[data-component=Form1] [data-component=${n}]`).textContent])), names);
}

// A component's rectangle relative to the top left of another one.
export function rectIn(page, name, origin) {
  return page.evaluate((name, origin) => {
    const form = document.querySelector('[data-component=Form1]');
    const a = form.querySelector(`[data-component=${name}]`).getBoundingClientRect();
    const b = (origin === 'client' ? form.querySelector(':scope > .client')
      : form.querySelector(`[data-component=${origin}]`)).getBoundingClientRect();
    return { x: a.x - b.x, y: a.y - b.y, width: a.width, height: a.height };
  }, name, origin);
}

export function assertWithinOnePixel(actual, expected, what) {
  for (const key of Object.keys(expected))
    assert.ok(Math.abs(actual[key] - expected[key]) <= 1, `${what}: ${key} ${actual[key]} for ${expected[key]}`);
}

// The middle of a component, on the page.
export function centreOf(page, name) {
  return page.evaluate((name) => {
    const r = document.querySelector(`[data-component=Form1] [data-component=${name}]`).getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }, name);
}

// Once the page has loaded it plays from the service worker's copy: the
// reload puts the page under its control.
export async function underServiceWorker(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  await page.reload();
  // The live windows there too: a reload while the rules are still on
  // their way cuts their fetch off, which the page reports.
  await until(page, () => navigator.serviceWorker.controller !== null
    && document.querySelector('[data-prerendered]') === null);
}
