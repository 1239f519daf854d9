// The site's service worker: every file of the site is kept on install, so
// a page once loaded plays without the network and installs as an app.
// The build fills in the list and a version made from the files' contents.
const version = 'spiele-@VERSION@';
const files = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(version);
    await cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key !== version)
        await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith((async () => {
    const kept = await caches.match(event.request, { cacheName: version, ignoreSearch: true });
    return kept ?? fetch(event.request);
  })());
});
