// A static file server for the built site on localhost, for play and for
// the browser tests: node serve.mjs FOLDER [PORT]. Port 0 takes a free one;
// the first line printed is the site's address.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { realpathSync } from 'node:fs';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

const methods = ['GET', 'HEAD'];
const pagePolicy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/;

// The decoded path of a request's target (origin form "/a/b?q" or absolute
// form "http://host/a/b"), or null where it names no file: a broken escape,
// an empty segment, a NUL.
function targetPath(target) {
  let path;
  if (target.startsWith('/')) {
    path = target.replace(/[?#].*$/s, '');
  } else {
    try {
      path = new URL(target).pathname;
    } catch {
      return null;
    }
  }
  try {
    path = decodeURIComponent(path);
  } catch {
    return null;
  }
  if (!path.startsWith('/') || path.includes('\0') || path.includes('//'))
    return null;
  return path;
}

const inside = (folder, file) => file === folder || file.startsWith(folder + sep);
// What the file system says of a file that is not there.
const missing = (error) => ['ENOENT', 'ENOTDIR', 'ENAMETOOLONG'].includes(error?.code);

export async function serve(folder, port = 0, host = '127.0.0.1') {
  const root = resolve(folder);
  const realRoot = await realpath(root);

  async function answer(request, response) {
    const plain = (status, extra = {}) => {
      const body = `${status}\n`;
      response.writeHead(status, {
        'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(body), ...extra,
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    };
    if (!methods.includes(request.method))
      return plain(405, { Allow: methods.join(', ') });
    let path = targetPath(request.url);
    if (path === null)
      return plain(400);
    if (path.endsWith('/'))
      path += 'index.html';
    const file = normalize(join(root, path));
    if (!inside(root, file))
      return plain(403);
    let body;
    let real;
    try {
      // A link is followed only as far as the real folder reaches.
      real = await realpath(file);
      if (!inside(realRoot, real))
        return plain(403);
      if (!(await stat(real)).isFile())
        return plain(404);
      body = await readFile(real);
    } catch (error) {
      return plain(missing(error) ? 404 : 500);
    }
    // Always asked for afresh, and sent again only when it has changed: what
    // the browser has already it keeps (the service worker fills its copy
    // from there).
    const tag = `"${createHash('sha256').update(body).digest('base64url').slice(0, 27)}"`;
    const fresh = { ETag: tag, 'Cache-Control': 'no-cache' };
    const known = request.headers['if-none-match']?.split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (known?.includes(tag) || known?.includes('*')) {
      response.writeHead(304, fresh);
      response.end();
      return;
    }
    const headers = {
      'Content-Type': types[extname(real)] ?? 'application/octet-stream',
      'Content-Length': body.length,
      ...fresh,
    };
    // A page's own policy, which it declares for any static host, goes out
    // as a header too.
    const policy = extname(real) === '.html' && pagePolicy.exec(body.toString('utf8'));
    if (policy)
      headers['Content-Security-Policy'] = policy[1];
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  }

  const server = createServer((request, response) => {
    response.setHeader('X-Content-Type-Options', 'nosniff');
    answer(request, response).catch(() => {
      if (!response.headersSent)
        response.writeHead(500);
      response.end();
    });
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

// Run as a program, also from a path with spaces, other letters or links.
if (process.argv[1] && realpathSync(process.argv[1]) === realpathSync(fileURLToPath(import.meta.url))) {
  const [folder = '.', port = '0'] = process.argv.slice(2);
  const server = await serve(folder, Number(port));
  const { port: actual } = server.address();
  console.log(`http://localhost:${actual}/`);
}
