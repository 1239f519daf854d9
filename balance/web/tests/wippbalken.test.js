import {
  test, expect, tableGeometry, rectIn, expectWithinOnePixel, stopTime, keepScreenshot, expectAccessible,
} from '../../../platform/web/tests/fixtures.js';

const ui = tableGeometry('balance/layout/deutschlayout.h', 'Controls');

const StartMessage = "Klicke 'Neu' um das Spiel zu starten.";
const MoveMessage = 'Bewege die Maus über das Feld unter dieser Leiste.';
const PausedMessage = "Klicke 'Start', um das Spiel fortzusetzen.";

const form = (page) => page.locator('[data-component=Form1]');
const client = (page) => form(page).locator(':scope > .client');
const control = (page, name) => client(page).locator(`[data-component=${name}]`);
const panel1 = (page) => control(page, 'Panel1');
const byCaption = (page, caption) => client(page).getByRole('button', { name: caption, exact: true });

// The rules' drift, read from the page's game.
const direction = (page) => page.evaluate(async () => (await import('./wippbalken.js')).game.direction());

// The drift once the input sent so far has reached the page: the browser
// hands pointer movements over with the next frame.
const settledDirection = (page) => page.evaluate(async () => {
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  return (await import('./wippbalken.js')).game.direction();
});

// In a test whose time stands still no frame comes: wait for the drift.
const driftBecomes = (page, value) => expect.poll(() => direction(page)).toBe(value);
const ticking = (page) => page.evaluate(async () => (await import('./wippbalken.js')).Timer1.enabled);

async function shown(page) {
  const [status, left, right, pause, bar] = await Promise.all([
    control(page, 'Panel2').textContent(),
    control(page, 'Label1').textContent(),
    control(page, 'Label2').textContent(),
    control(page, 'Button3').textContent(),
    control(page, 'ProgressBar1').getAttribute('aria-valuenow'),
  ]);
  return { status, left, right, pause, bar: Number(bar) };
}

// A point of Panel1, in its own coordinates, on the page.
async function inPanel(page, x, y) {
  const box = await panel1(page).boundingBox();
  return { x: box.x + x, y: box.y + y };
}

async function moveInPanel(page, x, y) {
  const p = await inPanel(page, x, y);
  await page.mouse.move(p.x, p.y);
}

const leftHalf = [60, 70];
const rightHalf = [250, 70];
// The drift a pointer sets there, if any.
const halfAt = (at) => (at === leftHalf ? -2 : at === rightHalf ? 2 : null);

test.use({ locale: 'de-DE' });

test.beforeEach(async ({ page }) => {
  await page.goto('wippbalken.html');
  await expect(byCaption(page, 'Neu')).toBeFocused();
});

// Time stands still from here on and moves as the test says.
async function withStoppedTime(page) {
  await page.clock.install();
  await page.reload();
  await expect(byCaption(page, 'Neu')).toBeFocused();
  await stopTime(page);
}

test('a balance page that sees no loss warns of nothing, and has its big letters\' face loaded all the same', async ({ page }) => {
  const warnings = [];
  page.on('console', (m) => m.type() === 'warning' && warnings.push(m.text()));
  await page.goto('wippbalken.html');
  await expect(byCaption(page, 'Neu')).toBeFocused();
  await expect.poll(() => page.evaluate(() => document.fonts.check('64px "Comic Sans MS"'))).toBe(true);
  // The browser warns of a preloaded file still unused some seconds after
  // the load: wait past that, on its clock.
  await page.waitForFunction(() => performance.now() > performance.getEntriesByType('navigation')[0].loadEventEnd + 4000,
    null, { timeout: 30_000 });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
  expect(warnings).toEqual([]);
});

test.describe('window', () => {
  test('lays out every control at the figures of its definition', async ({ page }) => {
    const area = await client(page).boundingBox();
    expect(area).toMatchObject({ width: 356, height: 215 });
    for (const name of ['Button1', 'Button2', 'Button3', 'Button6', 'Panel1', 'Panel2'])
      expectWithinOnePixel(await rectIn(control(page, name), client(page)), ui.get(name), name);
    for (const name of ['ProgressBar1', 'Label1', 'Label2'])
      expectWithinOnePixel(await rectIn(control(page, name), panel1(page)), ui.get(name), name);
    await expect(control(page, 'Button1')).toHaveCSS('font-size', '11px');
  });

  test('starts with its texts, its title and the focus on "Neu"', async ({ page }) => {
    expect(await shown(page)).toEqual({ status: StartMessage, left: '', right: '', pause: 'Pause', bar: 50 });
    for (const [name, caption] of [['Button1', 'Neu'], ['Button3', 'Pause'], ['Button6', 'Minimieren'], ['Button2', 'Beenden']])
      await expect(control(page, name)).toHaveText(caption);
    await expect(form(page).locator('.titlebar .caption')).toHaveText('Wackelbalken');
    await expect(form(page).locator('.titlebar img')).toHaveAttribute('src', 'wippbalken-32.png');
    // Minimise and close, no maximise.
    const commands = await form(page).locator('.titlebar button').evaluateAll((bs) => bs.map((b) => b.dataset.command));
    expect(commands).toEqual(['minimize', 'close']);
    // The task bar shows the caption from the moment the window is made.
    await expect(page.locator('[data-component=TaskButton]')).toHaveText('Wackelbalken');
    await expect(page).toHaveTitle('Wackelbalken');
    expect(await ticking(page)).toBe(false);
  });

  test('draws the halves in the shipped 64-pixel "Comic Sans MS"', async ({ page }) => {
    for (const name of ['Label1', 'Label2']) {
      await expect(control(page, name)).toHaveCSS('font-size', '64px');
      await expect(control(page, name)).toHaveCSS('font-family', '"Comic Sans MS", sans-serif');
    }
    const loaded = await page.evaluate(async () => {
      await document.fonts.load('64px "Comic Sans MS"');
      return [...document.fonts].filter((f) => f.family === '"Comic Sans MS"' || f.family === 'Comic Sans MS')
        .map((f) => f.status);
    });
    expect(loaded).toEqual(['loaded']);
  });

  test('tells screen readers what each control is', async ({ page }) => {
    await expect(page.getByRole('progressbar', { name: 'Leiste' })).toHaveAttribute('aria-valuenow', '50');
    await expect(control(page, 'Label1')).toHaveAccessibleDescription('linke Hälfte');
    await expect(control(page, 'Label2')).toHaveAccessibleDescription('rechte Hälfte');
    await expect(control(page, 'Panel2')).toHaveAttribute('role', 'status');
    for (const caption of ['Neu', 'Pause', 'Minimieren', 'Beenden'])
      await expect(client(page).getByRole('button', { name: caption, exact: true })).toBeVisible();
  });
});

test('axe-core finds nothing to fault, at start, lost, with the error box, minimised and ended', async ({ page }) => {
  await expectAccessible(page, 'at start');
  await page.keyboard.press('Enter');
  await moveInPanel(page, ...rightHalf);
  await expect(control(page, 'Label2')).toHaveText('TH');
  await expectAccessible(page, 'lost');
  await page.evaluate(async () => {
    (await import('./ticker.js')).system.timersLeft = 0;
  });
  await page.keyboard.press('Enter');
  await expect(page.getByRole('alertdialog')).toBeVisible();
  await expectAccessible(page, 'error box');
  await page.keyboard.press('Enter');
  await byCaption(page, 'Minimieren').click();
  await expectAccessible(page, 'minimised');
  await page.locator('[data-component=TaskButton]').click();
  await byCaption(page, 'Beenden').click();
  await expectAccessible(page, 'ended');
});

test.describe('pointer', () => {
  // Where the pointer stops, in Panel1's coordinates, and the drift it
  // leaves when it came from the other half (null: the drift stays).
  const rows = [
    ['left half, its top left pixel', [8, 33], -2],
    ['the shared column', [168, 60], -2],
    ['right half, its first column', [169, 60], +2],
    ['right half, its bottom right pixel', [328, 112], +2],
    ['left half, its bottom left pixel', [8, 112], -2],
    ['the bar, on the field\'s top row', [100, 32], null],
    ['the bar, on the right half\'s top row', [250, 32], null],
    ['left of the left half', [7, 60], null],
    ['right of the right half', [329, 60], null],
    ['below the halves', [100, 113], null],
    ['the status line', [100, -20], null],
  ];
  for (const [where, [x, y], expected] of rows) {
    test(`with no button held: ${where}`, async ({ page }) => {
      for (const from of [leftHalf, rightHalf]) {
        await moveInPanel(page, ...from);
        const before = await settledDirection(page);
        await moveInPanel(page, x, y);
        expect(await settledDirection(page), `from ${from}`).toBe(expected ?? before);
      }
    });
  }

  test('the left button pressed in a half keeps its drift until it is released', async ({ page }) => {
    await moveInPanel(page, ...leftHalf);
    await page.mouse.down();
    for (const [x, y] of [rightHalf, [300, -60], [-200, 50], [600, 400], [-400, -300]]) {
      await moveInPanel(page, x, y);
      expect(await settledDirection(page), `at ${x}, ${y}`).toBe(-2);
    }
    // The right button comes and goes meanwhile: the capture stays.
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'right' });
    await moveInPanel(page, ...rightHalf);
    expect(await settledDirection(page)).toBe(-2);
    await page.mouse.up();
    await moveInPanel(page, rightHalf[0] + 5, rightHalf[1]);
    expect(await settledDirection(page)).toBe(2);
  });

  test('the left button pressed anywhere else holds off both halves until released', async ({ page }) => {
    const presses = [
      ['the bar', [100, 20]],
      ['the panel below the halves', [100, 116]],
      ['the status line', [100, -20]],
      ['the button "Neu"', [20, 135]],
      ['the window\'s title bar', [100, -45]],
    ];
    for (const [where, at] of presses) {
      await moveInPanel(page, ...leftHalf);
      await moveInPanel(page, ...at);
      await page.mouse.down();
      await moveInPanel(page, ...rightHalf);
      expect(await settledDirection(page), where).toBe(-2);
      await page.mouse.up();
      await moveInPanel(page, rightHalf[0] + 5, rightHalf[1]);
      expect(await settledDirection(page), where).toBe(2);
    }
  });

  test('right and middle buttons capture nothing', async ({ page }) => {
    for (const button of ['right', 'middle']) {
      await moveInPanel(page, ...leftHalf);
      await page.mouse.down({ button });
      await moveInPanel(page, ...rightHalf);
      expect(await settledDirection(page), button).toBe(2);
      await moveInPanel(page, ...leftHalf);
      expect(await settledDirection(page), button).toBe(-2);
      await page.mouse.up({ button });
    }
  });

  test('the right and the middle button and the menu key open no browser menu and change nothing', async ({ page }) => {
    // Whether the browser would show its menu: the event's default is left.
    await page.evaluate(() => {
      window.browserMenus = [];
      addEventListener('contextmenu', (e) => window.browserMenus.push(!e.defaultPrevented));
    });
    await moveInPanel(page, ...leftHalf);
    const spots = [
      ['the left half', leftHalf], ['the right half', rightHalf], ['the bar', [100, 20]],
      ['the status line', [100, -20]], ['"Pause"', [250, 135]], ['the title bar', [100, -45]],
      ['the desktop', { x: 10, y: 10 }], ['the task bar', { x: 400, y: 590 }], ['the task button', { x: 40, y: 585 }],
    ];
    for (const [where, at] of spots) {
      for (const button of ['right', 'middle']) {
        const before = await settledDirection(page);
        const p = Array.isArray(at) ? await inPanel(page, ...at) : at;
        await page.mouse.click(p.x, p.y, { button });
        expect(await settledDirection(page), `${button} on ${where}`).toBe(halfAt(at) ?? before);
        await expect(byCaption(page, 'Neu'), `${button} on ${where}`).toBeFocused();
      }
    }
    for (const key of ['Shift+F10', 'ContextMenu'])
      await page.keyboard.press(key);
    const menus = await page.evaluate(() => window.browserMenus);
    expect(menus.length).toBe(spots.length + 2);
    expect(menus.filter((shown) => shown)).toEqual([]);
    expect(await shown(page)).toMatchObject({ status: StartMessage });
    await expect(form(page)).toHaveClass(/active/);
  });

  test('a capture whose release never came ends at the next movement without the button', async ({ page }) => {
    await moveInPanel(page, ...leftHalf);
    await page.mouse.down();
    // The release is lost (the page had no say when the button came up):
    // the next movement reports no button held.
    const cdp = await page.context().newCDPSession(page);
    const p = await inPanel(page, ...rightHalf);
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: p.x, y: p.y, button: 'none', buttons: 0 });
    expect(await settledDirection(page)).toBe(2);
    await moveInPanel(page, ...leftHalf);
    expect(await settledDirection(page)).toBe(-2);
  });
});

test.describe('touch', () => {
  test.use({ hasTouch: true });

  test('a finger sweeping the field steers the bar as the pointer does', async ({ page }) => {
    const cdp = await page.context().newCDPSession(page);
    const touch = async (type, [x, y]) => {
      const p = await inPanel(page, x, y);
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y }] });
    };
    await touch('touchStart', leftHalf);
    expect(await settledDirection(page)).toBe(-2);
    await touch('touchMove', rightHalf);
    expect(await settledDirection(page)).toBe(2);
    await touch('touchMove', leftHalf);
    expect(await settledDirection(page)).toBe(-2);
    await touch('touchEnd', leftHalf);
    await touch('touchStart', rightHalf);
    expect(await settledDirection(page)).toBe(2);
    await touch('touchEnd', rightHalf);
  });
});

test.describe('touch on a phone', () => {
  test.use({ hasTouch: true, isMobile: true, viewport: { width: 360, height: 640 } });

  // Writes down in the page every tick (its moment, when it ran, the bar
  // before and after) and every input event (its own time, when it was
  // handled, the drift it left).
  async function keepLog(page) {
    await page.evaluate(async () => {
      const { Timer1, game } = await import('./wippbalken.js');
      const bar = () => Number(document.querySelector('[data-component=ProgressBar1]').getAttribute('aria-valuenow'));
      const log = { ticks: [], events: [], frames: [] };
      window.playLog = log;
      // For a condition polled in the page, which has to answer at once.
      window.playTicking = () => Timer1.enabled;
      const frame = () => {
        log.frames.push(performance.now());
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      const tick = Timer1.onTick;
      Timer1.onTick = () => {
        const before = bar();
        const at = performance.now();
        tick();
        log.ticks.push({ due: Timer1.dueAt(Timer1.count), at, before, after: bar() });
      };
      // After the page's own handlers.
      for (const type of ['pointerdown', 'pointermove', 'keydown'])
        addEventListener(type, (e) => {
          log.events.push({ type, pointer: e.pointerType, time: e.timeStamp, at: performance.now(), drift: game.direction() });
        });
    });
  }
  const playLog = (page) => page.evaluate(() => window.playLog);

  async function input(page) {
    const cdp = await page.context().newCDPSession(page);
    const points = [await inPanel(page, ...leftHalf), await inPanel(page, ...rightHalf)];
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [p] });
    return { points, touch };
  }

  // The player turns the bar again and again in one of three ways (the
  // sliding finger is lifted and put down on every third turn); a game
  // lost on the way is started anew. Wherever the turns fall against the
  // grid, no tick is held back after a touch-down, and each tick moves the
  // bar by the drift in force at its moment (two either way once the player
  // has turned it): that of the last input before it fell due, of those the
  // page had been told of when it ran. A tick never takes the drift of an
  // input that came after it.
  for (const way of ['a finger lifted and put down', 'a finger sliding', 'the mouse']) {
    test(`no tick waits, and each moves with the drift of its moment: ${way}`, async ({ page }) => {
      await keepLog(page);
      const { points, touch } = await input(page);
      await page.keyboard.press('Enter');
      let down = false;
      for (let turn = 0; turn < 12; ++turn) {
        const p = points[turn % 2];
        const seen = await page.evaluate(() => window.playLog.events.length);
        let sent;
        if (way === 'the mouse') {
          await page.mouse.move(p.x, p.y);
          sent = { type: 'pointermove', pointer: 'mouse' };
        } else if (way === 'a finger sliding' && turn % 3 !== 0) {
          await touch('touchMove', p);
          sent = { type: 'pointermove', pointer: 'touch' };
        } else {
          if (down)
            await touch('touchEnd', p);
          await touch('touchStart', p);
          down = true;
          sent = { type: 'pointerdown', pointer: 'touch' };
        }
        // Three ticks after the turn's own event, or the game's end. A
        // movement may reach the page only with the next frame, after the
        // call that sent it has returned, so the event is waited for too.
        // The condition is not async: a promise is truthy, and Playwright
        // would take it as met at once.
        await page.waitForFunction(({ seen, sent }) => {
          const turned = window.playLog.events.slice(seen).find((e) => e.type === sent.type && e.pointer === sent.pointer);
          return turned !== undefined
            && (!window.playTicking() || window.playLog.ticks.filter((t) => t.at > turned.at).length >= 3);
        }, { seen, sent });
        if (!(await ticking(page)))
          await page.keyboard.press('Enter');
      }
      if (down)
        await touch('touchEnd', points[0]);

      const { ticks, events, frames } = await playLog(page);
      const inPlay = ticks.filter((t) => ![t.before, t.after].some((v) => v === 0 || v === 100));
      const wrong = inPlay.filter((t) => {
        const known = events.filter((e) => e.time <= t.due && e.at <= t.at);
        return t.after - t.before !== known.at(-1).drift;
      });
      expect(wrong, 'ticks that moved the bar by a drift not theirs').toEqual([]);
      expect(inPlay.filter((t) => Math.abs(t.after - t.before) === 2).length).toBeGreaterThan(30);

      if (way !== 'the mouse') {
        // Chromium holds timers back for 90 to 100 ms after a touch-down.
        // A busy machine makes its frames late as well, so a tick is
        // measured against the frames: none may miss more than the frame
        // that began just after its moment.
        const downs = events.filter((e) => e.type === 'pointerdown' && e.pointer === 'touch');
        expect(downs.length).toBeGreaterThanOrEqual(4);
        const held = downs.flatMap((d) => ticks.filter((t) => t.due > d.at && t.due <= d.at + 100))
          .map((t) => ({ ...t, framesMissed: frames.filter((f) => f > t.due && f < t.at).length }))
          .filter((t) => t.framesMissed > 1);
        expect(held, 'ticks after a touch-down that waited while frames went by').toEqual([]);
      }
    });
  }

  test('the window fits the narrow screen, scaled down as one, and plays by touch', async ({ page }) => {
    const area = await client(page).boundingBox();
    const scale = area.width / 356;
    expect(scale).toBeLessThan(1);
    expect(Math.abs(area.height - 215 * scale)).toBeLessThanOrEqual(1);
    // Everything on screen, above the task bar.
    const desk = await page.locator('.desktop').boundingBox();
    const task = await page.locator('.taskbar').boundingBox();
    const parts = [form(page), ...['close', 'minimize'].map((c) => form(page).locator(`[data-command=${c}]`)),
      ...['Button1', 'Button2', 'Button3', 'Button6', 'Panel1', 'Panel2'].map((n) => control(page, n))];
    for (const part of parts) {
      const b = await part.boundingBox();
      expect(b.x >= 0 && b.y >= desk.y && b.x + b.width <= 360 && b.y + b.height <= task.y, `${part}: ${JSON.stringify(b)}`).toBe(true);
    }
    // Every control at its place, in the same measure.
    for (const name of ['Button1', 'Button2', 'Button3', 'Button6', 'Panel1', 'Panel2']) {
      const { x, y, width, height } = ui.get(name);
      expectWithinOnePixel(await rectIn(control(page, name), client(page)),
        { x: x * scale, y: y * scale, width: width * scale, height: height * scale }, name);
    }
    // A finger on "Neu" starts a game; on the halves it steers, to their edge.
    await control(page, 'Button1').tap();
    expect(await shown(page)).toMatchObject({ status: MoveMessage });
    const cdp = await page.context().newCDPSession(page);
    const box = await panel1(page).boundingBox();
    for (const [x, drift] of [[8, -2], [168, -2], [169, 2], [328, 2]]) {
      const at = { x: box.x + (x + 0.5) * scale, y: box.y + 70 * scale };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
      expect(await settledDirection(page), `at ${x}`).toBe(drift);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
  });

  // Five seconds of touches and pointer movements that set no drift (on
  // the status line and the buttons), so that the game runs on however
  // late the test's own input comes: the ticks keep a hundred a second.
  test('five seconds of touches and movements keep the ticker\'s pace', async ({ page }) => {
    await keepLog(page);
    const { touch } = await input(page);
    const status = await inPanel(page, 100, -20);
    const button = await inPanel(page, 100, 135);
    await page.keyboard.press('Enter');
    const started = (await playLog(page)).events.at(-1).at;
    for (let n = 0; await page.evaluate(() => performance.now()) - started < 5200; ++n) {
      await touch('touchStart', n % 2 ? status : button);
      await page.mouse.move(button.x + (n % 7), button.y);
      await touch('touchEnd', status);
    }
    const { ticks } = await playLog(page);
    const inFive = ticks.filter((t) => t.at >= started && t.at < started + 5000);
    expect(inFive.length).toBeGreaterThanOrEqual(495);
    expect(inFive.length).toBeLessThanOrEqual(505);
    expect(inFive.filter((t) => t.before !== 50 || t.after !== 50)).toEqual([]);
  });
});

test.describe('keys', () => {
  const focused = (page) => page.evaluate(() => document.activeElement.dataset.component);

  test('Tab walks the buttons; the arrows walk every direct control, the panels too', async ({ page }) => {
    const walks = [
      ['Tab', ['Button3', 'Button6', 'Button2', 'Button1']],
      ['Shift+Tab', ['Button2', 'Button6', 'Button3', 'Button1']],
      ['ArrowRight', ['Button3', 'Button6', 'Button2', 'Panel1', 'Panel2', 'Button1']],
      ['ArrowDown', ['Button3', 'Button6', 'Button2', 'Panel1', 'Panel2', 'Button1']],
      ['Control+ArrowRight', ['Button3', 'Button6', 'Button2', 'Panel1', 'Panel2', 'Button1']],
      ['ArrowLeft', ['Panel2', 'Panel1', 'Button2', 'Button6', 'Button3', 'Button1']],
      ['ArrowUp', ['Panel2', 'Panel1', 'Button2', 'Button6', 'Button3', 'Button1']],
      ['Alt+ArrowRight', ['Button1']],
      ['Meta+ArrowLeft', ['Button1']],
    ];
    for (const [key, visits] of walks)
      for (const expected of visits) {
        await page.keyboard.press(key);
        expect(await focused(page), key).toBe(expected);
      }
  });

  test('Tab and Shift+Tab go on through the buttons from either panel', async ({ page }) => {
    const rows = [
      ['ArrowLeft', 'Tab', 'Button1'],
      ['ArrowLeft', 'Shift+Tab', 'Button2'],
      ['ArrowLeft ArrowLeft', 'Tab', 'Button1'],
      ['ArrowLeft ArrowLeft', 'Shift+Tab', 'Button2'],
    ];
    for (const [toPanel, key, expected] of rows) {
      await byCaption(page, 'Neu').focus();
      for (const k of toPanel.split(' '))
        await page.keyboard.press(k);
      expect(await focused(page)).toMatch(/^Panel[12]$/);
      await page.keyboard.press(key);
      expect(await focused(page), `${toPanel}, ${key}`).toBe(expected);
    }
  });

  test('Enter on "Neu" starts a game at once; Space and Enter on a panel do nothing', async ({ page }) => {
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Enter');
    await page.keyboard.press(' ');
    expect(await shown(page)).toMatchObject({ status: StartMessage });
    await page.keyboard.press('ArrowRight');
    await page.keyboard.down('Enter');
    expect(await shown(page)).toMatchObject({ status: MoveMessage });
    expect(await ticking(page)).toBe(true);
    await page.keyboard.up('Enter');
  });

  test('Alt+Space and Alt+Minus open the window menu: what a fixed window offers, Minimieren, Schließen', async ({ page }) => {
    const systemMenu = form(page).getByRole('menu', { name: 'Wackelbalken' });
    await page.keyboard.press('Alt+Space');
    await expect(systemMenu).toBeVisible();
    const offered = await systemMenu.getByRole('menuitem').evaluateAll((items) =>
      items.map((i) => `${i.textContent}:${i.getAttribute('aria-disabled')}`));
    expect(offered).toEqual(['Wiederherstellen:true', 'Verschieben:false', 'Größe ändern:true',
      'Minimieren:false', 'Maximieren:true', 'Schließen:false']);
    // Disabled items are passed over.
    for (const expected of ['Minimieren', 'Schließen', 'Verschieben']) {
      await page.keyboard.press('ArrowDown');
      await expect(systemMenu.getByRole('menuitem', { name: expected })).toBeFocused();
    }
    await page.keyboard.press('ArrowUp');
    await expect(systemMenu.getByRole('menuitem', { name: 'Schließen' })).toBeFocused();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await expect(form(page)).toBeHidden();
    await page.locator('[data-component=TaskButton]').click();
    await expect(byCaption(page, 'Neu')).toBeFocused();
    expect(await shown(page)).toMatchObject({ status: StartMessage });
    await page.keyboard.press('Alt+Minus');
    await page.keyboard.press('s');
    await expect(page.locator('[data-component=Ended]')).toContainText('Wackelbalken wurde beendet.');
  });

  test('Space clicks on its release, once however long it is held; Enter with every repeat', async ({ page }) => {
    await page.keyboard.press('Tab');
    expect(await focused(page)).toBe('Button3');
    await page.keyboard.down(' ');
    await page.keyboard.down(' ');
    await page.keyboard.down(' ');
    await expect(control(page, 'Button3')).toHaveText('Pause');
    await page.keyboard.up(' ');
    expect(await shown(page)).toMatchObject({ pause: 'Start', status: PausedMessage });
    for (const caption of ['Pause', 'Start', 'Pause']) {
      await page.keyboard.down('Enter');
      await expect(control(page, 'Button3')).toHaveText(caption);
    }
    await page.keyboard.up('Enter');
    await expect(control(page, 'Button3')).toHaveText('Pause');
  });
});

test.describe('game', () => {
  test('a game to its loss: still bar, drift, time in German separators, the joined texts', async ({ page }) => {
    await withStoppedTime(page);
    await page.keyboard.press('Enter');
    // The bar stands still until the pointer moves.
    await page.clock.runFor(1000);
    expect(await shown(page)).toEqual({ status: MoveMessage, left: '', right: '', pause: 'Pause', bar: 50 });
    await moveInPanel(page, ...rightHalf);
    await driftBecomes(page, 2);
    await page.clock.runFor(10);
    expect(await shown(page)).toMatchObject({ bar: 52, status: '0,01' });
    await page.clock.runFor(230);
    expect(await shown(page)).toMatchObject({ bar: 98, status: '0,24', left: '', right: '' });
    await page.clock.runFor(10);
    // The losing tick keeps the last time.
    expect(await shown(page)).toEqual({ status: '0,24', left: 'DEA', right: 'TH', pause: 'Pause', bar: 100 });
    // The next tick switches the ticker off, and still moves the bar: back
    // inside by 2 once the pointer has crossed, with the time of that tick.
    await moveInPanel(page, ...leftHalf);
    await driftBecomes(page, -2);
    await page.clock.runFor(10);
    expect(await shown(page)).toEqual({ status: '0,26', left: 'DEA', right: 'TH', pause: 'Pause', bar: 98 });
    expect(await ticking(page)).toBe(false);

    // "DEA" flush against the left half's right edge, "TH" against the right
    // half's left edge: one word across the middle.
    const edges = await page.evaluate(() => {
      const ink = (name) => {
        const e = document.querySelector(`[data-component=${name}]`);
        const range = document.createRange();
        range.selectNodeContents(e);
        return { text: range.getBoundingClientRect(), box: e.getBoundingClientRect() };
      };
      const l = ink('Label1');
      const r = ink('Label2');
      return { leftGap: l.box.right - l.text.right, rightGap: r.text.left - r.box.left,
               top: Math.abs(l.text.top - l.box.top) <= 1 && Math.abs(r.text.top - r.box.top) <= 1 };
    });
    expect(edges).toEqual({ leftGap: 0, rightGap: 0, top: true });
    await keepScreenshot(page, 'wippbalken');
  });

  test('lost over the left half from an odd position: the bar clamps at 0', async ({ page }) => {
    await withStoppedTime(page);
    // Paused and resumed from 50 with a drift of one, then pulled left.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    const drift = await direction(page);
    expect(Math.abs(drift)).toBe(1);
    await page.clock.runFor(10);
    expect(await shown(page)).toMatchObject({ bar: 50 + drift, status: PausedMessage });
    await moveInPanel(page, ...leftHalf);
    await driftBecomes(page, -2);
    // From 51 or 49 down by two a tick: 1, then -1, which the bar clamps.
    await page.clock.runFor(drift > 0 ? 250 : 240);
    expect(await shown(page)).toMatchObject({ bar: 1, left: '' });
    await page.clock.runFor(10);
    expect(await shown(page)).toMatchObject({ bar: 0, left: 'DEA', right: 'TH' });
  });

  test('pause stops the bar, resume drifts by one and the time counts the pause', async ({ page }) => {
    await withStoppedTime(page);
    await page.keyboard.press('Enter');
    await moveInPanel(page, ...leftHalf);
    await driftBecomes(page, -2);
    await page.clock.runFor(100);
    expect(await shown(page)).toMatchObject({ bar: 30, status: '0,10' });
    await byCaption(page, 'Pause').click();
    expect(await shown(page)).toMatchObject({ pause: 'Start', status: PausedMessage });
    await page.clock.runFor(5000);
    expect(await shown(page)).toMatchObject({ bar: 30, status: PausedMessage });
    // Resumed with the pointer off the field: the drift is one either way.
    await page.mouse.move(5, 5);
    await byCaption(page, 'Start').click();
    const drift = await direction(page);
    expect(Math.abs(drift)).toBe(1);
    await page.clock.runFor(10);
    expect(await shown(page)).toMatchObject({ pause: 'Pause', bar: 30 + drift, status: '5,11' });

    // "Neu" while paused runs the game with the button still reading "Start".
    await byCaption(page, 'Pause').click();
    await byCaption(page, 'Neu').click();
    expect(await shown(page)).toMatchObject({ pause: 'Start', status: MoveMessage, bar: 50 });
    expect(await ticking(page)).toBe(true);
  });

  test('ticks that a hidden tab held back replay in order when it returns', async ({ page }) => {
    await withStoppedTime(page);
    await page.keyboard.press('Enter');
    await moveInPanel(page, ...rightHalf);
    await driftBecomes(page, 2);
    // The browser wakes the page once in ten seconds: the game goes on as
    // it would have, lost at the twenty-fifth tick with the time before it.
    await page.clock.fastForward(10_000);
    expect(await shown(page)).toEqual({ status: '0,24', left: 'DEA', right: 'TH', pause: 'Pause', bar: 100 });
    expect(await ticking(page)).toBe(false);
  });

  test('minimised, the game goes on and is lost; the task bar brings it back', async ({ page }) => {
    await withStoppedTime(page);
    await page.keyboard.press('Enter');
    await moveInPanel(page, ...leftHalf);
    await driftBecomes(page, -2);
    await byCaption(page, 'Minimieren').click();
    await expect(form(page)).toBeHidden();
    const task = page.locator('[data-component=TaskButton]');
    await expect(task).toHaveAttribute('aria-pressed', 'false');
    await page.clock.runFor(1000);
    await task.click();
    await expect(form(page)).toBeVisible();
    expect(await shown(page)).toMatchObject({ left: 'DEA', right: 'TH', bar: 0 });
    // The title bar's minimise button does the same.
    await form(page).locator('[data-command=minimize]').click();
    await expect(form(page)).toBeHidden();
    await task.click();
    await expect(byCaption(page, 'Minimieren')).toBeFocused();
  });

  for (const [how, end] of [
    ['"Beenden"', (page) => byCaption(page, 'Beenden').click()],
    ['the close button', (page) => form(page).locator('[data-command=close]').click()],
  ]) {
    test(`${how} ends the program and offers to start it again`, async ({ page }) => {
      await byCaption(page, 'Neu').click();
      await end(page);
      await expect(form(page)).toHaveCount(0);
      await expect(page.locator('[data-component=Ended]')).toContainText('Wackelbalken wurde beendet.');
      await page.getByRole('button', { name: 'Neu starten' }).click();
      await expect(byCaption(page, 'Neu')).toBeFocused();
      expect(await shown(page)).toMatchObject({ status: StartMessage });
    });
  }

  test('no timer left: the error box, and the resume goes no further', async ({ page }) => {
    await moveInPanel(page, ...leftHalf);
    expect(await settledDirection(page)).toBe(-2);
    await byCaption(page, 'Pause').click();
    await page.evaluate(async () => {
      (await import('./ticker.js')).system.timersLeft = 0;
    });
    await byCaption(page, 'Start').click();
    const box = page.getByRole('alertdialog', { name: 'Wackelbalken' });
    await expect(box).toHaveAccessibleDescription('Nicht genügend Timer verfügbar.');
    await expect(box.locator('svg')).toBeVisible();
    // The caption changed before the ticker failed; the drift was not drawn.
    expect(await shown(page)).toMatchObject({ pause: 'Pause', status: PausedMessage });
    expect(await direction(page)).toBe(-2);
    expect(await ticking(page)).toBe(false);
    await page.keyboard.press('Enter');
    await expect(box).toHaveCount(0);
    await expect(byCaption(page, 'Pause')).toBeFocused();

    await page.evaluate(async () => {
      (await import('./ticker.js')).system.timersLeft = 1;
    });
    await byCaption(page, 'Neu').click();
    expect(await ticking(page)).toBe(true);
  });
});

test.describe('separators', () => {
  test('follow the browser\'s language, read again when it changes', async ({ page }) => {
    const format = (ms) => page.evaluate(async (v) => (await import('./wippbalken.js')).game.formatSeconds(v), ms);
    const rows = [
      ['de-DE', '1.234,57'],
      ['en-US', '1,234.57'],
      ['fr-CH', '1\u202f234,57'],
    ];
    const cdp = await page.context().newCDPSession(page);
    for (const [language, expected] of rows) {
      await cdp.send('Emulation.setUserAgentOverride', { userAgent: await page.evaluate(() => navigator.userAgent), acceptLanguage: language });
      // The browser tells a page of a new language with this event.
      await page.evaluate(() => dispatchEvent(new Event('languagechange')));
      expect(await format(1_234_567), language).toBe(expected);
    }
    expect(await format(-5)).toBe('-0,01');
  });

  test('a language tag that names no language still brings the window up, with the point and the comma', async ({ page }) => {
    // WebKit under the C library's "C" locale says "C"; the others are no
    // language tags either.
    for (const tag of ['C', 'C.UTF-8', 'de_DE', '']) {
      await page.addInitScript((t) => Object.defineProperty(Navigator.prototype, 'language', { get: () => t }), tag);
      await page.reload();
      await expect(byCaption(page, 'Neu'), tag).toBeFocused();
      expect(await page.evaluate(() => navigator.language)).toBe(tag);
      expect(await page.evaluate(async () => (await import('./wippbalken.js')).game.formatSeconds(1_234_567)), tag)
        .toBe('1,234.57');
    }
  });
});
