// Figures of the browser pages in Debian's Chromium, as Markdown table rows:
// node bench/web/bench.mjs SITE-DIR. The site is served from localhost by
// the same server as for play; each figure is the median over BENCH_RUNS
// runs (default 3; first paint takes seven times as many).
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from '@playwright/test';
import { serve } from '../../platform/web/serve.mjs';

const site = process.argv[2] ?? 'build-web/site';
const runs = Number(process.env.BENCH_RUNS ?? 3);
const server = await serve(site, 0);
const base = `http://localhost:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const quantile = (values, q) => {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)];
};
const ms = (v, digits = 3) => `${v.toFixed(digits)} ms`;
const row = (figure, measured, goal, met) => console.log(`| ${figure} | ${measured} | ${goal} | ${met} |`);

async function openGame(file) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(base + file);
  await page.locator('[data-component=Form1] button[data-tab-stop]').first().waitFor();
  await page.waitForFunction(() => document.activeElement?.dataset.tabStop !== undefined);
  return { context, page };
}

// The page's own ticker, each tick stamped against its grid from the moment
// it was switched on.
function stampTicks(module) {
  return `(async () => {
    const { Timer1 } = await import('./${module}');
    window.stamps = [];
    const tick = Timer1.onTick;
    Timer1.onTick = () => { window.stamps.push(performance.now() - Timer1.origin); tick(); };
  })()`;
}

// BENCH_ONLY=paint measures the first paint and the readiness alone.
const only = process.env.BENCH_ONLY;

if (only !== 'paint') {
  // 1. Ticker cadence: the balance game's ticker after "Neu", the bar standing
  // still, for ten seconds.
  const cadence = [];
  for (let run = 0; run < runs; ++run) {
    const { context, page } = await openGame('wippbalken.html');
    await page.evaluate(stampTicks('wippbalken.js'));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.stamps.length && window.stamps.at(-1) >= 10_000, null,
      { timeout: 30_000, polling: 200 });
    const stamps = await page.evaluate(() => window.stamps.filter((t) => t <= 10_000 + 10));
    const inTen = stamps.filter((_, i) => (i + 1) * 10 <= 10_000);
    const lateness = inTen.map((t, i) => t - (i + 1) * 10);
    const periods = inTen.slice(1).map((t, i) => t - inTen[i]);
    cadence.push({
      ticks: inTen.length,
      mean: periods.reduce((a, b) => a + b, 0) / periods.length,
      p50: quantile(lateness, 0.5), p99: quantile(lateness, 0.99), max: Math.max(...lateness),
    });
    await context.close();
  }
  // The yardstick: a bare chain of setTimeout calls aimed at the same grid,
  // in the same kind of page, for as long.
  const bare = [];
  for (let run = 0; run < runs; ++run) {
    const { context, page } = await openGame('wippbalken.html');
    const lateness = await page.evaluate(() => new Promise((done) => {
      const origin = performance.now();
      const late = [];
      const next = () => {
        const now = performance.now() - origin;
        late.push(now - (late.length + 1) * 10);
        if (late.length < 1000)
          setTimeout(next, Math.ceil((late.length + 1) * 10 - (performance.now() - origin)));
        else
          done(late);
      };
      setTimeout(next, 10);
    }));
    bare.push(quantile(lateness, 0.99));
    await context.close();
  }

  const mid = (key) => median(cadence.map((c) => c[key]));
  row('Browser ticker cadence: ticks in 10 s', String(mid('ticks')), '1 000 ± 1 %', Math.abs(mid('ticks') - 1000) <= 10 ? 'yes' : '**no**');
  row('Browser ticker cadence: mean period', ms(mid('mean')), '10 ms ± 1 %', Math.abs(mid('mean') - 10) <= 0.1 ? 'yes' : '**no**');
  row('Browser ticker cadence: lateness p50', ms(mid('p50')), '-', '-');
  row('Browser ticker cadence: lateness p99', ms(mid('p99')), '< 4 ms', mid('p99') < 4 ? 'yes' : '**no**');
  row('Browser ticker cadence: lateness max', ms(mid('max')), '-', '-');
  row('Browser setTimeout chain on the same grid, no game (the yardstick): lateness p99', ms(median(bare)), '-', '-');

  // 2. Key game length: "Start" to the tick that ends the game, five games.
  const lengths = [];
  {
    const { context, page } = await openGame('tippjagd.html');
    await page.evaluate(stampTicks('tippjagd.js'));
    for (let game = 0; game < 5; ++game) {
      await page.evaluate(() => { window.stamps = []; });
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.querySelector('[data-component=Button1]').textContent === 'Start',
        null, { timeout: 20_000, polling: 100 });
      lengths.push((await page.evaluate(() => window.stamps)).at(-1) - 10_000);
    }
    await context.close();
  }
  const worst = lengths.reduce((a, b) => (Math.abs(b) > Math.abs(a) ? b : a));
  const signed = (v) => `${v >= 0 ? '+' : ''}${v.toFixed(2)} ms`;
  row('Browser key game length: error against 10 000 ms, median (worst) of 5 games',
    `${signed(median(lengths))} (${signed(worst)})`, '± 5 ms', Math.abs(worst) <= 5 ? 'yes' : '**no**');
}

// 3. First contentful paint (for a game page: its whole window, put into
// the page when the site was built) from a fresh browser context, no cache
// and no service worker, loading the page from localhost; and the moment
// the game takes input, its first button focused once the rules are
// ready. The yardsticks: an empty page (one line of text) from a server of
// its own of the same kind, the goal's measure, and the start page.
const emptySite = mkdtempSync(join(tmpdir(), 'bench-web-'));
writeFileSync(join(emptySite, 'empty.html'),
  '<!DOCTYPE html><html lang="de"><meta charset="utf-8"><title>leer</title><p>leer</p></html>\n');
const emptyServer = await serve(emptySite, 0);
const emptyPage = `http://localhost:${emptyServer.address().port}/empty.html`;

async function firstPaint(address, game) {
  const context = await browser.newContext();
  // The moment the live window takes input: its first button gets the focus.
  await context.addInitScript(() => document.addEventListener('focusin', (e) => {
    if (e.target.dataset?.tabStop !== undefined)
      window.readyAt ??= performance.now();
  }, true));
  const page = await context.newPage();
  await page.goto(address, { waitUntil: 'commit' });
  const times = await page.evaluate((game) => new Promise((done) => {
    const read = () => {
      const entry = performance.getEntriesByName('first-contentful-paint')[0];
      const ready = !game || document.activeElement?.dataset.tabStop !== undefined;
      if (entry && ready)
        done({ fcp: entry.startTime, ready: game ? window.readyAt : null });
      else
        requestAnimationFrame(read);
    };
    read();
  }), game);
  await context.close();
  return times;
}
const paints = new Map();
const pages = [['empty page', emptyPage, false], ['index.html', `${base}index.html`, false],
  ['wippbalken.html', `${base}wippbalken.html`, true], ['tippjagd.html', `${base}tippjagd.html`, true]];
for (const [name] of pages)
  paints.set(name, []);
// Taken in turns, so a busy moment of the machine falls on all alike. The
// first paints of one machine scatter by a third from load to load, hence
// the many loads.
for (let run = 0; run < 7 * runs; ++run)
  for (const [name, address, game] of pages)
    paints.get(name).push(await firstPaint(address, game));
emptyServer.close();
rmSync(emptySite, { recursive: true });
const fcp = (name) => median(paints.get(name).map((t) => t.fcp));
const empty = fcp('empty page');
row('Browser first contentful paint: an empty page (one line of text, the yardstick)', ms(empty, 0), '-', '-');
row('Browser first contentful paint: the start page', ms(fcp('index.html'), 0), '-', '-');
for (const [file] of pages.slice(2)) {
  const ratio = fcp(file) / empty;
  // How far the ratio of the loads of one turn strays: the noise.
  const turns = paints.get(file).map((t, i) => t.fcp / paints.get('empty page')[i].fcp);
  const spread = `${quantile(turns, 0.25).toFixed(2)}–${quantile(turns, 0.75).toFixed(2)}`;
  row(`Browser first contentful paint: ${file}, its whole window`,
    `${ms(fcp(file), 0)} (${ratio.toFixed(2)} × the empty page; middle half of the turns ${spread} ×)`,
    '≤ 1.3 ×', ratio <= 1.3 ? 'yes' : '**no**');
  const ready = median(paints.get(file).map((t) => t.ready));
  const readyTurns = paints.get(file).map((t, i) => t.ready / paints.get('empty page')[i].fcp);
  row(`Browser ready for input: ${file}, the rules running and the first button focused`,
    `${ms(ready, 0)} (${(ready / empty).toFixed(2)} × the empty page's first paint; middle half of the turns `
      + `${quantile(readyTurns, 0.25).toFixed(2)}–${quantile(readyTurns, 0.75).toFixed(2)} ×)`,
    '≤ 2 ×', ready / empty <= 2 ? 'yes' : '**no**');
}

if (only !== 'paint') {
  // 4. Page weight: every byte a game page loads until it is ready.
  for (const file of ['wippbalken.html', 'tippjagd.html']) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const sizes = new Map();
    page.on('response', async (response) => {
      sizes.set(new URL(response.url()).pathname, (await response.body()).length);
    });
    await page.goto(base + file);
    await page.locator('[data-component=Form1]').waitFor();
    await page.waitForLoadState('networkidle');
    await page.evaluate(() => document.fonts.ready);
    const of = (test) => [...sizes].filter(([p]) => test(p)).reduce((s, [, n]) => s + n, 0);
    const total = of((p) => !p.endsWith('.woff2'));
    const wasm = of((p) => p.endsWith('.wasm'));
    const font = of((p) => p.endsWith('.woff2'));
    const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
    row(`Page weight: ${file}, everything but the font`, kb(total), '< 200 KB', total < 200 * 1024 ? 'yes' : '**no**');
    row(`Page weight: ${file}, the rules' .wasm`, kb(wasm), '< 100 KB', wasm < 100 * 1024 ? 'yes' : '**no**');
    if (font)
      row(`Page weight: ${file}, the font`, kb(font), '-', '-');
    await context.close();
  }
}

await browser.close();
server.close();
