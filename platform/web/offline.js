// Every page of the site registers the service worker that keeps the whole
// site for play without the network. Without it the page still plays, only
// not offline, so a refusal is no error of the page.
if ('serviceWorker' in navigator)
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('offline play not available:', error));
