// Put into the page by the site's build, after its windows: starts what the
// page loads (held in the template before it) once the windows are on screen.
// Fetched and run while the first frame was being drawn, the scripts and
// the rules held that frame back. All of it is still fetched at once.
{
  const held = document.getElementById('after-first-paint');
  let started = false;
  // Opened as a file, a browser may load none of the page's scripts (Chromium
  // does not): the page then says how to open it instead of looking ready.
  const notPlayable = () => {
    if (document.querySelector('.opened-as-file'))
      return;
    const note = document.createElement('p');
    note.className = 'opened-as-file';
    note.setAttribute('role', 'alert');
    note.textContent = 'Dieser Browser spielt die Seite nicht als Datei (file://). Öffne sie über einen '
      + 'Webserver: im Projekt mit scripts/web.sh (dann http://localhost:8080/) oder mit einem beliebigen '
      + 'statischen Webserver für den Ordner der Seite.';
    document.body.append(note);
  };
  const start = () => {
    if (started)
      return;
    started = true;
    // The rules' WebAssembly is fetched here, once: a preload link and
    // emscripten's own fetch differ in how they ask, and some browsers
    // then fetch it twice.
    held.fetched = {};
    for (const file of held.dataset.fetch?.split(' ') ?? [])
      held.fetched[file] = fetch(file);
    const loads = document.importNode(held.content, true);
    if (location.protocol === 'file:')
      for (const script of loads.querySelectorAll('script'))
        script.addEventListener('error', notPlayable);
    document.head.append(loads);
  };
  // A page loaded out of sight paints nothing until it is shown, so it
  // loads at once; so does a browser that does not report its paints.
  if (document.visibilityState !== 'visible' || !PerformanceObserver.supportedEntryTypes?.includes('paint')) {
    start();
  } else {
    // The first contentful paint, not the first paint: on a busy machine the
    // desktop's background can be painted a frame before the windows.
    new PerformanceObserver((list) => {
      if (list.getEntriesByName('first-contentful-paint').length)
        start();
    }).observe({ type: 'paint', buffered: true });
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden')
        start();
    });
    // Should no paint be reported, the page still starts.
    setTimeout(start, 3000);
  }
}
