import { test, expect } from './fixtures.js';

test('the start page links both games', async ({ page }) => {
  await page.goto('./');
  await expect(page.getByRole('link', { name: 'Wackelbalken' })).toHaveAttribute('href', 'wippbalken.html');
  await expect(page.getByRole('link', { name: 'Fingerjagd' })).toHaveAttribute('href', 'tippjagd.html');
});

test('the key rules run in the browser against a page object', async ({ page }) => {
  await page.goto('./');
  const shown = await page.evaluate(async () => {
    const { default: load } = await import('./tippjagd-rules.js');
    const rules = await load();
    const shown = {};
    const ticker = [];
    const window = {
      setTargetText: (t) => { shown.target = t; },
      setTimeText: (t) => { shown.time = t; },
      setPointsText: (t) => { shown.points = t; },
      setButtonCaption: (t) => { shown.caption = t; },
      lettersChosen: () => true,
      deductionChosen: () => true,
      setTickerEnabled: (on) => { ticker.push(on); return ''; },
      requestFocus: () => {},
      showError: (message) => { shown.error = message; },
    };
    const game = new rules.KeyGame(window);
    game.FormCreate();
    game.Button1Click();
    const target = shown.target;
    game.Button1KeyDown(target.charCodeAt(0), 0);
    game.Button1KeyPress(target.toLowerCase().charCodeAt(0));
    const afterHit = { ...shown, ticker: [...ticker], state: game.state() };
    game.delete();
    return { target, afterHit };
  });
  expect(shown.target).toMatch(/^[A-Z]$/);
  expect(shown.afterHit).toMatchObject({ time: '10', points: '1', caption: 'Stop', ticker: [true] });
  expect(shown.afterHit.state).toMatchObject({ Stopped: false, TimeLeft: 10, Points: 1 });
});
