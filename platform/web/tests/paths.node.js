// The site's build steps and its server from a checkout whose path has a
// space, a letter beyond ASCII, or a link on the way: each step as the
// build runs it, on a copy of the tools and of the built site (so
// scripts/web.sh --build first). Run with Node's test runner.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { ask, startServer } from './server.js';

const repo = fileURLToPath(new URL('../../../', import.meta.url));
const builtSite = process.env.SITE_DIR ?? join(repo, 'build-web/site');

// The site's scripts are modules by the build's word, not by a newer Node's
// guess from their syntax (Debian's own Node guesses nothing).
const strict = process.allowedNodeEnvironmentFlags.has('--no-experimental-detect-module')
  ? ['--no-experimental-detect-module'] : [];

// A checkout of what the steps need at TOP/REAL, used through TOP/USED.
const layouts = [
  { name: 'a space', real: 'mit Leerzeichen', used: 'mit Leerzeichen' },
  { name: 'the letter ü', real: 'Spiele für alle', used: 'Spiele für alle' },
  { name: 'a link', real: 'wirklich', used: 'verlinkt' },
];

describe('the site from an unusual path', () => {
  const top = mkdtempSync(join(tmpdir(), 'paths-'));
  after(() => rmSync(top, { recursive: true, force: true }));

  for (const layout of layouts) {
    it(`builds its steps and serves through ${layout.name}`, async () => {
      const real = join(top, layout.real);
      for (const file of ['platform/web/xpmpng.mjs', 'platform/web/prerender.mjs', 'platform/web/sitecache.mjs',
        'platform/web/serve.mjs', 'platform/web/afterpaint.js', 'platform/web/sw.js',
        'balance/web/wippbalken.html', 'balance/icon/mainicon.xpm'])
        cpSync(join(repo, file), join(real, file));
      mkdirSync(join(real, 'build'));
      cpSync(builtSite, join(real, 'build/site'), { recursive: true });
      for (const made of ['wippbalken-32.png', 'wippbalken-192.png', 'wippbalken-512.png', 'wippbalken.html', 'sw.js'])
        rmSync(join(real, 'build/site', made));
      if (layout.used !== layout.real)
        symlinkSync(real, join(top, layout.used));
      const at = (path) => join(top, layout.used, path);
      const site = at('build/site');

      const node = (script, ...args) => execFileSync(process.execPath, [...strict, at(script), ...args], { stdio: 'pipe' });
      node('platform/web/xpmpng.mjs', at('balance/icon/mainicon.xpm'), join(site, 'wippbalken'), '32', '192', '512');
      for (const size of [32, 192, 512])
        assert.equal(readFileSync(join(site, `wippbalken-${size}.png`)).readUInt32BE(16), size);
      node('platform/web/prerender.mjs', at('balance/web/wippbalken.html'), site, 'wippbalken.js');
      node('platform/web/sitecache.mjs', at('platform/web/sw.js'), site);
      assert.match(readFileSync(join(site, 'sw.js'), 'utf8'), /"wippbalken\.html"/);

      const server = await startServer(site, at('platform/web/serve.mjs'));
      try {
        const page = await ask(server.address, '/wippbalken.html');
        assert.equal(page.status, 200);
        assert.match(String(page.body), /data-prerendered/);
      } finally {
        await server.stop();
      }
    });
  }
});
