// wippbalken in all three engines: load (the rules fetched once), the
// window's rectangles, the focus walks, input to the painted window, the
// halves and the capture, a game to its loss in German separators, offline
// reload; and in WebKit under the C library's "C" locale.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import {
  inEachEngine, until, texts, rectIn, assertWithinOnePixel, underServiceWorker, centreOf, focusWalks, painted, live,
} from '../../../platform/web/tests/engines.js';
import { tableGeometry } from '../../../platform/web/tests/tables.js';

const ui = tableGeometry('balance/layout/deutschlayout.h', 'Controls');
const MoveMessage = 'Bewege die Maus über das Feld unter dieser Leiste.';

const direction = (page) => page.evaluate(async () => (await import('./wippbalken.js')).game.direction());
// The drift once the input sent so far has reached the page.
const settledDirection = (page) => page.evaluate(async () => {
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  return (await import('./wippbalken.js')).game.direction();
});
const ready = (page) => until(page, () => document.activeElement?.dataset.component === 'Button1'
  && document.activeElement.closest('[data-component=Form1]') !== null);

async function inPanel(page, x, y) {
  const r = await rectIn(page, 'Panel1', 'client');
  const client = await page.evaluate(() => {
    const c = document.querySelector('[data-component=Form1] > .client').getBoundingClientRect();
    return { x: c.x, y: c.y };
  });
  return { x: client.x + r.x + x, y: client.y + r.y + y };
}

async function moveInPanel(page, x, y) {
  const p = await inPanel(page, x, y);
  await page.mouse.move(p.x, p.y);
}

const leftHalf = [60, 70];
const rightHalf = [250, 70];

inEachEngine('wippbalken', ({ page, url, offline, hold, asked }) => {
  // First, while no service worker keeps the site: what the server holds
  // back is held from the page.
  it('takes what is given to the painted window: a click on Neu, the pointer over a half at its moment, Tab; its rules fetched once', async () => {
    const release = hold('wippbalken-rules.wasm');
    await page().goto(url('wippbalken.html'));
    await painted(page());
    const neu = await centreOf(page(), 'Button1');
    await page().mouse.click(neu.x, neu.y);
    await moveInPanel(page(), ...leftHalf);
    const moved = await page().evaluate(() => performance.now());
    await page().keyboard.press('Tab');
    // Longer than the 25 ticks of 10 ms that a drift of -2 takes to lose
    // from the middle: live, the game is lost already.
    await until(page(), (t) => performance.now() > t + 600, moved);
    release();
    await live(page());
    // The page's own fetches: the preload link and emscripten's own fetch
    // once asked for it twice in WebKit.
    assert.equal(asked('wippbalken-rules.wasm'), 1);
    assert.equal(await direction(page()), -2);
    await until(page(), () => document.querySelector('[data-component=Form1] [data-component=Label1]').textContent === 'DEA');
    const seconds = Number((await texts(page(), ['Panel2'])).Panel2.replace(',', '.'));
    assert.ok(seconds > 0.1 && seconds < 0.45, `the clock counted ${seconds} s from the movement`);
    assert.equal(await page().evaluate(() => document.activeElement.dataset.component), 'Button3');
    // Not left where the next test begins: a move to where the pointer is
    // already brings no event in Firefox and WebKit.
    await moveInPanel(page(), ...rightHalf);
  });

  it('loads with every control at the figures of its definition', async () => {
    await page().goto(url('wippbalken.html'));
    await ready(page());
    const client = await page().evaluate(() => {
      const r = document.querySelector('[data-component=Form1] > .client').getBoundingClientRect();
      return { width: r.width, height: r.height };
    });
    assert.deepEqual(client, { width: 356, height: 215 });
    for (const name of ['Button1', 'Button2', 'Button3', 'Button6', 'Panel1', 'Panel2'])
      assertWithinOnePixel(await rectIn(page(), name, 'client'), ui.get(name), name);
    for (const name of ['ProgressBar1', 'Label1', 'Label2'])
      assertWithinOnePixel(await rectIn(page(), name, 'Panel1'), ui.get(name), name);
    assert.deepEqual(await texts(page(), ['Panel2', 'Button1', 'Button3', 'Button6', 'Button2']), {
      Panel2: "Klicke 'Neu' um das Spiel zu starten.", Button1: 'Neu', Button3: 'Pause', Button6: 'Minimieren',
      Button2: 'Beenden',
    });
    assert.equal(await page().title(), 'Wackelbalken');
  });

  it('walks the focus by Tab through the buttons, by the arrows through buttons and panels, round', async () => {
    const stops = ['Button1', 'Button3', 'Button6', 'Button2'];
    const direct = ['Panel2', 'Button1', 'Button3', 'Button6', 'Button2', 'Panel1'];
    const after = (list, name, step) => `Form1.${list[(list.indexOf(name) + step + list.length) % list.length]}`;
    const expected = {};
    for (const name of stops) {
      Object.assign(expected, {
        [`Tab from ${name}`]: after(stops, name, 1), [`Shift+Tab from ${name}`]: after(stops, name, -1),
        [`ArrowRight from ${name}`]: after(direct, name, 1), [`ArrowDown from ${name}`]: after(direct, name, 1),
        [`ArrowLeft from ${name}`]: after(direct, name, -1), [`ArrowUp from ${name}`]: after(direct, name, -1),
      });
    }
    assert.deepEqual(await focusWalks(page(), stops), expected);
    await page().evaluate(() => document.querySelector('[data-component=Form1] [data-component=Button1]').focus());
  });

  it('steers by the halves; the left button captures for the half it went down on', async () => {
    for (const [at, drift] of [[leftHalf, -2], [rightHalf, 2], [[168, 60], -2], [[169, 60], 2]]) {
      await moveInPanel(page(), ...at);
      assert.equal(await settledDirection(page()), drift, `at ${at}`);
    }
    await moveInPanel(page(), ...leftHalf);
    await page().mouse.down();
    // Outside the window, within the page: WebDriver moves no pointer
    // beyond the viewport.
    for (const at of [rightHalf, [300, -60], [360, 300]]) {
      await moveInPanel(page(), ...at);
      assert.equal(await settledDirection(page()), -2, `held, at ${at}`);
    }
    await page().mouse.up();
    await moveInPanel(page(), ...rightHalf);
    assert.equal(await settledDirection(page()), 2);
  });

  it('plays a game to its loss, the time in German separators', async () => {
    assert.equal(await page().evaluate(() => navigator.language), 'de-DE');
    assert.equal(await page().evaluate(async () => (await import('./wippbalken.js')).game.formatSeconds(1_234_567)),
      '1.234,57');
    await page().keyboard.press('Enter');
    assert.equal((await texts(page(), ['Panel2'])).Panel2, MoveMessage);
    await moveInPanel(page(), ...leftHalf);
    await moveInPanel(page(), ...rightHalf);
    await until(page(), () => document.querySelector('[data-component=Label2]').textContent === 'TH');
    const shown = await texts(page(), ['Label1', 'Label2', 'Panel2']);
    assert.equal(shown.Label1, 'DEA');
    assert.match(shown.Panel2, /^\d+,\d\d$/);
    assert.equal(await page().evaluate(() => document.querySelector('[data-component=ProgressBar1]')
      .getAttribute('aria-valuenow')), '100');
    // The tick after the loss switches the ticker off.
    await page().evaluate(async () => { window.lostGameTicker = (await import('./wippbalken.js')).Timer1; });
    await until(page(), () => window.lostGameTicker.enabled === false);
    assert.equal(await page().evaluate(() => document.querySelector('[data-component=ProgressBar1]')
      .getAttribute('aria-valuenow')), '100');
    // The loss is the rules' own: the drift that lost it was +2.
    assert.equal(await direction(page()), 2);
  });

  it('reloads and plays without the network', async () => {
    await underServiceWorker(page());
    await offline();
    await page().reload();
    await ready(page());
    await page().keyboard.press('Enter');
    assert.equal((await texts(page(), ['Panel2'])).Panel2, MoveMessage);
  });
});

// WebKit says "C" for its language under the C library's "C" locale, a tag
// that names no language: the page comes up all the same, with the point
// and the comma.
inEachEngine('wippbalken under the "C" locale', ({ page, url }) => {
  it('comes up and shows times with the point and the comma', async () => {
    await page().goto(url('wippbalken.html'));
    await ready(page());
    assert.equal(await page().evaluate(() => navigator.language), 'C');
    assert.equal(await page().evaluate(async () => (await import('./wippbalken.js')).game.formatSeconds(1_234_567)),
      '1,234.57');
    await page().keyboard.press('Enter');
    assert.equal((await texts(page(), ['Panel2'])).Panel2, MoveMessage);
  });
}, { engines: ['WebKit'], lang: 'C.UTF-8' });
