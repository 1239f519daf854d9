// Every page of the site registers the service worker that keeps the whole
// site for play without the network.
if ('serviceWorker' in navigator)
  navigator.serviceWorker.register('sw.js');
