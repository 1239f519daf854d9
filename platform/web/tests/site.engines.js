// The site as a whole in every engine: both pages under their policy; the
// offline copy, which gives the origin back to another server, shows a new
// build at the first reload and never a mix of two, and loads each file
// once a visit; a page opened as a file plays or says how to open it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, it } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { serve } from '../serve.mjs';
import { eventually, inEachEngine, site, until } from './engines.js';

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
  // It counts the engine's reports as they come, which WebKit's driver
  // does not pass on.
}, { engines: ['Chromium', 'Firefox'] });

// --- the offline copy ---

const scratch = mkdtempSync(join(tmpdir(), 'site-'));
after(() => rmSync(scratch, { recursive: true, force: true }));
let copies = 0;
const copyOfSite = () => {
  const folder = join(scratch, String(++copies));
  cpSync(site, folder, { recursive: true });
  return folder;
};

const versionOf = (folder) => readFileSync(join(folder, 'sw.js'), 'utf8').match(/'(spiele-[0-9a-f]+)'/)[1];
const filesOf = (folder) => Object.keys(JSON.parse(readFileSync(join(folder, 'sw.js'), 'utf8')
  .match(/const files = (\{[^}]*\})/)[1]));

// Serves FOLDER and counts, by path, the files sent whole.
async function serveCounting(folder, port = 0) {
  const server = await serve(folder, port);
  const sent = new Map();
  server.on('request', (request, response) => response.on('finish', () => {
    if (request.method === 'GET' && response.statusCode === 200) {
      const path = request.url.replace(/\?.*$/, '');
      sent.set(path, (sent.get(path) ?? 0) + 1);
    }
  }));
  const { port: actual } = server.address();
  return {
    port: actual, sent,
    url: (file) => `http://localhost:${actual}/${file}`,
    // The network goes away.
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }),
  };
}

// Each file sent whole at most once, the worker's own script aside (the
// browser asks for it at every load, to see whether it changed).
function assertOncePerVisit(server, what) {
  const twice = [...server.sent].filter(([path, n]) => path !== '/sw.js' && n > 1);
  assert.deepEqual(twice, [], `${what}: sent more than once`);
}

// The next build: both pages, the platform and both games' scripts changed,
// each change marked; the worker written again as the build writes it.
function rebuild(folder) {
  for (const page of ['tippjagd.html', 'wippbalken.html']) {
    const file = join(folder, page);
    writeFileSync(file, readFileSync(file, 'utf8').replace('<meta charset="utf-8">\n', '$&<meta name="bau" content="B">\n'));
  }
  for (const script of ['desktop.js', 'tippjagd.js', 'wippbalken.js'])
    writeFileSync(join(folder, script), `${readFileSync(join(folder, script), 'utf8')}\n`
      + `globalThis.bau = { ...globalThis.bau, '${script}': 'B' };\n`);
  execFileSync(process.execPath, [fileURLToPath(new URL('../sitecache.mjs', import.meta.url)),
    fileURLToPath(new URL('../sw.js', import.meta.url)), folder]);
}

// Which build the page and its scripts came from.
const builds = (page) => page.evaluate(() => ({
  page: document.querySelector('meta[name=bau]')?.content ?? 'A', scripts: globalThis.bau ?? {},
}));
const buildA = { page: 'A', scripts: {} };
const buildB = (game) => ({ page: 'B', scripts: { 'desktop.js': 'B', [`${game}.js`]: 'B' } });

// Polls FN in the page, which may be async, until it is true.
async function untilIn(page, fn, what) {
  const deadline = Date.now() + 20_000;
  while (!(await page.evaluate(fn))) {
    if (Date.now() > deadline)
      assert.fail(`not so within 20 s: ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// The worker of VERSION is in charge with its copy alone, and the page under it.
async function keptAs(page, version) {
  await untilIn(page, `(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === 'activated'
      && JSON.stringify(await caches.keys()) === JSON.stringify([${JSON.stringify(version)}]);
  })()`, `the worker of ${version} in charge`);
}

// Another project served on the same port: pages of its own (its start
// page, anders.html), and no sw.js (GONE: 404 or 410).
async function anotherProject(port, gone) {
  const server = createServer((request, response) => {
    if (['/', '/index.html', '/anders.html'].includes(request.url)) {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end('<!DOCTYPE html><html lang="de"><link rel="icon" href="data:,"><title>anders</title><p>Ein anderes Projekt</p></html>');
    } else {
      response.writeHead(request.url === '/sw.js' ? gone : 404).end();
    }
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', done);
  });
  return () => new Promise((done) => {
    server.close(done);
    server.closeAllConnections();
  });
}

// The addresses that the copy holds, sorted.
const copyOf = (page, version) => page.evaluate(async (version) => {
  const cache = await caches.open(version);
  return (await cache.keys()).map((request) => request.url).sort();
}, version);
const addressesOf = (server, folder) => filesOf(folder).map((file) => server.url(file === './' ? '' : file)).sort();

// The offline copy's tests; ONCE: the browser has an HTTP cache, from which
// the worker takes what the page has loaded, so that each file is sent once
// a visit.
function offlineCopy({ page, gather }, { once }) {
  it(once ? 'fills its copy with each file sent once, from what the page has loaded' : 'fills its copy whole', async () => {
    const folder = copyOfSite();
    const server = await serveCounting(folder);
    try {
      await page().goto(server.url('tippjagd.html'));
      await ready(page());
      await keptAs(page(), versionOf(folder));
      if (once)
        assertOncePerVisit(server, 'first visit');
      // Every file came, and the copy holds each.
      for (const file of filesOf(folder))
        assert.ok(server.sent.has(`/${file === './' ? '' : file}`), file);
      assert.deepEqual(await copyOf(page(), versionOf(folder)), addressesOf(server, folder));
    } finally {
      await server.close();
    }
    await gather();
  });

  it('shows a new build at the first reload, and offline the build it has kept, never a mix', async () => {
    const folder = copyOfSite();
    const server = await serveCounting(folder);
    try {
      await page().goto(server.url('tippjagd.html'));
      await ready(page());
      await keptAs(page(), versionOf(folder));
      await page().reload();
      await ready(page());
      assert.deepEqual(await builds(page()), buildA);

      rebuild(folder);
      server.sent.clear();
      await page().reload();
      await ready(page());
      assert.deepEqual(await builds(page()), buildB('tippjagd'), 'the first reload after the build');
      await keptAs(page(), versionOf(folder));
      if (once)
        assertOncePerVisit(server, 'the first reload after the build');
      // A reload more, the new worker in charge: still the new build whole.
      await page().reload();
      await ready(page());
      assert.deepEqual(await builds(page()), buildB('tippjagd'), 'the second reload after the build');
    } finally {
      await server.close();
    }
    // The network gone: the copy of the new build, whole, for either game;
    // the one game not loaded since the build was in the browser's cache as
    // it was before.
    for (const game of ['tippjagd', 'wippbalken']) {
      await page().goto(server.url(`${game}.html`));
      await ready(page());
      assert.deepEqual(await builds(page()), buildB(game), `${game} offline`);
    }
    await gather();
  });

  it('gives the origin back to another server on the same port', async () => {
    // The start page reloaded, or a page that the site never had.
    for (const [gone, visit] of [[404, ''], [410, ''], [404, 'anders.html']]) {
      const server = await serveCounting(copyOfSite());
      await page().goto(server.url(''));
      await untilIn(page(), 'navigator.serviceWorker.ready.then(() => true)', 'a worker');
      await page().reload();
      await until(page(), () => navigator.serviceWorker.controller !== null);
      // The other project's own cache on that origin.
      await page().evaluate(() => caches.open('ihr-eigener'));
      await server.close();

      const close = await anotherProject(server.port, gone);
      try {
        await page().goto(server.url(visit));
        assert.equal(await page().evaluate(() => document.body.textContent), 'Ein anderes Projekt', `${gone} /${visit}`);
        await untilIn(page(), `(async () => (await navigator.serviceWorker.getRegistrations()).length === 0
          && JSON.stringify(await caches.keys()) === '["ihr-eigener"]')()`, `${gone} /${visit}: the worker and its copy gone`);
      } finally {
        await close();
      }
      await gather();
    }
  });
}

// WebKit in a profile of its own, as a browser keeps one: MiniBrowser,
// driven, runs as a private window, which WebKit keeps without an HTTP
// cache.
inEachEngine('the offline site', (context) => offlineCopy(context, { once: true }),
  { webkit: { profile: 'kept' } });
// There the page's files are in no cache that the worker can read, so it
// fetches each again (docs/platforms.md); all else holds.
inEachEngine('the offline site in a private window', (context) => offlineCopy(context, { once: false }),
  { engines: ['WebKit'], webkit: { profile: 'private' } });

inEachEngine('the site opened as a file', ({ page, problems }) => {
  it('plays, or says on the page how to open it', async (t) => {
    for (const game of ['wippbalken', 'tippjagd']) {
      await page().goto(pathToFileURL(join(site, `${game}.html`)).href);
      await until(page(), () => document.activeElement?.dataset.component === 'Button1'
        || document.querySelector('.opened-as-file') !== null);
      const note = await page().evaluate(() => {
        const shown = document.querySelector('.opened-as-file');
        return shown && { text: shown.textContent, role: shown.getAttribute('role'), seen: shown.checkVisibility() };
      });
      t.diagnostic(`${game}: ${note ? 'says how to open it' : 'plays'}`);
      if (note) {
        assert.deepEqual({ ...note, text: undefined }, { text: undefined, role: 'alert', seen: true }, game);
        assert.match(note.text, /scripts\/web\.sh.*statischen Webserver/, game);
        // Nothing looks ready that is not.
        assert.equal(await page().evaluate(() => document.querySelectorAll('[data-prerendered][inert]').length), 2);
      }
    }
    // The loads the browser refused are what the note is about, and a file
    // has no offline copy, which the page says in a warning; whatever else
    // went wrong still fails the block.
    await page().goto('about:blank');
    problems().splice(0, Infinity,
      ...problems().filter((p) => !/from origin 'null' has been blocked by CORS policy|net::ERR_FAILED|offline play not available/.test(p)));
  });
});
