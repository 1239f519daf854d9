// Put into the page by the site's build, after its windows: starts what the
// page loads (held in the template before it) once the windows are drawn,
// and keeps every input given to the painted windows until the live ones
// take it (Application.run in desktop.js). Fetched and run while the first
// frame was being drawn, the scripts and the rules held that frame back.
// All of it is still fetched at once.
{
  const held = document.getElementById('after-first-paint');

  // Each input as it came, with its own moment; a pointer movement that
  // the browser merged from several counts as several.
  const kept = [];
  const fields = ['key', 'code', 'location', 'repeat', 'isComposing', 'ctrlKey', 'shiftKey', 'altKey', 'metaKey',
    'button', 'buttons', 'detail', 'clientX', 'clientY', 'screenX', 'screenY',
    'pointerId', 'pointerType', 'isPrimary', 'width', 'height', 'pressure'];
  const keep = (event) => {
    const merged = event.type === 'pointermove' && event.getCoalescedEvents?.();
    for (const e of merged?.length ? merged : [event]) {
      const input = { type: event.type, time: e.timeStamp };
      for (const f of fields)
        if (f in e)
          input[f] = e[f];
      kept.push(input);
    }
    event.stopImmediatePropagation();
    // The browser's own keys (with Ctrl or Meta, the function keys) stay
    // the browser's, as in the live page; a pointer going down or moving
    // keeps its default, so that the mouse events follow it.
    const browsers = event.ctrlKey || event.metaKey || /^F([1-9]|1[12])$/.test(event.key);
    if (!/^pointer/.test(event.type) && !browsers)
      event.preventDefault();
  };
  const types = ['keydown', 'keyup', 'pointerdown', 'pointermove', 'pointerup', 'pointercancel',
    'mousedown', 'mouseup', 'click', 'dblclick', 'contextmenu'];
  for (const type of types)
    addEventListener(type, keep, true);
  held.takeInput = () => {
    for (const type of types)
      removeEventListener(type, keep, true);
    return kept.splice(0);
  };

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
    for (const file of held.dataset.fetch?.split(' ') ?? []) {
      held.fetched[file] = fetch(file);
      // Its failure is the page's that takes it (rulesModule); a page whose
      // scripts do not run (opened as a file) says so in its note instead.
      held.fetched[file].catch(() => {});
    }
    const loads = document.importNode(held.content, true);
    if (location.protocol === 'file:')
      for (const script of loads.querySelectorAll('script'))
        script.addEventListener('error', notPlayable);
    document.head.append(loads);
  };
  // A page loaded out of sight paints nothing until it is shown, so it
  // loads at once.
  if (document.visibilityState !== 'visible') {
    start();
  } else {
    // The first frame with the windows in it, once the browser has drawn
    // it: the task after its animation frame. Waiting for the browser's
    // report of that paint, which comes when the frame is on screen, cost
    // 10 to 20 ms more.
    requestAnimationFrame(() => {
      const after = new MessageChannel();
      after.port1.onmessage = start;
      after.port2.postMessage(null);
    });
    // Where no animation frame comes (a test holding the page's timers),
    // the report of that paint starts it.
    if (PerformanceObserver.supportedEntryTypes?.includes('paint')) {
      new PerformanceObserver((list) => {
        if (list.getEntriesByName('first-contentful-paint').length)
          start();
      }).observe({ type: 'paint', buffered: true });
    }
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden')
        start();
    });
    // Should no frame come, the page still starts.
    setTimeout(start, 3000);
  }
}
