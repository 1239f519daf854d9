// Each game page paints its windows before its rules have arrived: the
// build put them into the page, and the live windows take their place,
// pixel for pixel, as soon as the rules are ready.
import { createServer } from 'node:http';
import { test, expect, tableGeometry, rectIn, expectWithinOnePixel } from './fixtures.js';

const games = [
  { page: 'wippbalken.html', rules: 'wippbalken-rules.wasm', title: 'Wackelbalken', first: 'Neu',
    layout: 'balance/layout/deutschlayout.h', fixed: ['Button1', 'Button2', 'Button3', 'Button6', 'Panel1', 'Panel2'] },
  { page: 'tippjagd.html', rules: 'tippjagd-rules.wasm', title: 'tippjagd', first: 'Start',
    layout: 'keys/layout/tastenlayout.h', fixed: ['Button1'] },
];

const form = (page) => page.locator('[data-component=Form1]');
const client = (page) => form(page).locator(':scope > .client');

// The painted windows on show, as after the first paint.
const painted = (page) => page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length
  && document.querySelector('[data-prerendered]') !== null);

// The page's clock, read twice around what the test sends: its moment lies
// between the two.
const pageNow = (page) => page.evaluate(() => performance.now());

// The page's game module, once it is there.
const live = (page, script) => page.evaluate(async (script) => {
  const m = await import(`./${script}`);
  return { origin: m.Timer1.origin, enabled: m.Timer1.enabled };
}, script);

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
      const ui = tableGeometry(game.layout, 'Controls');
      for (const name of game.fixed)
        expectWithinOnePixel(await rectIn(client(page).locator(`[data-component=${name}]`), client(page)),
          ui.get(name), name);
      await page.evaluate(() => Promise.all([...document.images].map((i) => i.decode())));
      const before = { places: await places(page), picture: await page.screenshot() };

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
      // The moment the browser's main thread had painted the first frame;
      // it is on screen a little later (startTime).
      const { painted, fetched } = await page.evaluate(() => ({
        painted: performance.getEntriesByName('first-contentful-paint')[0].paintTime,
        fetched: performance.getEntriesByType('resource')
          .filter((r) => /\.(js|wasm|woff2)$/.test(new URL(r.name).pathname))
          .map((r) => ({ name: new URL(r.name).pathname, start: r.startTime })),
      }));
      expect(fetched.map((r) => r.name)).toEqual(expect.arrayContaining([`/${game.rules}`, `/${game.page.replace('.html', '.js')}`]));
      expect(fetched.filter((r) => r.start < painted), `painted at ${painted} ms`).toEqual([]);
    });
  });
}

// What is given to the painted windows counts from the first paint on, in
// order and at its own moment, as if the live windows had been there.
test.describe('input to the painted windows', () => {
  const button = (page, caption) => form(page).getByRole('button', { name: caption, exact: true });
  const text = (page, name) => client(page).locator(`[data-component=${name}]`).textContent();

  // One load a test: a page once loaded takes its rules from the service
  // worker, which nothing holds back.
  for (const presses of [1, 2]) {
    test(`Enter on the focused Start, ${presses} times: a game started${presses === 2 ? ' and stopped' : ''} then`, async ({ page }) => {
      const rules = await holdRules(page, 'tippjagd-rules.wasm');
      await page.goto('tippjagd.html', { waitUntil: 'commit' });
      await painted(page);
      await page.evaluate(() => Promise.all([...document.images].map((i) => i.decode())));
      const picture = await page.screenshot();
      const before = await pageNow(page);
      for (let n = 0; n < presses; ++n)
        await page.keyboard.press('Enter');
      const after = await pageNow(page);
      // The painted window shows nothing of it, as the live one would not
      // before its rules have judged it.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      expect(Buffer.compare(await page.screenshot(), picture), 'the painted window is unchanged').toBe(0);
      rules.release();
      await expect(page.locator('[data-prerendered]')).toHaveCount(0);
      await expect(button(page, presses === 1 ? 'Stop' : 'Start')).toBeFocused();
      const timer = await live(page, 'tippjagd.js');
      expect(await text(page, 'Label2')).toBe('10');
      expect(await text(page, 'Label3')).toBe('0');
      expect(timer.enabled).toBe(presses === 1);
      if (presses === 1) {
        // The game's second counts from the key, not from the live window.
        expect(timer.origin).toBeGreaterThanOrEqual(before);
        expect(timer.origin).toBeLessThanOrEqual(after);
      }
    });
  }

  test('a click on Neu and the pointer over a half set the drift and start the clock at their moments', async ({ page }) => {
    const rules = await holdRules(page, 'wippbalken-rules.wasm');
    await page.goto('wippbalken.html', { waitUntil: 'commit' });
    await painted(page);
    const neu = await form(page).locator('[data-component=Button1]').boundingBox();
    const field = await client(page).locator('[data-component=Panel1]').boundingBox();
    const before = await pageNow(page);
    await page.mouse.click(neu.x + neu.width / 2, neu.y + neu.height / 2);
    await page.mouse.move(field.x + 60, field.y + 70);
    const moved = await pageNow(page);
    // From the middle, a drift of -2 loses in 25 ticks of 10 ms: let the
    // rules wait longer than that, then see the game lost already, its
    // last time counted from the movement.
    await page.waitForFunction((t) => performance.now() > t + 600, moved);
    rules.release();
    await expect(page.locator('[data-prerendered]')).toHaveCount(0);
    const timer = await live(page, 'wippbalken.js');
    expect(timer.origin).toBeGreaterThanOrEqual(before);
    expect(timer.origin).toBeLessThanOrEqual(moved);
    expect(await page.evaluate(async () => (await import('./wippbalken.js')).game.direction())).toBe(-2);
    await expect(client(page).locator('[data-component=Label1]')).toHaveText('DEA');
    const seconds = Number((await text(page, 'Panel2')).replace(',', '.'));
    expect(seconds).toBeGreaterThan(0.1);
    expect(seconds).toBeLessThan(0.45);
  });

  test('Tab moves the focus before Enter presses what it moved to', async ({ page }) => {
    const rules = await holdRules(page, 'wippbalken-rules.wasm');
    await page.goto('wippbalken.html', { waitUntil: 'commit' });
    await painted(page);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    rules.release();
    await expect(button(page, 'Start')).toBeFocused();
    expect(await text(page, 'Panel2')).toBe("Klicke 'Start', um das Spiel fortzusetzen.");
  });
});
