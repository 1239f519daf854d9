// The site's service worker: a page once loaded plays without the network
// and installs as an app. The build fills in every file of the site with
// the SHA-256 of its contents, and a version made from them all.
const version = 'spiele-@VERSION@';
const files = @FILES@;

const prefix = 'spiele-';
const own = new Map(Object.entries(files).map(([file, hash]) => [new URL(file, self.location).href, hash]));
const address = (request) => request.url.replace(/[?#].*$/s, '');

async function sha256(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// RESPONSE if it is the file of this build, so the copy is never a mix of two.
async function ofThisBuild(response, hash) {
  return response?.ok && (await sha256(response)) === hash ? response : null;
}

// Each file from what the browser has already (the copy of the build
// before, its HTTP cache, which the page has just filled), and from the
// network only where that is not this build's file.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const before = (await caches.keys()).filter((key) => key.startsWith(prefix) && key !== version);
    const cache = await caches.open(version);
    try {
      await Promise.all([...own].map(async ([url, hash]) => {
        let found = null;
        for (const key of before)
          found ??= await ofThisBuild(await (await caches.open(key)).match(url), hash);
        found ??= await ofThisBuild(await fetch(url, { cache: 'force-cache' }).catch(() => null), hash);
        found ??= await ofThisBuild(await fetch(url, { cache: 'no-cache' }), hash);
        if (!found)
          throw new Error(`${url} on the server is not of ${version}`);
        await cache.put(url, found);
      }));
    } catch (error) {
      await caches.delete(version);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith(prefix) && key !== version)
        await caches.delete(key);
    await self.clients.claim();
  })());
});

// What the server holds now, by this very script there: 'same' (this build),
// 'other' (another build, or anything else it answers), 'gone' (no such
// script: the origin serves something else now) or 'none' (no answer).
async function onServer() {
  let response;
  try {
    response = await fetch(self.location.href, { cache: 'no-cache' });
  } catch {
    return 'none';
  }
  if (response.status === 404 || response.status === 410)
    return 'gone';
  return response.ok && (await response.text()).includes(`'${version}'`) ? 'same' : 'other';
}

// The worker leaves, with its copy, and the origin is the server's alone.
async function leave() {
  await self.registration.unregister();
  for (const key of await caches.keys())
    if (key.startsWith(prefix))
      await caches.delete(key);
}

// Where each page's files come from, by the page's client: all from the
// copy, or all from the network, as the page itself came.
const sources = new Map();
const remember = (client, source) => client && sources.set(client, source);
const fromCopy = (request) => caches.match(address(request), { cacheName: version });

async function page(event) {
  const held = await onServer();
  if (held === 'gone') {
    await leave();
    return fetch(event.request);
  }
  if (held === 'other') {
    try {
      const response = await fetch(event.request);
      remember(event.resultingClientId, 'network');
      return response;
    } catch {
      // Gone in between: the copy, whole.
    }
  }
  remember(event.resultingClientId, 'copy');
  return (await fromCopy(event.request)) ?? fetch(event.request);
}

async function part(event) {
  let source = sources.get(event.clientId);
  if (!source) {
    // A page from before this worker: its files as a page loaded now gets them.
    source = ['same', 'none'].includes(await onServer()) ? 'copy' : 'network';
    remember(event.clientId, source);
  }
  // A page of the network's build takes nothing from the copy, not even
  // when the network fails.
  return (source === 'copy' && (await fromCopy(event.request))) || fetch(event.request);
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  const ours = own.has(address(event.request));
  if (event.request.mode === 'navigate') {
    if (ours)
      event.respondWith(page(event));
    else
      event.waitUntil(onServer().then((held) => held === 'gone' && leave()));
  } else if (ours) {
    event.respondWith(part(event));
  }
});
