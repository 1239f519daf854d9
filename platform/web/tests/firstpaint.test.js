// Each game page paints its windows before its rules have arrived: the
// build put them into the page, and the live windows take their place,
// pixel for pixel, as soon as the rules are ready.
import { createServer } from 'node:http';
import { test, expect, uiGeometry, rectIn, expectWithinOnePixel } from './fixtures.js';

const games = [
  { page: 'wippbalken.html', rules: 'wippbalken-rules.wasm', title: 'Wackelbalken', first: 'Neu',
    ui: 'balance/qt/Deutsch.ui', fixed: ['Button1', 'Button2', 'Button3', 'Button6', 'Panel1', 'Panel2'] },
  { page: 'tippjagd.html', rules: 'tippjagd-rules.wasm', title: 'tippjagd', first: 'Start',
    ui: 'keys/qt/TastenForm.ui', fixed: ['Button1'] },
];

const form = (page) => page.locator('[data-component=Form1]');
const client = (page) => form(page).locator(':scope > .client');

// Every visible component's place on the page, by name.
const places = (page) => page.evaluate(() => Object.fromEntries(
  [...document.querySelectorAll('[data-component]')]
    .filter((e) => e.checkVisibility())
    .map((e) => {
      const r = e.getBoundingClientRect();
      return [e.dataset.component, [r.x, r.y, r.width, r.height]];
    })));

// Holds the rules' module back until the returned function lets it go.
async function holdRules(page, file) {
  let release;
  const released = new Promise((done) => { release = done; });
  let requests = 0;
  await page.route(`**/${file}`, async (route) => {
    ++requests;
    await released;
    await route.continue();
  });
  return { release, requests: () => requests };
}

// Serves the site with the game page sent in two pieces, the second one
// held back until the returned function lets it go. The first piece ends
// amid the main window, after its caption.
async function pageInPieces(file) {
  const site = process.env.SITE_URL;
  const text = await (await fetch(new URL(file, site))).text();
  const cut = text.indexOf('</span>', text.indexOf('class="caption"'));
  expect(cut, 'the page has a caption to cut after').toBeGreaterThan(0);
  let release;
  const released = new Promise((done) => { release = done; });
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, site).pathname;
    if (path === `/${file}`) {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
      response.write(text.slice(0, cut));
      await released;
      response.end(text.slice(cut));
      return;
    }
    const answer = await fetch(new URL(path, site));
    response.writeHead(answer.status, { 'Content-Type': answer.headers.get('Content-Type') ?? 'application/octet-stream' });
    response.end(Buffer.from(await answer.arrayBuffer()));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { address: `http://127.0.0.1:${server.address().port}/${file}`, release,
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }) };
}

for (const game of games) {
  test.describe(game.page, () => {
    test('draws nothing until its windows have been read whole', async ({ page }) => {
      const site = await pageInPieces(game.page);
      try {
        await page.goto(site.address, { waitUntil: 'commit' });
        // Half a window and the desktop behind it are in the page; a browser
        // that drew now would report a paint at once. None may come.
        const seen = await page.evaluate(() => new Promise((done) => {
          new PerformanceObserver((list) => done(list.getEntries()[0].name)).observe({ type: 'paint', buffered: true });
          setTimeout(() => done('nothing'), 750);
        }));
        expect(seen).toBe('nothing');
        site.release();
        await expect(form(page).getByRole('button', { name: game.first, exact: true })).toBeFocused();
        // The first frame drawn had the window in it already: the first paint
        // is the first contentful one.
        const [painted, whole] = await page.evaluate(() => [
          performance.getEntriesByName('first-paint')[0]?.startTime,
          performance.getEntriesByName('first-contentful-paint')[0]?.startTime]);
        expect(painted).toBe(whole);
      } finally {
        site.release();
        await site.close();
      }
    });

    test('paints its window before the rules arrive, and the live one takes its place unchanged', async ({ page }) => {
      const rules = await holdRules(page, game.rules);
      await page.goto(game.page);
      await expect(page.locator('[data-prerendered]')).toHaveCount(2);
      await expect(form(page)).toBeVisible();
      // Painted already, with the rules still on their way.
      await expect.poll(() => page.evaluate(() => performance.getEntriesByName('first-contentful-paint').length)).toBe(1);
      await expect(page).toHaveTitle(game.title);
      const ui = uiGeometry(game.ui);
      for (const name of game.fixed)
        expectWithinOnePixel(await rectIn(client(page).locator(`[data-component=${name}]`), client(page)),
          ui.get(name), name);
      await page.evaluate(() => Promise.all([...document.images].map((i) => i.decode())));
      const before = { places: await places(page), picture: await page.screenshot() };

      // Nothing takes input yet: a click on the first button starts nothing.
      await form(page).getByRole('button', { name: game.first, exact: true }).click({ force: true });
      expect(await page.evaluate(() => document.activeElement === document.body)).toBe(true);

      rules.release();
      await expect(form(page).getByRole('button', { name: game.first, exact: true })).toBeFocused();
      await expect(page.locator('[data-prerendered]')).toHaveCount(0);
      await page.evaluate(() => Promise.all([...document.images].map((i) => i.decode())));
      expect(await places(page)).toEqual(before.places);
      expect(Buffer.compare(await page.screenshot(), before.picture), 'the page looks the same').toBe(0);
      // The preloaded module is the one compiled: fetched once.
      expect(rules.requests()).toBe(1);
    });

    test('fetches no script and not the rules until its window has been painted', async ({ page }) => {
      await page.goto(game.page);
      await expect(form(page).getByRole('button', { name: game.first, exact: true })).toBeFocused();
      const { painted, fetched } = await page.evaluate(() => ({
        painted: performance.getEntriesByName('first-contentful-paint')[0].startTime,
        fetched: performance.getEntriesByType('resource')
          .filter((r) => /\.(js|wasm|woff2)$/.test(new URL(r.name).pathname))
          .map((r) => ({ name: new URL(r.name).pathname, start: r.startTime })),
      }));
      expect(fetched.map((r) => r.name)).toEqual(expect.arrayContaining([`/${game.rules}`, `/${game.page.replace('.html', '.js')}`]));
      expect(fetched.filter((r) => r.start < painted), `painted at ${painted} ms`).toEqual([]);
    });
  });
}
