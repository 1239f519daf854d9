// tippjagd in all three engines: load (the rules fetched once), the windows'
// rectangles, the focus walks, Enter given to the painted window, letters,
// digits by their key's place with Shift, a whole ten-second game, offline
// reload.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import {
  inEachEngine, until, texts, rectIn, assertWithinOnePixel, underServiceWorker, focusWalks, painted, live,
} from '../../../platform/web/tests/engines.js';
import { tableGeometry } from '../../../platform/web/tests/tables.js';

const mainUi = tableGeometry('keys/layout/tastenlayout.h', 'Controls');
const boardUi = tableGeometry('keys/layout/tastenlayout.h', 'HighControls');

const ready = (page) => until(page, () => document.activeElement?.dataset.component === 'Button1');
const shown = async (page) => {
  const t = await texts(page, ['Label1', 'Label2', 'Label3', 'Button1']);
  return { target: t.Label1, time: t.Label2, points: t.Label3, caption: t.Button1 };
};
const pointsBecome = (page, points) =>
  until(page, (p) => document.querySelector('[data-component=Label3]').textContent === p, String(points));

async function choose(page, menu, item) {
  for (const name of [menu, item]) {
    const at = await page.evaluate((name) => {
      const r = document.querySelector(`[data-component=${name}]`).getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }, name);
    await page.mouse.click(at.x, at.y);
  }
}

// The key at the place of the target on show, and a letter that is not it.
async function target(page) {
  const t = (await shown(page)).target;
  assert.match(t, /^[A-Z0-8]$/);
  return t;
}

inEachEngine('tippjagd', ({ page, url, offline, hold, asked }) => {
  // First, while no service worker keeps the site: what the server holds
  // back is held from the page.
  it('starts a game from Enter given to the painted window, counted from the key; its rules fetched once', async () => {
    const release = hold('tippjagd-rules.wasm');
    await page().goto(url('tippjagd.html'));
    await painted(page());
    const before = await page().evaluate(() => performance.now());
    await page().keyboard.press('Enter');
    const after = await page().evaluate(() => performance.now());
    release();
    await live(page());
    // The page's own fetches: the preload link and emscripten's own fetch
    // once asked for it twice in WebKit.
    assert.equal(asked('tippjagd-rules.wasm'), 1);
    assert.deepEqual(await shown(page()), { ...(await shown(page())), caption: 'Stop', points: '0' });
    const origin = await page().evaluate(async () => (await import('./tippjagd.js')).Timer1.origin);
    assert.ok(origin >= before && origin <= after, `the game's second counts from ${origin}, the key came in ${before}..${after}`);
    await page().keyboard.press('Enter');
    assert.equal((await shown(page())).caption, 'Start');
  });

  it('loads with both windows at the figures of their definitions', async () => {
    await page().goto(url('tippjagd.html'));
    await ready(page());
    assert.equal(await page().title(), 'tippjagd');
    const client = await page().evaluate(() => {
      const c = document.querySelector('[data-component=Form1] > .client').getBoundingClientRect();
      const m = document.querySelector('[data-component=MainMenu]').getBoundingClientRect();
      return { width: c.width, height: c.height, belowMenu: c.y - (m.y + m.height) };
    });
    assert.deepEqual(client, { width: 280, height: 50, belowMenu: 0 });
    assertWithinOnePixel(await rectIn(page(), 'Button1', 'client'), mainUi.get('Button1'), 'Button1');
    // The labels size themselves to their texts: in the page's dialog face,
    // to the sizes of the definition.
    for (const name of ['Label4', 'Label5', 'Label6'])
      assertWithinOnePixel(await rectIn(page(), name, 'client'), mainUi.get(name), name);
    assert.deepEqual(await shown(page()), { target: '', time: '', points: '', caption: 'Start' });

    await choose(page(), 'GameMenu', 'HighScoreMenu');
    const board = await page().evaluate(() => {
      const b = document.querySelector('[data-component=HighForm]');
      const area = b.querySelector(':scope > .client').getBoundingClientRect();
      const at = (name) => {
        const r = b.querySelector(`[data-component=${name}]`).getBoundingClientRect();
        return { x: r.x - area.x, y: r.y - area.y, width: r.width, height: r.height };
      };
      const r = b.getBoundingClientRect();
      return { width: r.width, height: r.height, Panel1: at('Panel1'), Label1: at('Label1'), Label5: at('Label5') };
    });
    assert.deepEqual({ width: board.width, height: board.height }, { width: 373, height: 214 });
    assertWithinOnePixel(board.Panel1, boardUi.get('Panel1'), 'Panel1');
    for (const name of ['Label1', 'Label5'])
      assertWithinOnePixel(board[name], boardUi.get(name), name);
    // Each of these headless browsers hands Alt+F4 to the page: it hides
    // the active board, as on the desktop.
    await page().keyboard.down('Alt');
    await page().keyboard.press('F4');
    await page().keyboard.up('Alt');
    await ready(page());
    assert.equal(await page().evaluate(() => document.querySelector('[data-component=HighForm]').hidden), true);
    // And its close button does so too.
    await choose(page(), 'GameMenu', 'HighScoreMenu');
    const close = await page().evaluate(() => {
      const r = document.querySelector('[data-component=HighForm] [data-command=close]').getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await page().mouse.click(close.x, close.y);
    await ready(page());
  });

  it('keeps the focus on its one button: Tab, Shift+Tab and the arrows lead nowhere', async () => {
    const walks = await focusWalks(page(), ['Button1']);
    assert.deepEqual(Object.values(walks), Array(6).fill('Form1.Button1'), JSON.stringify(walks));
    assert.deepEqual(await shown(page()), { target: '', time: '', points: '', caption: 'Start' });
  });

  it('scores letters in either case, and a wrong letter costs a point', async () => {
    await page().keyboard.press('Enter');
    assert.equal((await shown(page())).caption, 'Stop');
    await page().keyboard.press(`Key${await target(page())}`);
    await pointsBecome(page(), 1);
    await page().keyboard.down('Shift');
    await page().keyboard.press(`Key${await target(page())}`);
    await page().keyboard.up('Shift');
    await pointsBecome(page(), 2);
    await page().keyboard.press((await target(page())) === 'X' ? 'KeyY' : 'KeyX');
    await pointsBecome(page(), 1);
    await page().keyboard.press('Enter');
    assert.equal((await shown(page())).caption, 'Start');
  });

  it('scores digits by their key on the main row, with Shift too, never from the keypad, in a whole ten-second game', async () => {
    await choose(page(), 'OptionMenu', 'ZahlMenu');
    await ready(page());
    const started = Date.now();
    await page().keyboard.press('Enter');
    assert.deepEqual(await shown(page()), { ...(await shown(page())), time: '10', points: '0', caption: 'Stop' });
    let points = 0;
    for (const shift of [false, true, true]) {
      const digit = await target(page());
      assert.match(digit, /^[0-8]$/);
      if (shift)
        await page().keyboard.down('Shift');
      await page().keyboard.press(`Digit${digit}`);
      if (shift)
        await page().keyboard.up('Shift');
      await pointsBecome(page(), ++points);
    }
    // The keypad's digit is another key: it never scores. (Firefox sends it
    // with Num Lock on, key "5"; Chromium with Num Lock off, key "Clear".)
    const digit = await target(page());
    await page().keyboard.press(`Numpad${digit}`);
    await page().evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    assert.deepEqual(await shown(page()), { ...(await shown(page())), target: digit, points: String(points) });
    // The game ends on its own at the tenth tick of a second.
    await until(page(), () => document.querySelector('[data-component=Button1]').textContent === 'Start');
    const lasted = Date.now() - started;
    assert.ok(lasted >= 9_900, `the game lasted ${lasted} ms`);
    assert.deepEqual(await shown(page()), { target: '', time: '0', points: String(points), caption: 'Start' });
  });

  it('reloads and plays without the network', async () => {
    await underServiceWorker(page());
    await offline();
    await page().reload();
    await ready(page());
    await page().keyboard.press('Enter');
    assert.deepEqual(await shown(page()), { ...(await shown(page())), time: '10', points: '0', caption: 'Stop' });
    await page().keyboard.press('Enter');
  });
});
