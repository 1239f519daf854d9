import {
  test, expect, tableGeometry, rectIn, expectWithinOnePixel, textSize, stopTime, keepScreenshot, expectAccessible,
} from '../../../platform/web/tests/fixtures.js';

const mainUi = tableGeometry('keys/layout/tastenlayout.h', 'Controls');
const boardUi = tableGeometry('keys/layout/tastenlayout.h', 'HighControls');

const form = (page) => page.locator('[data-component=Form1]');
const client = (page) => form(page).locator(':scope > .client');
const control = (page, name) => client(page).locator(`[data-component=${name}]`);
const start = (page) => control(page, 'Button1');
const board = (page) => page.locator('[data-component=HighForm]');
const menuItem = (page, name) => page.locator(`[data-component=${name}]`);

async function shown(page) {
  const [target, time, points, caption] = await Promise.all(
    ['Label1', 'Label2', 'Label3', 'Button1'].map((n) => control(page, n).textContent()));
  return { target, time, points, caption };
}

async function ticks(page) {
  return page.evaluate(() => ({
    Z: document.querySelector('[data-component=ZahlMenu]').getAttribute('aria-checked'),
    C: document.querySelector('[data-component=CharsMenu]').getAttribute('aria-checked'),
    P: document.querySelector('[data-component=PunktMinusMenu]').getAttribute('aria-checked'),
  }));
}

async function choose(page, menu, item) {
  await page.getByRole('menuitem', { name: menu, exact: true }).click();
  await page.locator(`[data-component=${item}]`).click();
}

// The key of the target on show.
async function targetKey(page) {
  const target = await control(page, 'Label1').textContent();
  expect(target).toMatch(/^[A-Z0-8]$/);
  return /[0-9]/.test(target) ? `Digit${target}` : target.toLowerCase();
}

async function hit(page) {
  const points = Number(await control(page, 'Label3').textContent());
  await page.keyboard.press(await targetKey(page));
  await expect(control(page, 'Label3')).toHaveText(String(points + 1));
}

// A key that is not the target on show.
async function wrongLetter(page) {
  const target = await control(page, 'Label1').textContent();
  return target === 'X' ? 'y' : 'x';
}

// Time in the page stands still and moves only as a test says, so a busy
// machine cannot end a game while a test still plays it.
test.beforeEach(async ({ page }) => {
  await page.clock.install();
  await page.goto('tippjagd.html');
  await expect(start(page)).toBeFocused();
  await stopTime(page);
});

test.describe('main window', () => {
  test('lays out its client area below the menu bar at the figures of its definition', async ({ page }) => {
    const menuBar = form(page).locator('[data-component=MainMenu]');
    const area = await client(page).boundingBox();
    const bar = await menuBar.boundingBox();
    expect(area).toMatchObject({ width: 280, height: 50 });
    expect(area.y).toBe(bar.y + bar.height);

    // Fixed controls at their rectangle; labels sized to their text with
    // their left edge fixed.
    expectWithinOnePixel(await rectIn(start(page), client(page)), mainUi.get('Button1'), 'Button1');
    for (const name of ['Label1', 'Label2', 'Label3', 'Label4', 'Label5', 'Label6']) {
      const { x, y } = mainUi.get(name);
      const rect = await rectIn(control(page, name), client(page));
      expectWithinOnePixel(rect, { x, y }, name);
      if (await control(page, name).textContent())
        expectWithinOnePixel(rect, await textSize(control(page, name)), name);
      await expect(control(page, name)).toHaveCSS('font-size', '11px');
    }
  });

  test('starts with its texts, ticks and focus, and no way to resize it', async ({ page }) => {
    expect(await shown(page)).toEqual({ target: '', time: '', points: '', caption: 'Start' });
    for (const [name, text] of [['Label4', 'Taste:'], ['Label5', 'Zeit'], ['Label6', 'Punkte:']])
      await expect(control(page, name)).toHaveText(text);
    expect(await ticks(page)).toEqual({ Z: 'false', C: 'true', P: 'true' });
    await expect(form(page).locator('.titlebar .caption')).toHaveText('Fingerjagd');
    await expect(form(page).locator('.titlebar img')).toHaveAttribute('src', 'tippjagd-32.png');
    await expect(form(page).locator('.titlebar button')).toHaveCount(1);
    await expect(form(page).locator('.titlebar button')).toHaveAttribute('data-command', 'close');
    await expect(board(page)).toBeHidden();

    // Centred in the page's desktop.
    const desk = await page.locator('.desktop').boundingBox();
    const win = await form(page).boundingBox();
    expect(Math.abs(win.x + win.width / 2 - (desk.x + desk.width / 2))).toBeLessThanOrEqual(1);
    expect(Math.abs(win.y + win.height / 2 - (desk.y + desk.height / 2))).toBeLessThanOrEqual(1);
  });

  test('shows the title made from the program file name in the task bar', async ({ page }) => {
    await expect(page.locator('[data-component=TaskButton]')).toHaveText('tippjagd');
    await expect(page).toHaveTitle('tippjagd');
  });

  test('tells screen readers what each control is', async ({ page }) => {
    await expect(page.getByRole('button', { name: 'Start' })).toBeVisible();
    await expect(page.getByRole('menubar')).toHaveAttribute('data-component', 'MainMenu');
    for (const [name, description] of [['Label1', 'Taste'], ['Label2', 'Zeit'], ['Label3', 'Punkte']])
      await expect(control(page, name)).toHaveAccessibleDescription(description);
    await page.keyboard.press('Enter');
    await expect(page.getByRole('status').filter({ has: page.locator('xpath=self::*[@data-component="Label1"]') }))
      .toHaveText(/^[A-Z]$/);
    await page.getByRole('menuitem', { name: 'Optionen' }).click();
    await expect(page.getByRole('menuitemradio', { name: 'Ziffern' })).not.toBeChecked();
    await expect(page.getByRole('menuitemradio', { name: 'Buchstaben' })).toBeChecked();
    await expect(page.getByRole('menuitemcheckbox', { name: 'Punkte abziehen' })).toBeChecked();
  });

  test('a menu item\'s name is its caption, ticked or not; the tick is only drawn', async ({ page }) => {
    const mark = (name) => menuItem(page, name).locator('.tick')
      .evaluate((e) => getComputedStyle(e, '::before').content);
    const rows = [
      // After choosing, the items' ticks as drawn.
      [null, { ZahlMenu: 'none', CharsMenu: '"\u25CF"', PunktMinusMenu: '"\u2713"' }],
      ['ZahlMenu', { ZahlMenu: '"\u25CF"', CharsMenu: 'none', PunktMinusMenu: '"\u2713"' }],
      ['PunktMinusMenu', { ZahlMenu: '"\u25CF"', CharsMenu: 'none', PunktMinusMenu: 'none' }],
    ];
    const names = { ZahlMenu: 'Ziffern', CharsMenu: 'Buchstaben', PunktMinusMenu: 'Punkte abziehen' };
    for (const [chosen, drawn] of rows) {
      if (chosen)
        await choose(page, 'Optionen', chosen);
      await page.getByRole('menuitem', { name: 'Optionen' }).click();
      for (const [item, content] of Object.entries(drawn)) {
        await expect(menuItem(page, item), `${item} after ${chosen}`).toHaveAccessibleName(names[item]);
        expect(await mark(item), `${item} after ${chosen}`).toBe(content);
      }
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
    }
  });
});

test('axe-core finds nothing to fault, at start, in a game, in the menu, with the board and the error box', async ({ page }) => {
  // axe-core waits on the page's timers.
  await page.clock.resume();
  await expectAccessible(page, 'at start');
  await page.keyboard.press('Enter');
  await expectAccessible(page, 'in a game');
  await page.getByRole('menuitem', { name: 'Optionen' }).click();
  await expectAccessible(page, 'menu open');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await choose(page, 'Spiel', 'HighScoreMenu');
  await expectAccessible(page, 'board open');
  await start(page).focus();
  // The game may have run out meanwhile, as axe-core takes its time on a
  // busy machine; otherwise Enter stops it.
  if (await start(page).textContent() === 'Stop')
    await page.keyboard.press('Enter');
  await expect(start(page)).toHaveText('Start');
  await page.evaluate(async () => {
    (await import('./ticker.js')).system.timersLeft = 0;
  });
  await page.keyboard.press('Enter');
  await expect(page.getByRole('alertdialog')).toBeVisible();
  await expectAccessible(page, 'error box');
});

test.describe('menu', () => {
  test('ticks change only as the handlers say: one of the radio pair, the flip of the deduction', async ({ page }) => {
    const steps = [
      ['ZahlMenu', { Z: 'true', C: 'false', P: 'true' }],
      ['ZahlMenu', { Z: 'true', C: 'false', P: 'true' }],
      ['PunktMinusMenu', { Z: 'true', C: 'false', P: 'false' }],
      ['CharsMenu', { Z: 'false', C: 'true', P: 'false' }],
      ['CharsMenu', { Z: 'false', C: 'true', P: 'false' }],
      ['PunktMinusMenu', { Z: 'false', C: 'true', P: 'true' }],
    ];
    for (const [item, expected] of steps) {
      await choose(page, 'Optionen', item);
      expect(await ticks(page), `after ${item}`).toEqual(expected);
    }
    // Info does nothing, and the menu gives the focus back.
    const before = await shown(page);
    await choose(page, 'Hilfe', 'InfoMenu');
    expect(await shown(page)).toEqual(before);
    expect(await ticks(page)).toEqual(steps.at(-1)[1]);
    await expect(start(page)).toBeFocused();
  });

  test('Starten starts and stops as the button does', async ({ page }) => {
    await choose(page, 'Spiel', 'StartMenu');
    expect(await shown(page)).toMatchObject({ time: '10', points: '0', caption: 'Stop' });
    await expect(start(page)).toBeFocused();
    await choose(page, 'Spiel', 'StartMenu');
    expect(await shown(page)).toMatchObject({ target: '', time: '10', points: '0', caption: 'Start' });
  });

  for (const [how, open] of [
    ['F10', async (page) => page.keyboard.press('F10')],
    ['Alt alone', async (page) => page.keyboard.press('Alt')],
  ]) {
    test(`${how} lights "Spiel" for the keyboard; Down opens it, Esc steps back out`, async ({ page }) => {
      await open(page);
      const spiel = page.getByRole('menuitem', { name: 'Spiel' });
      await expect(spiel).toBeFocused();
      await expect(spiel).toHaveClass(/lit/);
      await expect(page.getByRole('menu', { name: 'Spiel' })).toBeHidden();
      await page.keyboard.press('ArrowDown');
      await expect(page.getByRole('menu', { name: 'Spiel' })).toBeVisible();
      await expect(menuItem(page, 'StartMenu')).toBeFocused();
      await page.keyboard.press('ArrowRight');
      await expect(menuItem(page, 'ZahlMenu')).toBeFocused();
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      // Chosen "Buchstaben", which was ticked: nothing changes; the focus is back.
      expect(await ticks(page)).toEqual({ Z: 'false', C: 'true', P: 'true' });
      await expect(start(page)).toBeFocused();

      await open(page);
      await page.keyboard.press('Enter');
      await page.keyboard.press('Escape');
      await expect(spiel).toBeFocused();
      await page.keyboard.press('Escape');
      await expect(start(page)).toBeFocused();
      // No key of that walk reached the rules.
      expect(await shown(page)).toMatchObject({ points: '' });
    });
  }

  test('a menu tells it is open while it is, whichever way it closes', async ({ page }) => {
    const spiel = page.getByRole('menuitem', { name: 'Spiel' });
    const optionen = page.getByRole('menuitem', { name: 'Optionen' });
    const closings = [
      ['an item chosen by the mouse', async () => menuItem(page, 'InfoMenu').click(), page.getByRole('menuitem', { name: 'Hilfe' })],
      ['Escape', async () => page.keyboard.press('Escape'), spiel],
      ['F10', async () => page.keyboard.press('F10'), spiel],
      ['a click on its title', async () => spiel.click(), spiel],
      ['a click outside', async () => page.mouse.click(5, 5), spiel],
      ['Enter on an item', async () => page.keyboard.press('Enter'), optionen],
      ['Right to the next menu', async () => page.keyboard.press('ArrowRight'), spiel],
    ];
    for (const [how, close, title] of closings) {
      await title.click();
      await expect(title, how).toHaveAttribute('aria-expanded', 'true');
      await close();
      await expect(title, how).toHaveAttribute('aria-expanded', 'false');
    }
    // The next menu is open instead, until Escape closes it.
    await expect(optionen).toHaveAttribute('aria-expanded', 'true');
    await page.keyboard.press('Escape');
    await expect(optionen).toHaveAttribute('aria-expanded', 'false');
    await expect(page.locator('[aria-expanded=true]')).toHaveCount(0);
  });

  test('Space chooses the lit item as Enter does; its release clicks no button', async ({ page }) => {
    await page.keyboard.press('F10');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    await expect(menuItem(page, 'ZahlMenu')).toBeFocused();
    await page.keyboard.press(' ');
    expect(await ticks(page)).toEqual({ Z: 'true', C: 'false', P: 'true' });
    await expect(start(page)).toBeFocused();
    await page.keyboard.press('F10');
    await page.keyboard.press(' ');
    await page.keyboard.press(' ');
    expect(await shown(page)).toMatchObject({ caption: 'Stop', time: '10' });
    await expect(start(page)).toBeFocused();
    await expect(page.locator('[aria-expanded=true]')).toHaveCount(0);
  });

  test('a menu opened by keyboard starts at its first item under a resting pointer, until the pointer moves', async ({ page }) => {
    // The page's frames come as they do for a player.
    await page.clock.resume();
    // The mouse chooses "Buchstaben" and stays where it was.
    await page.getByRole('menuitem', { name: 'Optionen' }).click();
    const at = await menuItem(page, 'CharsMenu').boundingBox();
    await page.mouse.click(at.x + 20, at.y + at.height / 2);
    await expect(page.getByRole('menu', { name: 'Optionen' })).toBeHidden();
    // The menu drops down under the pointer: the keyboard's first item stays lit.
    await page.keyboard.press('F10');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await expect(menuItem(page, 'ZahlMenu')).toBeFocused();
    await expect(menuItem(page, 'ZahlMenu')).toHaveClass(/lit/);
    await expect(menuItem(page, 'CharsMenu')).not.toHaveClass(/lit/);
    // A real movement takes over.
    await page.mouse.move(at.x + 22, at.y + at.height / 2);
    await expect(menuItem(page, 'CharsMenu')).toHaveClass(/lit/);
    await expect(menuItem(page, 'CharsMenu')).toBeFocused();
    await expect(menuItem(page, 'ZahlMenu')).not.toHaveClass(/lit/);
    // Back to the keyboard's choice: Up, and Enter chooses "Ziffern".
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    expect(await ticks(page)).toEqual({ Z: 'true', C: 'false', P: 'true' });
    // Opened by keyboard once more with the pointer at rest: Enter at once
    // chooses the first item.
    await page.keyboard.press('F10');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await page.keyboard.press('Enter');
    expect(await ticks(page)).toEqual({ Z: 'true', C: 'false', P: 'true' });
  });

  for (const [how, end] of [
    ['"Beenden" chosen by its letter', async (page) => {
      await page.keyboard.press('F10');
      await page.keyboard.press('Enter');
      await page.keyboard.press('e');
    }],
    ['the close button', async (page) => form(page).locator('[data-command=close]').click()],
  ]) {
    test(`${how} ends the program and offers to start it again`, async ({ page }) => {
      await page.keyboard.press('Enter');
      await end(page);
      await expect(form(page)).toHaveCount(0);
      await expect(page.locator('[data-component=Ended]')).toContainText('Fingerjagd wurde beendet.');
      await page.getByRole('button', { name: 'Neu starten' }).click();
      await expect(start(page)).toBeFocused();
      expect(await shown(page)).toEqual({ target: '', time: '', points: '', caption: 'Start' });
    });
  }
});

test.describe('keys', () => {
  test('Tab, Shift+Tab and the arrows keep the focus on the button and reach no rule', async ({ page }) => {
    for (const key of ['Tab', 'Shift+Tab', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Control+ArrowDown']) {
      await page.keyboard.press(key);
      await expect(start(page), key).toBeFocused();
    }
    // Any judged key before the first game turns the empty points into "0".
    expect(await shown(page)).toMatchObject({ points: '' });
    await page.keyboard.press('x');
    expect(await shown(page)).toMatchObject({ points: '0', caption: 'Start' });
  });

  test('Enter clicks at once with every repeat and is never judged', async ({ page }) => {
    await page.keyboard.down('Enter');
    await expect(start(page)).toHaveText('Stop');
    await hit(page);
    // Held: every repeat clicks; the stroke costs no point while it stops.
    await page.keyboard.down('Enter');
    expect(await shown(page)).toMatchObject({ caption: 'Start', points: '1' });
    await page.keyboard.down('Enter');
    expect(await shown(page)).toMatchObject({ caption: 'Stop', points: '0' });
    await page.keyboard.up('Enter');
    await expect(start(page)).toHaveText('Stop');
  });

  test('Space is judged with every repeat and clicks once, on its release', async ({ page }) => {
    // With no game running its release starts one.
    await page.keyboard.press(' ');
    await expect(start(page)).toHaveText('Stop');
    for (let i = 0; i < 3; ++i)
      await hit(page);
    // Held: each repeat is a wrong character and costs a point, down to 0.
    for (const left of ['2', '1', '0', '0']) {
      await page.keyboard.down(' ');
      expect(await shown(page)).toMatchObject({ points: left, caption: 'Stop' });
    }
    await page.keyboard.up(' ');
    expect(await shown(page)).toMatchObject({ points: '0', caption: 'Start', target: '' });
  });

  test('letters hit in either case; wrong keys cost a point only with the deduction ticked', async ({ page }) => {
    await page.keyboard.press('Enter');
    const target = await control(page, 'Label1').textContent();
    await page.keyboard.press(`Shift+Key${target}`);
    await expect(control(page, 'Label3')).toHaveText('1');
    await hit(page);
    await page.keyboard.press(await wrongLetter(page));
    await expect(control(page, 'Label3')).toHaveText('1');
    for (const key of [await wrongLetter(page), await wrongLetter(page)])
      await page.keyboard.press(key);
    // Never below 0.
    await expect(control(page, 'Label3')).toHaveText('0');

    await choose(page, 'Optionen', 'PunktMinusMenu');
    await hit(page);
    await page.keyboard.press(await wrongLetter(page));
    await page.keyboard.press('3');
    await expect(control(page, 'Label3')).toHaveText('1');
  });

  test('a character outside the Basic Multilingual Plane is one wrong key, not two', async ({ page }) => {
    const cdp = await page.context().newCDPSession(page);
    // One stroke of a layout's key that types the character: a key going
    // down whose key is that one character, two UTF-16 units long.
    const stroke = async (character) => {
      const common = { key: character, code: '', windowsVirtualKeyCode: 0, nativeVirtualKeyCode: 0 };
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: character, unmodifiedText: character, ...common });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
    };
    for (const character of ['\u{1F600}', '\u{1D11E}']) {
      // A fresh game at four points.
      if (await start(page).textContent() === 'Stop')
        await page.keyboard.press('Enter');
      await page.keyboard.press('Enter');
      for (let i = 0; i < 4; ++i)
        await hit(page);
      const target = await control(page, 'Label1').textContent();
      await stroke(character);
      await expect(control(page, 'Label3'), character).toHaveText('3');
      expect(await shown(page), character).toMatchObject({ target, caption: 'Stop' });
      // Nothing of it is left over for the next stroke.
      await hit(page);
      await expect(control(page, 'Label3'), character).toHaveText('4');
    }
  });

  test('digits score by their key of the main row, with Shift too, never from the keypad', async ({ page }) => {
    await choose(page, 'Optionen', 'ZahlMenu');
    await page.keyboard.press('Enter');
    const rows = [
      // How the digit on show is typed, and whether it scores.
      [(d) => `Digit${d}`, true],
      [(d) => `Shift+Digit${d}`, true],
      [(d) => `Control+Digit${d}`, true],
      // The keypad with Num Lock off (Playwright's own) and on.
      [(d) => `Numpad${d}`, false],
      [(d) => ({ key: d, code: `Numpad${d}`, vk: 96 + Number(d) }), false],
      [(d) => ({ key: d, code: `Numpad${d}`, vk: 96 + Number(d), shift: true }), false],
    ];
    const cdp = await page.context().newCDPSession(page);
    // A key with Num Lock on, as the browser's input gets it from the system.
    const numLockOn = async ({ key, code, vk, shift }) => {
      const common = { key, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk, location: 3, modifiers: shift ? 8 : 0 };
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: key, unmodifiedText: key, ...common });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
    };
    let points = 0;
    for (const [stroke, scores] of rows) {
      const digit = await control(page, 'Label1').textContent();
      expect(digit).toMatch(/^[0-8]$/);
      const s = stroke(digit);
      if (typeof s === 'string')
        await page.keyboard.press(s);
      else
        await numLockOn(s);
      if (scores)
        ++points;
      // The character of a scored digit is never judged, so it costs
      // nothing though the deduction is ticked.
      await expect(control(page, 'Label3'), JSON.stringify(s)).toHaveText(String(points));
      if (!scores)
        await expect(control(page, 'Label1')).toHaveText(digit);
    }
  });
});

test.describe('time', () => {
  test('a game lasts ten ticks of a second and keeps its points on show', async ({ page }) => {
    await page.keyboard.press('Enter');
    await hit(page);
    await page.clock.runFor(999);
    await expect(control(page, 'Label2')).toHaveText('10');
    await page.clock.runFor(1);
    await expect(control(page, 'Label2')).toHaveText('9');
    await hit(page);
    await page.clock.runFor(8000);
    expect(await shown(page)).toMatchObject({ time: '1', points: '2', caption: 'Stop' });
    await page.clock.runFor(1000);
    expect(await shown(page)).toEqual({ target: '', time: '0', points: '2', caption: 'Start' });
    // Keys after the end are not judged as hits or misses.
    await page.keyboard.press('x');
    await page.clock.runFor(5000);
    expect(await shown(page)).toEqual({ target: '', time: '0', points: '2', caption: 'Start' });
  });

  test('ticks that a hidden tab held back come in order when it returns', async ({ page }) => {
    await page.keyboard.press('Enter');
    // The browser wakes the page only once in that time.
    await page.clock.fastForward(3500);
    await expect(control(page, 'Label2')).toHaveText('7');
    // Held back past the end: the game ends at the tenth tick, not later.
    await page.clock.fastForward(60_000);
    expect(await shown(page)).toMatchObject({ time: '0', caption: 'Start' });
  });

  // The real clock: what counts is the moment the browser took the key in.
  test('a key taken in before the last tick is judged before it, though the page was busy across the tick', async ({ browser }) => {
    const context = await browser.newContext({ baseURL: process.env.SITE_URL });
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto('tippjagd.html');
    await expect(start(page)).toBeFocused();
    await page.keyboard.press('Enter');
    await expect(control(page, 'Label2')).toHaveText('1', { timeout: 15_000 });
    const due = await page.evaluate(async () => {
      const { Timer1 } = await import('./tippjagd.js');
      window.keyTaken = null;
      addEventListener('keydown', (e) => {
        window.keyTaken ??= { at: e.timeStamp, handled: performance.now() };
      }, true);
      return Timer1.dueAt(10);
    });
    const key = await targetKey(page);
    const points = Number(await control(page, 'Label3').textContent());
    // Some 600 ms before the tenth tick the page's main thread goes busy
    // until after it; the key comes in while it is.
    await page.evaluate((t) => new Promise((done) => setTimeout(done, t - 600 - performance.now())), due);
    const busy = new Promise((done) => page.on('console', (m) => m.text() === 'busy' && done()));
    const held = page.evaluate((t) => {
      console.log('busy');
      while (performance.now() < t + 300);
    }, due);
    await busy;
    await page.keyboard.press(key);
    await held;
    await expect(start(page)).toHaveText('Start');
    const taken = await page.evaluate(() => window.keyTaken);
    expect(taken.at, 'the key came in before the tick was due').toBeLessThan(due);
    expect(taken.handled, 'the page saw it only after').toBeGreaterThan(due);
    expect(await shown(page)).toEqual({ target: '', time: '0', points: String(points + 1), caption: 'Start' });
    await context.close();
    expect(problems).toEqual([]);
  });

  test('no timer left: the error box, and the start goes no further', async ({ page }) => {
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    const before = await shown(page);
    await page.evaluate(async () => {
      (await import('./ticker.js')).system.timersLeft = 0;
    });
    await page.keyboard.press('Enter');
    const box = page.getByRole('alertdialog', { name: 'tippjagd' });
    await expect(box).toBeVisible();
    await expect(box).toHaveAccessibleDescription('Nicht genügend Timer verfügbar.');
    await expect(box.locator('svg')).toBeVisible();
    expect(await shown(page)).toEqual(before);
    await box.getByRole('button', { name: 'OK' }).click();
    await expect(box).toHaveCount(0);
    await expect(start(page)).toBeFocused();

    // Once a timer is free again the next start runs all its steps.
    await page.evaluate(async () => {
      (await import('./ticker.js')).system.timersLeft = 1;
    });
    await page.keyboard.press('Enter');
    expect(await shown(page)).toMatchObject({ time: '10', points: '0', caption: 'Stop' });
  });
});

test.describe('score board', () => {
  async function dragBoardTo(page, x, y) {
    const b = await board(page).boundingBox();
    await page.mouse.move(b.x + 60, b.y + 10);
    await page.mouse.down();
    await page.mouse.move(x + 60, y + 10, { steps: 4 });
    await page.mouse.up();
    expect(await board(page).boundingBox()).toMatchObject({ x, y });
  }

  async function openBoard(page) {
    await choose(page, 'Spiel', 'HighScoreMenu');
    await expect(board(page)).toBeVisible();
  }

  test('holds five ranks and a panel at the figures of its definition', async ({ page }) => {
    await openBoard(page);
    const box = await board(page).boundingBox();
    expect(box).toMatchObject({ width: 373, height: 214 });
    const area = board(page).locator(':scope > .client');
    for (let rank = 1; rank <= 5; ++rank) {
      const label = area.locator(`[data-component=Label${rank}]`);
      await expect(label).toHaveText(`${rank}. `);
      await expect(label).toHaveCSS('font-size', '19px');
      const { x, y } = boardUi.get(`Label${rank}`);
      const rect = await rectIn(label, area);
      expectWithinOnePixel(rect, { x, y, ...(await textSize(label)) }, `Label${rank}`);
    }
    const panel = area.locator('[data-component=Panel1]');
    await expect(panel).toHaveText('Panel1');
    expectWithinOnePixel(await rectIn(panel, area), boardUi.get('Panel1'), 'Panel1');
    await expect(board(page).locator('.titlebar button')).toHaveCount(3);
  });

  test('opens centred, active and above the main window, which it covers', async ({ page }) => {
    await page.keyboard.press('Enter');
    await openBoard(page);
    await expect(board(page)).toBeFocused();
    await expect(board(page)).toHaveClass(/active/);
    const desk = await page.locator('.desktop').boundingBox();
    const b = await board(page).boundingBox();
    const m = await form(page).boundingBox();
    expect(Math.abs(b.x + b.width / 2 - (desk.x + desk.width / 2))).toBeLessThanOrEqual(1);
    expect(b.x <= m.x && b.y <= m.y && b.x + b.width >= m.x + m.width && b.y + b.height >= m.y + m.height).toBe(true);

    // The game goes on behind it, but its keys are not judged.
    const points = await control(page, 'Label3').textContent();
    for (const key of ['x', 'y', 'Digit1', ' ', 'Enter'])
      await page.keyboard.press(key);
    expect(await shown(page)).toMatchObject({ points, caption: 'Stop' });

    // Dragged aside, the board leaves part of the main window free; a click
    // there activates the main window, and the board stays above it.
    await dragBoardTo(page, m.x + 150, m.y + 40);
    await page.mouse.click(m.x + 10, m.y + m.height - 8);
    await expect(start(page)).toBeFocused();
    await expect(form(page)).toHaveClass(/active/);
    const over = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y).closest('.window').dataset.component,
      { x: m.x + 200, y: m.y + 60 });
    expect(over).toBe('HighForm');
    await keepScreenshot(page, 'tippjagd');
  });

  test('closing hides it and hands the focus back; it comes back where and as large as it was', async ({ page }) => {
    await openBoard(page);
    const bar = board(page).locator('.titlebar .caption');
    const b0 = await board(page).boundingBox();
    // Moved by its title bar, resized by its bottom right corner.
    await page.mouse.move(b0.x + 60, b0.y + 10);
    await page.mouse.down();
    await page.mouse.move(b0.x + 20, b0.y + 40, { steps: 4 });
    await page.mouse.up();
    const b1 = await board(page).boundingBox();
    expect({ x: b1.x - b0.x, y: b1.y - b0.y }).toEqual({ x: -40, y: 30 });
    await page.mouse.move(b1.x + b1.width - 2, b1.y + b1.height - 2);
    await page.mouse.down();
    await page.mouse.move(b1.x + b1.width - 152, b1.y + b1.height - 62, { steps: 4 });
    await page.mouse.up();
    const b2 = await board(page).boundingBox();
    expect(b2).toEqual({ x: b1.x, y: b1.y, width: 223, height: 154 });
    await expect(bar).toHaveText('HighScore');

    await board(page).locator('[data-command=close]').click();
    await expect(board(page)).toBeHidden();
    await expect(start(page)).toBeFocused();
    await expect(form(page)).toHaveClass(/active/);

    await openBoard(page);
    expect(await board(page).boundingBox()).toEqual(b2);
    for (let rank = 1; rank <= 5; ++rank)
      await expect(board(page).locator(`[data-component=Label${rank}]`)).toHaveText(`${rank}. `);
  });

  test('Alt+F4, where the browser hands it to the page, hides the active board and then closes the main window', async ({ page }) => {
    await page.keyboard.press('Enter');
    await openBoard(page);
    await expect(board(page)).toBeFocused();
    await page.keyboard.press('Alt+F4');
    await expect(board(page)).toBeHidden();
    await expect(start(page)).toBeFocused();
    // The game went on behind it and the stroke reached none of its rules.
    expect(await shown(page)).toMatchObject({ time: '10', points: '0', caption: 'Stop' });
    await page.keyboard.press('Alt+F4');
    await expect(page.locator('[data-component=Ended]')).toContainText('Fingerjagd wurde beendet.');
  });

  test('shows scroll bars when it is smaller than what it holds', async ({ page }) => {
    await openBoard(page);
    const area = board(page).locator(':scope > .client');
    const fits = await area.evaluate((e) => e.scrollWidth <= e.clientWidth && e.scrollHeight <= e.clientHeight);
    expect(fits).toBe(true);
    await board(page).evaluate((e) => { e.style.width = '120px'; e.style.height = '90px'; });
    const scrolls = await area.evaluate((e) => ({
      across: e.scrollWidth > e.clientWidth && e.offsetHeight > e.clientHeight,
      down: e.scrollHeight > e.clientHeight && e.offsetWidth > e.clientWidth,
    }));
    expect(scrolls).toEqual({ across: true, down: true });
  });

  test('Tab, Shift+Tab and the arrows leave the focus on the active board', async ({ page }) => {
    await openBoard(page);
    for (const key of ['Tab', 'Shift+Tab', 'ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp', 'Tab', 'Tab']) {
      await page.keyboard.press(key);
      await expect(board(page), key).toBeFocused();
      await expect(board(page), key).toHaveClass(/active/);
    }
    // Enter, Space and a letter then change nothing.
    for (const key of ['Enter', ' ', 'x'])
      await page.keyboard.press(key);
    await expect(board(page)).toBeFocused();
    await expect(form(page)).toBeVisible();
    await expect(page.locator('[data-component=TaskButton]')).toHaveAttribute('aria-pressed', 'true');
    expect(await shown(page)).toEqual({ target: '', time: '', points: '', caption: 'Start' });
  });

  test('the board\'s window menu by keyboard alone: moved by the arrows, the game beneath can be seen', async ({ page }) => {
    const systemMenu = board(page).getByRole('menu', { name: 'HighScore' });
    const item = (name) => systemMenu.getByRole('menuitem', { name, exact: true });
    // Opened by keyboard, the board covers the main window.
    for (const key of ['F10', 'Enter', 'ArrowDown', 'Enter'])
      await page.keyboard.press(key);
    await expect(board(page)).toBeFocused();
    const target = await control(page, 'Label1').boundingBox();
    const seen = () => page.evaluate(({ x, y }) => document.elementFromPoint(x, y).dataset.component,
      { x: target.x + 2, y: target.y + 2 });
    expect(await seen()).not.toBe('Label1');

    for (const key of ['Alt+Space', 'Alt+Minus']) {
      await page.keyboard.press(key);
      await expect(systemMenu, key).toBeVisible();
      await expect(item('Verschieben'), key).toBeFocused();
      const disabled = await systemMenu.getByRole('menuitem').evaluateAll((items) =>
        items.map((i) => `${i.textContent}:${i.getAttribute('aria-disabled')}`));
      expect(disabled, key).toEqual(['Wiederherstellen:true', 'Verschieben:false', 'Größe ändern:false',
        'Minimieren:false', 'Maximieren:false', 'Schließen:false']);
      await page.keyboard.press('Escape');
      await expect(systemMenu, key).toBeHidden();
      await expect(board(page), key).toBeFocused();
    }

    // Verschieben: eight pixels an arrow; Escape puts it back, Enter keeps it.
    const b0 = await board(page).boundingBox();
    for (const [keys, end, moved] of [[['ArrowLeft', 'ArrowUp'], 'Escape', [0, 0]],
      [Array(18).fill('ArrowRight').concat('ArrowDown'), 'Enter', [144, 8]]]) {
      await page.keyboard.press('Alt+Space');
      await page.keyboard.press('Enter');
      await expect(systemMenu).toBeHidden();
      for (const key of keys)
        await page.keyboard.press(key);
      await page.keyboard.press(end);
      expect(await board(page).boundingBox(), end).toEqual({ ...b0, x: b0.x + moved[0], y: b0.y + moved[1] });
    }
    // No key of all that reached the game; now it starts from the menu bar
    // and its target is in sight.
    expect(await shown(page)).toEqual({ target: '', time: '', points: '', caption: 'Start' });
    for (const key of ['F10', 'Enter', 'Enter'])
      await page.keyboard.press(key);
    await expect(start(page)).toHaveText('Stop');
    expect(await seen()).toBe('Label1');
    await hit(page);
  });

  test('the board\'s window menu sizes, maximises, restores, minimises and closes it', async ({ page }) => {
    const systemMenu = board(page).getByRole('menu', { name: 'HighScore' });
    await openBoard(page);
    const b0 = await board(page).boundingBox();
    const command = async (letter) => {
      await page.keyboard.press('Alt+Space');
      await expect(systemMenu).toBeVisible();
      await page.keyboard.press(letter);
    };
    // Größe ändern: the first arrow picks the edge, the next ones move it.
    await command('g');
    for (const key of ['ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowDown', 'ArrowDown', 'Enter'])
      await page.keyboard.press(key);
    const b1 = await board(page).boundingBox();
    expect(b1).toEqual({ x: b0.x - 16, y: b0.y, width: b0.width + 16, height: b0.height + 8 });

    await command('x');
    await expect(board(page)).toHaveClass(/maximized/);
    const desk = await page.locator('.desktop').boundingBox();
    expect(await board(page).locator(':scope > .titlebar').boundingBox()).toMatchObject({ y: desk.y });
    await page.keyboard.press('Alt+Space');
    await expect(systemMenu.getByRole('menuitem', { name: 'Wiederherstellen' })).toHaveAttribute('aria-disabled', 'false');
    await expect(systemMenu.getByRole('menuitem', { name: 'Verschieben' })).toHaveAttribute('aria-disabled', 'true');
    await page.keyboard.press('w');
    expect(await board(page).boundingBox()).toEqual(b1);

    await command('n');
    await expect(board(page)).toHaveClass(/minimized/);
    await expect(start(page)).toBeFocused();

    // The icon opens it for the mouse; Schließen hides the board.
    await board(page).locator('.titlebar img').click();
    await expect(systemMenu).toBeVisible();
    await expect(systemMenu.getByRole('menuitem', { name: 'Minimieren' })).toHaveAttribute('aria-disabled', 'true');
    await page.keyboard.press('s');
    await expect(board(page)).toBeHidden();
    await expect(start(page)).toBeFocused();
    await expect(form(page)).toHaveClass(/active/);
  });

  test('F10 from the board starts a game whose keys count at once; the board stays on show', async ({ page }) => {
    await openBoard(page);
    await page.keyboard.press('F10');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await expect(start(page)).toBeFocused();
    await expect(start(page)).toHaveText('Stop');
    await expect(board(page)).toBeVisible();
    await hit(page);
  });

  test('choosing it again activates it; a minimised board stays minimised', async ({ page }) => {
    await openBoard(page);
    const m = await form(page).boundingBox();
    await dragBoardTo(page, m.x + 150, m.y + 40);
    await page.mouse.click(m.x + 10, m.y + m.height - 8);
    await expect(form(page)).toHaveClass(/active/);
    await openBoard(page);
    await expect(board(page)).toBeFocused();

    await board(page).locator('[data-command=minimize]').click();
    await expect(board(page)).toHaveClass(/minimized/);
    await expect(start(page)).toBeFocused();
    await choose(page, 'Spiel', 'HighScoreMenu');
    await expect(board(page)).toHaveClass(/minimized/);
    await expect(start(page)).toBeFocused();
  });

  test.describe('on a phone', () => {
    test.use({ hasTouch: true, isMobile: true, viewport: { width: 360, height: 640 } });

    test('both windows fit, scaled down as one; the board covers the main window and follows a drag', async ({ page }) => {
      await page.getByRole('menuitem', { name: 'Spiel' }).tap();
      await menuItem(page, 'HighScoreMenu').tap();
      await expect(board(page)).toBeVisible();
      const b = await board(page).boundingBox();
      const scale = b.width / 373;
      expect(scale).toBeLessThan(1);
      expect(Math.abs(b.height - 214 * scale)).toBeLessThanOrEqual(1);
      const area = await client(page).boundingBox();
      expect(Math.abs(area.width - 280 * scale)).toBeLessThanOrEqual(1);
      const task = await page.locator('.taskbar').boundingBox();
      const parts = [form(page), start(page), board(page), page.locator('[data-component=MainMenu]'),
        ...['close', 'maximize', 'minimize'].map((c) => board(page).locator(`[data-command=${c}]`))];
      for (const part of parts) {
        const r = await part.boundingBox();
        expect(r.x >= 0 && r.y >= 0 && r.x + r.width <= 360 && r.y + r.height <= task.y, `${part}: ${JSON.stringify(r)}`).toBe(true);
      }
      expectWithinOnePixel(await rectIn(start(page), client(page)),
        Object.fromEntries(Object.entries(mainUi.get('Button1')).map(([k, v]) => [k, v * scale])), 'Button1');
      const m = await form(page).boundingBox();
      expect(b.x <= m.x && b.y <= m.y && b.x + b.width >= m.x + m.width && b.y + b.height >= m.y + m.height).toBe(true);

      // Dragged by its title bar, it follows the pointer on the screen.
      await page.mouse.move(b.x + 60, b.y + 8);
      await page.mouse.down();
      await page.mouse.move(b.x + 120, b.y + 88, { steps: 4 });
      await page.mouse.up();
      const moved = await board(page).boundingBox();
      expectWithinOnePixel(moved, { x: b.x + 60, y: b.y + 80, width: b.width, height: b.height }, 'dragged');
      // Its close button hides it.
      await board(page).locator('[data-command=close]').tap();
      await expect(board(page)).toBeHidden();
    });
  });

  test('the task bar minimises and restores both windows together', async ({ page }) => {
    await openBoard(page);
    const task = page.locator('[data-component=TaskButton]');
    await task.click();
    await expect(form(page)).toBeHidden();
    await expect(board(page)).toBeHidden();
    await expect(task).toHaveAttribute('aria-pressed', 'false');
    await task.click();
    await expect(form(page)).toBeVisible();
    await expect(board(page)).toBeVisible();
    await expect(start(page)).toBeFocused();
  });
});
