import { test, expect, expectAccessible } from './fixtures.js';

const games = [
  { page: 'wippbalken.html', name: 'Wackelbalken', ready: 'Neu', play: 'Neu',
    played: { component: 'Panel2', text: 'Bewege die Maus über das Feld unter dieser Leiste.' } },
  { page: 'tippjagd.html', name: 'Fingerjagd', ready: 'Start', play: 'Start',
    played: { component: 'Button1', text: 'Stop' } },
];

async function ready(page, game) {
  await expect(page.locator('[data-component=Form1]').getByRole('button', { name: game.ready, exact: true })).toBeFocused();
}

test('the start page links both games', async ({ page }) => {
  await page.goto('./');
  for (const game of games)
    await expect(page.getByRole('link', { name: game.name })).toHaveAttribute('href', game.page);
  await expectAccessible(page, 'start page');
});

test('once loaded, both games play without the network', async ({ page, context }) => {
  await page.goto('./');
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  await page.reload();
  await expect.poll(() => page.evaluate(() => navigator.serviceWorker.controller !== null)).toBe(true);

  await context.setOffline(true);
  for (const game of games) {
    await page.goto(game.page);
    await ready(page, game);
    await page.locator('[data-component=Form1]').getByRole('button', { name: game.play, exact: true }).click();
    await expect(page.locator(`[data-component=${game.played.component}]`)).toHaveText(game.played.text);
  }
  await page.reload();
  await ready(page, games[1]);
  await page.goto('./');
  await expect(page.getByRole('link', { name: 'Wackelbalken' })).toBeVisible();
});

// A policy's directives by name, each with its sources.
const directives = (policy) => Object.fromEntries(policy.split(';').map((d) => d.trim().split(/\s+/))
  .map(([name, ...sources]) => [name, sources]));

test('every page declares a strict policy and is sent with it', async ({ page }) => {
  for (const file of ['./', 'wippbalken.html', 'tippjagd.html']) {
    const response = await page.goto(file);
    const declared = await page.evaluate(() =>
      document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? null);
    expect(declared, file).not.toBeNull();
    expect(response.headers()['content-security-policy'], file).toBe(declared);
    const policy = directives(declared);
    // Scripts from the site alone: no strings made code, no inline script
    // but the page's own by its hash, nothing from another origin.
    const inline = file === './' ? [] : [expect.stringMatching(/^'sha256-[A-Za-z0-9+/]{43}='$/)];
    expect(policy['script-src'], file).toEqual(["'self'", ...(file === './' ? [] : ["'wasm-unsafe-eval'"]), ...inline]);
    expect(policy['default-src'], file).toEqual(["'self'"]);
    for (const [name, sources] of Object.entries(policy))
      for (const source of sources)
        expect(source, `${file}: ${name}`).toMatch(/^('self'|'none'|'unsafe-inline'|'wasm-unsafe-eval'|'sha256-.*'|data:)$/);
  }
});

for (const game of games) {
  test(`${game.name} plays under its policy, and what the policy refuses fails a test`, async ({ page, problems }) => {
    await page.goto(game.page);
    await ready(page, game);
    await page.locator('[data-component=Form1]').getByRole('button', { name: game.play, exact: true }).click();
    await expect(page.locator(`[data-component=${game.played.component}]`)).toHaveText(game.played.text);
    expect(problems).toEqual([]);

    // An inline script of no known hash, a picture from another origin.
    const ran = await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true;';
      document.body.append(script);
      document.body.append(Object.assign(document.createElement('img'), { src: 'http://127.0.0.2:9/x.png' }));
      return window.inlineRan === true;
    });
    expect(ran).toBe(false);
    // Each refused by both policies, the declared one and the header's.
    await expect.poll(() => [...problems].sort()).toEqual([
      ...Array(2).fill(expect.stringMatching(/^refused by the page's policy: img-src http:\/\/127\.0\.0\.2:9\/x\.png$/)),
      ...Array(2).fill(expect.stringMatching(/^refused by the page's policy: script-src(-elem)? inline$/)),
    ]);
    // Caused on purpose.
    problems.length = 0;
  });

  test(`${game.name} can be installed as an app`, async ({ page }) => {
    await page.goto(game.page);
    await ready(page, game);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    const cdp = await page.context().newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    expect(manifest.errors).toEqual([]);
    const parsed = JSON.parse(manifest.data);
    expect(parsed).toMatchObject({ name: game.name, start_url: game.page, display: 'standalone' });
    for (const icon of parsed.icons) {
      const response = await page.request.get(icon.src);
      expect(response.headers()['content-type']).toBe('image/png');
      const size = (await response.body()).subarray(16, 24);
      expect(`${size.readUInt32BE(0)}x${size.readUInt32BE(4)}`).toBe(icon.sizes);
    }
    // Test browsers run without a profile, which no site can change.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    expect(installabilityErrors.filter((e) => e.errorId !== 'in-incognito')).toEqual([]);
  });

  test(`${game.name} loads under 200 KB besides its font, its rules under 100 KB`, async ({ page }) => {
    const sizes = new Map();
    page.on('response', async (response) => {
      const url = new URL(response.url());
      sizes.set(url.pathname, (await response.body()).length);
    });
    await page.goto(game.page);
    await ready(page, game);
    await expect.poll(() => [...sizes.keys()].some((p) => p.endsWith('.wasm'))).toBe(true);
    await expect.poll(() => page.evaluate(() => document.fonts.status)).toBe('loaded');
    await page.waitForLoadState('networkidle');
    const total = [...sizes].filter(([path]) => !path.endsWith('.woff2')).reduce((sum, [, n]) => sum + n, 0);
    const wasm = [...sizes].find(([path]) => path.endsWith('.wasm'))[1];
    test.info().annotations.push({ type: 'weight', description: `${total} bytes, rules ${wasm} bytes` });
    expect(total).toBeLessThan(200 * 1024);
    expect(wasm).toBeLessThan(100 * 1024);
  });
}
