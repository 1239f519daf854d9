// Every page of the site registers the service worker that keeps the whole
// site for play without the network. Without it the page still plays, only
// not offline, so a refusal is no error of the page. Registered once the
// page is idle: the worker fetches the whole site as it installs, which
// would otherwise share the start with the page's own loads.
if ('serviceWorker' in navigator) {
  const register = () => navigator.serviceWorker.register('sw.js')
    .catch((error) => console.warn('offline play not available:', error));
  (globalThis.requestIdleCallback ?? setTimeout)(register);
}
