// What the browser tests of both pages share: the site's address, the
// page's own log (whose errors and warnings fail a test), the figures of the
// layout tables, and places measured in the page.
import { readFileSync } from 'node:fs';
import { test as base, expect } from '@playwright/test';
import { enginesOwnReport, reportViolations } from './violations.js';

export const test = base.extend({
  baseURL: async ({}, use) => use(process.env.SITE_URL),
  // The page's errors so far; a test that causes one on purpose takes it out.
  problems: async ({}, use) => use([]),
  page: async ({ page, problems }, use) => {
    await page.addInitScript(reportViolations);
    page.on('pageerror', (error) => {
      if (!enginesOwnReport.test(String(error)))
        problems.push(String(error));
    });
    page.on('console', (message) => {
      if ((message.type() === 'error' || message.type() === 'warning') && !enginesOwnReport.test(message.text()))
        problems.push(message.text());
    });
    await use(page);
    expect(problems, 'errors or warnings in the page').toEqual([]);
  },
});

export { expect };
export { tableGeometry } from './tables.js';

// A component's rectangle relative to the top left of another element.
export async function rectIn(locator, origin) {
  const [a, b] = await Promise.all([locator.boundingBox(), origin.boundingBox()]);
  return { x: a.x - b.x, y: a.y - b.y, width: a.width, height: a.height };
}

export function expectWithinOnePixel(actual, expected, what) {
  for (const key of Object.keys(expected))
    expect(Math.abs(actual[key] - expected[key]), `${what}: ${key} ${actual[key]} for ${expected[key]}`)
      .toBeLessThanOrEqual(1);
}

// The size of a text in the font of an element, as the page draws it.
export function textSize(locator) {
  return locator.evaluate((e) => {
    const probe = document.createElement('span');
    probe.style.font = getComputedStyle(e).font;
    probe.style.whiteSpace = 'pre';
    probe.style.display = 'inline-block';
    probe.style.lineHeight = getComputedStyle(e).lineHeight;
    probe.textContent = e.textContent;
    document.body.append(probe);
    const r = probe.getBoundingClientRect();
    probe.remove();
    return { width: r.width, height: r.height };
  });
}

// Time in the page stands still from here on and moves only as the test
// says; the page's timers fire as it moves.
export async function stopTime(page) {
  const now = await page.evaluate(() => Date.now());
  await page.clock.pauseAt(now + 1000);
}

// A picture of the page for a look after the run, in the test output's
// screenshots/ folder and attached to the report.
export async function keepScreenshot(page, name) {
  const info = test.info();
  const path = `${info.project.outputDir}/screenshots/${name}.png`;
  await page.screenshot({ path });
  await info.attach(name, { path, contentType: 'image/png' });
}

// axe-core's findings on the page as it is now: none may be a violation.
export async function expectAccessible(page, state) {
  // Run as the test's own code: the page's policy lets no script tag of
  // it in.
  await page.evaluate(readFileSync(new URL('../../../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8'));
  const { violations, passes } = await page.evaluate(async () => {
    const result = await window.axe.run(document);
    return {
      violations: result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`),
      passes: result.passes.length,
    };
  });
  expect(violations, state).toEqual([]);
  // It looked at the page at all.
  expect(passes, state).toBeGreaterThan(10);
}
