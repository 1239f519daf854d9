// The site as a whole in every engine: both pages under their policy.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { eventually, inEachEngine, until } from './engines.js';

const ready = (page) => until(page, () => document.activeElement?.dataset.component === 'Button1');

inEachEngine('the site', ({ page, url, problems }) => {
  it('plays both pages under their policy, and what it refuses is an error of the page', async () => {
    for (const file of ['wippbalken.html', 'tippjagd.html']) {
      await page().goto(url(file));
      await ready(page());
      assert.deepEqual(problems(), [], file);
      // An inline script of no known hash, a picture from another origin;
      // each refused by both policies, the declared one and the header's.
      const ran = await page().evaluate(() => {
        const script = document.createElement('script');
        script.textContent = 'window.inlineRan = true;';
        document.body.append(script);
        document.body.append(Object.assign(document.createElement('img'), { src: 'http://127.0.0.2:9/x.png' }));
        return window.inlineRan === true;
      });
      assert.equal(ran, false, file);
      await eventually(() => problems().length === 4, () => `${file}: ${problems()}`);
      const refused = [...problems()].sort();
      for (const at of [0, 1])
        assert.match(refused[at], /^refused by the page's policy: img-src http:\/\/127\.0\.0\.2:9\/x\.png$/, file);
      for (const at of [2, 3])
        assert.match(refused[at], /^refused by the page's policy: script-src(-elem)? inline$/, file);
      // Caused on purpose.
      problems().length = 0;
    }
  });
});
