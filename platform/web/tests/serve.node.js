// The site's own server against what a browser, a typo or another page on
// the machine may send it. Run with Node's test runner.
import assert from 'node:assert/strict';
import { appendFileSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ask, startServer } from './server.js';

// A small site beside a secret: links out of it and into it, a folder with
// its own index, and a link that is its own target.
function fixture() {
  const top = mkdtempSync(join(tmpdir(), 'serve-'));
  const site = join(top, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true });
  mkdirSync(join(top, 'outside'));
  writeFileSync(join(site, 'index.html'), '<!DOCTYPE html><title>start</title>');
  writeFileSync(join(site, 'a.txt'), 'inside\n');
  writeFileSync(join(site, 'sub', 'index.html'), '<!DOCTYPE html><title>sub</title>');
  writeFileSync(join(top, 'outside', 'secret.txt'), 'secret\n');
  symlinkSync(join(top, 'outside', 'secret.txt'), join(site, 'file-out'));
  symlinkSync(join(top, 'outside'), join(site, 'folder-out'));
  symlinkSync('a.txt', join(site, 'file-in'));
  symlinkSync('loop', join(site, 'loop'));
  // The folder served may itself be reached through a link.
  symlinkSync(site, join(top, 'site-link'));
  return { top, site };
}

describe('serve.mjs', () => {
  let files;
  let server;
  before(async () => {
    files = fixture();
    server = await startServer(join(files.top, 'site-link'));
  });
  after(async () => {
    await server?.stop();
    rmSync(files.top, { recursive: true, force: true });
  });

  it('answers an address that names no file with 400 and goes on serving', async () => {
    for (const target of ['/%', '/a%', '/%E4', '/%GG', '/a.txt%', '//', '/sub//', '//a.txt', '/a%00.txt',
      'http://[::1', 'http://localhost//', '*']) {
      const { status, headers } = await ask(server.address, target);
      assert.equal(status, 400, target);
      assert.equal(headers['x-content-type-options'], 'nosniff', target);
      assert.ok(server.alive(), `the server ended after ${target}: ${server.output()}`);
    }
    const { status, body } = await ask(server.address, '/a.txt');
    assert.equal(status, 200);
    assert.equal(String(body), 'inside\n');
    // The absolute form and escapes that decode well still name their file.
    for (const target of ['http://localhost/a.txt', '/%61.txt', '/a.txt?x=%', '/sub/'])
      assert.equal((await ask(server.address, target)).status, 200, target);
  });

  it('serves no file whose real path lies outside the real folder', async () => {
    for (const target of ['/file-out', '/folder-out/secret.txt', '/../outside/secret.txt', '/%2e%2e/outside/secret.txt']) {
      const { status, body } = await ask(server.address, target);
      assert.equal(status, 403, target);
      assert.doesNotMatch(String(body), /secret/, target);
    }
    // Inside, a link is served as its target.
    assert.equal(String((await ask(server.address, '/file-in')).body), 'inside\n');
  });

  it('tells a file that is not there from one that cannot be read', async () => {
    for (const [target, status] of [['/nothing.txt', 404], ['/a.txt/x', 404], ['/sub', 404], ['/loop', 500]])
      assert.equal((await ask(server.address, target)).status, status, target);
  });

  it('answers GET and HEAD alone; every other method is refused with the ones allowed', async () => {
    const got = await ask(server.address, '/a.txt');
    assert.equal(got.headers['content-length'], '7');
    assert.equal(got.headers['content-type'], 'text/plain; charset=utf-8');
    assert.equal(got.headers['x-content-type-options'], 'nosniff');
    const head = await ask(server.address, '/a.txt', { method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal(head.headers['content-length'], '7');
    assert.equal(head.body.length, 0);
    for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS', 'TRACE', 'PROPFIND']) {
      const { status, headers, body } = await ask(server.address, '/a.txt', { method });
      assert.equal(status, 405, method);
      assert.equal(headers.allow, 'GET, HEAD', method);
      assert.equal(headers['x-content-type-options'], 'nosniff', method);
      assert.doesNotMatch(String(body), /inside/, method);
    }
  });

  it('sends a file whole again only once it has changed since the browser had it', async () => {
    const first = await ask(server.address, '/sub/index.html');
    const tag = first.headers.etag;
    assert.match(tag, /^"[\w-]+"$/);
    assert.equal(first.headers['cache-control'], 'no-cache');
    for (const known of [tag, `W/${tag}`, `"other", ${tag}`]) {
      const again = await ask(server.address, '/sub/index.html', { headers: { 'If-None-Match': known } });
      assert.equal(again.status, 304, known);
      assert.equal(again.body.length, 0, known);
    }
    appendFileSync(join(files.site, 'sub', 'index.html'), '<p>changed');
    const changed = await ask(server.address, '/sub/index.html', { headers: { 'If-None-Match': tag } });
    assert.equal(changed.status, 200);
    assert.match(String(changed.body), /changed/);
    assert.notEqual(changed.headers.etag, tag);
  });
});
