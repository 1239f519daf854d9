// What the tests that run in all three browser engines share: Debian's
// Chromium and Firefox ESR, driven by puppeteer-core (Firefox over WebDriver
// BiDi), and WebKitGTK's MiniBrowser, driven over classic WebDriver
// (webkit.js), each with the browser's language German, against the built
// site served from localhost by a server of their own, which a test can
// take away to see the page play offline, and which can hold a file back
// and count who asked for it. Run with Node's test runner.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { request as httpRequest, createServer } from 'node:http';
import { after, before, describe } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';
import { enginesOwnReport, reportViolations } from './violations.js';
import { launchWebKit } from './webkit.js';

// Puppeteer's console types that the tests count as the page's problems.
const reported = new Set(['error', 'warn', 'warning']);

async function launchPuppeteer(options) {
  const browser = await puppeteer.launch({ headless: true, ...options });
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.evaluateOnNewDocument(reportViolations);
  const problems = [];
  page.on('pageerror', (error) => {
    if (!enginesOwnReport.test(String(error)))
      problems.push(String(error));
  });
  page.on('console', (message) => {
    if (reported.has(message.type()) && !enginesOwnReport.test(message.text()))
      problems.push(message.text());
  });
  return { page, problems, close: () => browser.close() };
}

export const engines = [
  {
    name: 'Chromium',
    launch: () => launchPuppeteer({
      browser: 'chrome',
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run', '--lang=de-DE', '--accept-lang=de-DE'],
      env: { ...process.env, LANGUAGE: 'de_DE' },
    }),
  },
  {
    name: 'Firefox',
    launch: () => launchPuppeteer({
      browser: 'firefox',
      executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
      extraPrefsFirefox: { 'intl.accept_languages': 'de-DE', 'intl.locale.requested': 'de-DE' },
    }),
  },
  {
    name: 'WebKit',
    // WebKit's language is the C library's locale. Its driver reports
    // nothing of the page: the page keeps its own problems (collector),
    // put in by the test's server, or with OPTIONS.webkit by the tests' own
    // browser, into every page, also those from the service worker's copy.
    launch: async (options) => ({
      ...await launchWebKit({
        lang: options?.lang ?? 'de_DE.UTF-8',
        host: options?.webkit && { profile: options.webkit.profile, first: collectorScript },
      }),
      problems: [],
    }),
    keepsProblemsInPage: true,
  },
];

export const site = process.env.SITE_DIR ?? fileURLToPath(new URL('../../../build-web/site/', import.meta.url));

// Put first into every page the server hands out: WebKit's driver tells
// nothing of the page's errors, so the page keeps them itself, across
// reloads, for the test to read at the end; what the page's policy refuses
// among them (reportViolations). Before anything else of the page, so that
// it sees all; the policy that the server sends lets it run by its hash.
// Not in what the service worker fetches, whose copy must be the build's
// to the byte: a page from that copy keeps nothing.
const collectorScript = `
{
  const keep = (problem) => {
    const list = JSON.parse(sessionStorage.getItem('page-problems') ?? '[]');
    list.push(problem);
    sessionStorage.setItem('page-problems', JSON.stringify(list));
  };
  addEventListener('error', (e) => keep(String(e.error ?? e.message)));
  addEventListener('unhandledrejection', (e) => keep(String(e.reason)));
  for (const level of ['error', 'warn']) {
    const own = console[level];
    console[level] = (...args) => {
      keep(level + ': ' + args.join(' '));
      own.apply(console, args);
    };
  }
  (${reportViolations})();
}
`;
const collector = `<script>${collectorScript}</script>`;
const collectorHash = `'sha256-${createHash('sha256').update(collectorScript).digest('base64')}'`;

// The site's server, with a server of the test in front of it: it can hold
// a file back until let go and counts the page's own requests of each
// path (not those of the service worker, which keeps the whole site); with
// COLLECT, it puts the collector into the pages.
async function testServer({ collect }) {
  const inner = await serve(site, 0);
  const held = new Map();
  const asked = new Map();
  const outer = createServer(async (req, res) => {
    const path = new URL(req.url, 'http://localhost').pathname;
    const worker = /\/sw\.js$/.test(req.headers.referer ?? '');
    if (!worker)
      asked.set(path, (asked.get(path) ?? 0) + 1);
    await held.get(path)?.promise;
    const forward = httpRequest({ port: inner.address().port, host: '127.0.0.1', path: req.url, method: req.method,
      headers: req.headers }, (answer) => {
      // The service worker keeps each file only as the build made it.
      if (!collect || !path.endsWith('.html') || worker) {
        res.writeHead(answer.statusCode, answer.headers);
        answer.pipe(res);
        return;
      }
      const policy = answer.headers['content-security-policy'];
      if (policy)
        answer.headers['content-security-policy'] = policy.replace(/script-src [^;]*/, `$& ${collectorHash}`);
      const chunks = [];
      answer.on('data', (c) => chunks.push(c));
      answer.on('end', () => {
        const page = Buffer.concat(chunks).toString('utf8').replace('<head>', `<head>\n${collector}`);
        // No validator: the browser's copy of this page is not the server's
        // file, and the worker must not be handed it as that.
        const headers = { ...answer.headers, 'content-length': Buffer.byteLength(page) };
        delete headers.etag;
        delete headers['last-modified'];
        res.writeHead(answer.statusCode, headers).end(page);
      });
    });
    forward.on('error', () => res.destroy());
    req.pipe(forward);
  });
  await new Promise((done) => outer.listen(0, '127.0.0.1', done));
  return {
    base: `http://localhost:${outer.address().port}/`,
    hold(file) {
      let release;
      const promise = new Promise((done) => { release = done; });
      const letGo = () => {
        held.delete(`/${file}`);
        release();
      };
      held.set(`/${file}`, { promise, letGo });
      return letGo;
    },
    asked: (file) => asked.get(`/${file}`) ?? 0,
    forget: () => asked.clear(),
    close: () => new Promise((done) => {
      for (const { letGo } of [...held.values()])
        letGo();
      outer.close(() => inner.close(done));
      outer.closeAllConnections();
      inner.closeAllConnections();
    }),
  };
}

// A describe block per engine; the body gets { engine, page(), gather(),
// url(), problems(), offline(), hold(), asked(), forget() } once the browser
// runs.
// Errors and warnings in the page, and whatever the page's policy refuses,
// fail the block. OPTIONS: { engines: names to run in (all by default),
// lang: the browser's language as a C library locale, for WebKit; webkit:
// { profile: 'kept' or 'private' }, WebKit in the tests' own browser, with
// its data kept in a profile (an HTTP cache among them) or none, as in a
// private window }.
export function inEachEngine(title, body, options = {}) {
  for (const engine of engines.filter((e) => !options.engines || options.engines.includes(e.name))) {
    describe(`${title} in ${engine.name}`, () => {
      const state = {};
      before(async () => {
        state.server = await testServer({ collect: Boolean(engine.keepsProblemsInPage && !options.webkit) });
        state.browser = await engine.launch(options);
      });
      after(async () => {
        // Taken before the close: a load that the closing browser cuts off is
        // reported as the page's error, yet is none of its doing.
        const problems = [...state.browser?.problems ?? []];
        if (engine.keepsProblemsInPage) {
          const kept = await state.browser?.page.evaluate(() => sessionStorage.getItem('page-problems'))
            .catch(() => null);
          problems.push(...JSON.parse(kept ?? '[]'));
        }
        await state.browser?.close();
        await state.server?.close();
        assert.deepEqual([...new Set(problems)], [], 'errors or warnings in the page');
      });
      body({
        engine,
        page: () => state.browser.page,
        // Where the page keeps its own problems (WebKit), takes them into the
        // block's: a test takes them before it leaves an origin, whose
        // session storage, where they are, stays behind.
        gather: async () => {
          if (!engine.keepsProblemsInPage)
            return;
          const kept = await state.browser.page.evaluate(() => {
            const list = sessionStorage.getItem('page-problems');
            sessionStorage.removeItem('page-problems');
            return list;
          });
          state.browser.problems.push(...JSON.parse(kept ?? '[]'));
        },
        url: (file) => state.server.base + file,
        // The page's errors so far, as the engine reports them (not WebKit);
        // a test that causes one on purpose takes it out.
        problems: () => state.browser.problems,
        // The site's server goes away, as the network does.
        offline: () => state.server.close(),
        hold: (file) => state.server.hold(file),
        asked: (file) => state.server.asked(file),
        forget: () => state.server.forget(),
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

// The component that holds the focus, and the window it is in.
export function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    return `${e?.closest('[data-component].window')?.dataset.component ?? '-'}.${e?.dataset.component ?? e?.localName}`;
  });
}

// The painted windows on show, before the live ones: the first paint.
export function painted(page) {
  return until(page, () => document.querySelector('[data-prerendered]') !== null
    && (performance.getEntriesByName('first-contentful-paint').length > 0
      || !PerformanceObserver.supportedEntryTypes?.includes('paint')));
}

// The live windows in place of the painted ones.
export function live(page) {
  return until(page, () => document.querySelector('[data-prerendered]') === null
    && document.activeElement?.closest('[data-component=Form1]') !== null);
}

// Tab, Shift+Tab and the arrows from each of the given components of the
// main window: where the focus goes. Each walk starts with the focus put
// on the component.
export async function focusWalks(page, from) {
  const walks = {};
  for (const name of from) {
    for (const [key, shift] of [['Tab', false], ['Tab', true], ['ArrowRight', false], ['ArrowDown', false],
      ['ArrowLeft', false], ['ArrowUp', false]]) {
      await page.evaluate((name) => document.querySelector(`[data-component=Form1] [data-component=${name}]`).focus(), name);
      if (shift)
        await page.keyboard.down('Shift');
      await page.keyboard.press(key);
      if (shift)
        await page.keyboard.up('Shift');
      walks[`${shift ? 'Shift+' : ''}${key} from ${name}`] = await focused(page);
    }
  }
  return walks;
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
