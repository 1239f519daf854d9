// Puts a game's windows into its page when the site is built, so the page
// paints them before the rules' WebAssembly module has arrived:
//   node prerender.mjs TEMPLATE.html SITE-DIR SCRIPT.js
// runs the page's own script (SCRIPT.js in the built site, with the built
// rules) against a small stand-in for the browser's document, and writes
// the windows it made into SITE-DIR/<name of TEMPLATE>. The page's script
// replaces them with live ones the moment the rules are ready, so the
// figures and the markup keep one source: the layout tables and the
// platform's own code.
import { createHash } from 'node:crypto';
import { readFileSync, realpathSync } from 'node:fs';
import { readFile, writeFile } from 'node:fs/promises';
import { register } from 'node:module';
import { basename, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [template, siteDir, script] = process.argv.slice(2);
// Node names a module by its real path, links resolved.
const site = pathToFileURL(realpathSync(resolve(siteDir)) + '/').href;

// The site's scripts are ES modules wherever the build folder lies.
register(`data:text/javascript,${encodeURIComponent(`
export async function load(url, context, next) {
  return next(url, url.startsWith(${JSON.stringify(site)}) && url.endsWith('.js')
    ? { ...context, format: 'module' } : context);
}`)}`);

// --- just enough of a document for the platform's window code ---

const voidTags = new Set(['img', 'br', 'input', 'meta', 'link']);
const kebab = (name) => name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
const escapeText = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttr = (s) => escapeText(s).replace(/"/g, '&quot;');

class Node {
  constructor() {
    this.parentNode = null;
  }

  remove() {
    if (this.parentNode)
      this.parentNode.childNodes.splice(this.parentNode.childNodes.indexOf(this), 1);
    this.parentNode = null;
  }
}

class Text extends Node {
  constructor(data) {
    super();
    this.data = String(data);
  }

  get textContent() {
    return this.data;
  }

  html() {
    return escapeText(this.data);
  }
}

function styleObject() {
  const props = new Map();
  const target = {
    setProperty: (name, value) => props.set(name, String(value)),
    getPropertyValue: (name) => props.get(name) ?? '',
    removeProperty: (name) => props.delete(name),
    get cssText() {
      return [...props].map(([k, v]) => `${k}: ${v};`).join(' ');
    },
  };
  return new Proxy(target, {
    get: (t, key) => (key in t ? t[key] : props.get(kebab(String(key))) ?? ''),
    set: (t, key, value) => {
      if (value === '' || value === null)
        props.delete(kebab(String(key)));
      else
        props.set(kebab(String(key)), String(value));
      return true;
    },
  });
}

class Element extends Node {
  constructor(tag) {
    super();
    this.tagName = tag.toUpperCase();
    this.localName = tag;
    this.childNodes = [];
    this.attributes = new Map();
    this.style = styleObject();
    this.dataset = new Proxy({}, {
      set: (t, key, value) => { this.attributes.set(`data-${kebab(String(key))}`, String(value)); return true; },
      get: (t, key) => this.attributes.get(`data-${kebab(String(key))}`),
      has: (t, key) => this.attributes.has(`data-${kebab(String(key))}`),
      deleteProperty: (t, key) => this.attributes.delete(`data-${kebab(String(key))}`),
    });
    const classes = () => (this.attributes.get('class') ?? '').split(/\s+/).filter(Boolean);
    const setClasses = (list) => this.attributes.set('class', list.join(' '));
    this.classList = {
      add: (...names) => setClasses([...new Set([...classes(), ...names])]),
      remove: (...names) => setClasses(classes().filter((c) => !names.includes(c))),
      toggle: (name, on = !classes().includes(name)) => {
        (on ? this.classList.add : this.classList.remove)(name);
        return on;
      },
      contains: (name) => classes().includes(name),
    };
  }

  get children() {
    return this.childNodes.filter((n) => n instanceof Element);
  }

  get className() {
    return this.attributes.get('class') ?? '';
  }

  set className(value) {
    this.attributes.set('class', value);
  }

  setAttribute(name, value) {
    this.attributes.set(name, String(value));
  }

  getAttribute(name) {
    return this.attributes.get(name) ?? null;
  }

  hasAttribute(name) {
    return this.attributes.has(name);
  }

  removeAttribute(name) {
    this.attributes.delete(name);
  }

  toggleAttribute(name, on = !this.attributes.has(name)) {
    if (on)
      this.attributes.set(name, '');
    else
      this.attributes.delete(name);
    return on;
  }

  append(...nodes) {
    for (const n of nodes)
      this.insertBefore(n, null);
  }

  appendChild(node) {
    return this.insertBefore(node, null);
  }

  prepend(...nodes) {
    for (const n of nodes.reverse())
      this.insertBefore(n, this.childNodes[0] ?? null);
  }

  insertBefore(node, before) {
    const n = node instanceof Node ? node : new Text(node);
    n.remove();
    n.parentNode = this;
    const at = before ? this.childNodes.indexOf(before) : -1;
    if (at < 0)
      this.childNodes.push(n);
    else
      this.childNodes.splice(at, 0, n);
    return n;
  }

  replaceChildren(...nodes) {
    for (const n of [...this.childNodes])
      n.remove();
    this.append(...nodes);
  }

  contains(node) {
    for (let n = node; n; n = n.parentNode)
      if (n === this)
        return true;
    return false;
  }

  get textContent() {
    return this.childNodes.map((n) => n.textContent).join('');
  }

  set textContent(value) {
    this.replaceChildren(String(value));
  }

  set innerHTML(value) {
    this.replaceChildren();
    this.rawHtml = String(value);
  }

  focus() {
    document.activeElement = this;
  }

  blur() {
    if (document.activeElement === this)
      document.activeElement = document.body;
  }

  // Tag names only: all the platform asks of the windows it builds.
  querySelectorAll(selector) {
    const found = [];
    if (!/^[a-z][a-z0-9]*$/i.test(selector))
      return found;
    const tag = selector.toUpperCase();
    const walk = (node) => {
      for (const n of node.childNodes ?? []) {
        if (n.tagName === tag)
          found.push(n);
        walk(n);
      }
    };
    walk(this);
    return found;
  }

  querySelector(selector) {
    return this.querySelectorAll(selector)[0] ?? null;
  }

  closest() {
    return null;
  }

  matches() {
    return false;
  }

  addEventListener() {}
  removeEventListener() {}
  setPointerCapture() {}
  getBoundingClientRect() {
    return { x: 0, y: 0, left: 0, top: 0, right: 0, bottom: 0, width: 0, height: 0 };
  }

  // Sizes the platform sets in pixels; what the browser would lay out from
  // text is not known here.
  get offsetWidth() {
    return parseFloat(this.style.width) || 0;
  }

  get offsetHeight() {
    return parseFloat(this.style.height) || 0;
  }

  get clientWidth() {
    return this.offsetWidth;
  }

  get clientHeight() {
    return this.offsetHeight;
  }

  html() {
    const attrs = [...this.attributes];
    const style = this.style.cssText;
    if (style)
      attrs.push(['style', style]);
    const open = `<${this.localName}${attrs.map(([k, v]) => (v === '' ? ` ${k}` : ` ${k}="${escapeAttr(v)}"`)).join('')}>`;
    if (voidTags.has(this.localName))
      return open;
    return `${open}${this.rawHtml ?? ''}${this.childNodes.map((n) => n.html()).join('')}</${this.localName}>`;
  }
}

// The properties the platform sets that are attributes in markup.
for (const [property, attribute, kind] of [
  ['id', 'id', 'string'], ['type', 'type', 'string'], ['src', 'src', 'string'], ['alt', 'alt', 'string'],
  ['href', 'href', 'string'], ['hidden', 'hidden', 'boolean'], ['inert', 'inert', 'boolean'],
  ['tabIndex', 'tabindex', 'number'], ['draggable', 'draggable', 'enumerated'],
]) {
  Object.defineProperty(Element.prototype, property, {
    get() {
      const v = this.attributes.get(attribute);
      if (kind === 'boolean')
        return v !== undefined;
      if (kind === 'number')
        return v === undefined ? 0 : Number(v);
      if (kind === 'enumerated')
        return v === 'true';
      return v ?? '';
    },
    set(value) {
      if (kind === 'boolean')
        this.toggleAttribute(attribute, Boolean(value));
      else
        this.attributes.set(attribute, String(value));
    },
  });
}

const noop = () => {};
const document = {
  documentElement: new Element('html'),
  body: new Element('body'),
  activeElement: null,
  title: '',
  visibilityState: 'visible',
  createElement: (tag) => new Element(tag),
  createTextNode: (data) => new Text(data),
  addEventListener: noop,
  removeEventListener: noop,
  querySelectorAll: () => [],
  querySelector: () => null,
  getElementById: () => null,
  fonts: { ready: Promise.resolve(), load: () => Promise.resolve([]) },
};
document.activeElement = document.body;

const page = basename(template);
Object.assign(globalThis, {
  document,
  window: globalThis,
  location: new URL(`http://localhost/${page}`),
  addEventListener: noop,
  removeEventListener: noop,
  dispatchEvent: noop,
  requestAnimationFrame: noop,
  cancelAnimationFrame: noop,
  matchMedia: () => ({ matches: false, addEventListener: noop, removeEventListener: noop }),
  ResizeObserver: class { observe() {} unobserve() {} disconnect() {} },
  visualViewport: { width: 800, height: 600, scale: 1, addEventListener: noop, removeEventListener: noop },
  innerWidth: 800,
  innerHeight: 600,
  getComputedStyle: (e) => e.style,
});
Object.defineProperty(globalThis, 'navigator', { value: { language: 'de-DE', languages: ['de-DE'] }, configurable: true });

// The rules' module fetches its .wasm beside it.
const webFetch = globalThis.fetch;
globalThis.fetch = async (url, options) => {
  const address = String(url);
  if (!address.startsWith('file:'))
    return webFetch(url, options);
  return new Response(await readFile(fileURLToPath(address)), { headers: { 'Content-Type': 'application/wasm' } });
};

await import(new URL(script, site).href);

// --- the windows into the page ---

// The platform centres a window by measuring the page; here the browser
// does it from the window's outer size, to the same rounding.
function centreByStyle(e) {
  if (e.classList.contains('window')) {
    e.style.left = `max(0px, round((100% - ${e.style.width}) / 2, 1px))`;
    e.style.top = `max(0px, round((100% - ${e.style.height}) / 2, 1px))`;
  }
  for (const child of e.children)
    centreByStyle(child);
}

// What holds the focus at the start is drawn as focused before there is a
// focus to hold.
if (document.activeElement !== document.body)
  document.activeElement.setAttribute('data-focused', '');

// What is hidden at the start (menus, a second window) is never painted
// before the live windows take over: the page would only read it.
function dropHidden(e) {
  for (const child of [...e.children]) {
    if (child.hidden)
      child.remove();
    else
      dropHidden(child);
  }
}

const made = document.body.children.filter((e) => !e.hidden);
if (!made.length)
  throw new Error(`${script} made nothing to put into ${page}`);
for (const e of made) {
  dropHidden(e);
  centreByStyle(e);
  // Seen and not yet usable: no input, nothing for a screen reader, until
  // the live windows take its place.
  e.setAttribute('data-prerendered', '');
  e.setAttribute('inert', '');
}
// The painted windows carry their small pictures (the icons) in the page:
// a fetch of its own, begun while the page is read, slows the first frame.
const markup = made.map((e) => e.html()).join('\n').replace(/<img src="([^":]+\.png)"/g, (tag, file) =>
  `<img src="data:image/png;base64,${readFileSync(join(siteDir, file)).toString('base64')}"`);

let text = await readFile(template, 'utf8');
// The page's style sheet goes into the page too: a sheet of its own would
// hold the first paint back until it has been fetched.
text = text.replace(/<link rel="stylesheet" href="([^"]+)">/g, (link, href) => {
  const sheet = readFileSync(join(siteDir, href), 'utf8');
  return `<style>\n${sheet.trimEnd()}\n</style>`;
});
// What the page loads waits until its windows are on screen (afterpaint.js,
// put in after them); it is fetched all at once then.
const loads = [];
const fetches = [];
text = text.replace(/<link rel="(?:preload|modulepreload)"[^>]*>\n|<script type="module"[^>]*><\/script>\n/g, (tag) => {
  // What is preloaded as a fetch the loader fetches itself, and the page
  // takes it from there (rulesModule in desktop.js).
  const fetched = /^<link rel="preload" href="([^"]+)" as="fetch"/.exec(tag);
  if (fetched) {
    fetches.push(fetched[1]);
    return '';
  }
  // A module named for preloading becomes a module script of its own,
  // fetched as early: WebKit hands a page a module that an earlier page
  // preloaded without asking the server or the service worker, so a reload
  // after a new build ran the old build's modules under the new page.
  const preloaded = /^<link rel="modulepreload" href="([^"]+)">/.exec(tag);
  loads.push(preloaded ? `<script type="module" src="${preloaded[1]}"></script>\n` : tag);
  return '';
});
if (!loads.length)
  throw new Error(`${template} loads no script`);
const loader = readFileSync(fileURLToPath(new URL('afterpaint.js', import.meta.url)), 'utf8');
text = text.replace(/<title>[^<]*<\/title>/, `<title>${escapeText(document.title)}</title>`);
if (!text.includes('</body>'))
  throw new Error(`${template} has no </body>`);
if (!text.includes('</head>'))
  throw new Error(`${template} has no </head>`);
// No frame before the windows have been read whole: a page that arrives in
// pieces, or whose reading the browser breaks off to draw, would otherwise
// show the bare desktop or half a window first.
text = text.replace('</head>', '<link rel="expect" href="#after-first-paint" blocking="render">\n</head>');
const inline = `\n${loader.trimEnd()}\n`;
const fetchList = fetches.length ? ` data-fetch="${escapeAttr(fetches.join(' '))}"` : '';
text = text.replace('</body>', `${markup}\n<template id="after-first-paint"${fetchList}>\n${loads.join('')}</template>\n`
  + `<script>${inline}</script>\n</body>`);
// The page's policy lets that one inline script run, by its hash, and no other.
const policy = /(<meta http-equiv="Content-Security-Policy" content="[^"]*script-src [^;"]*)/;
if (!policy.test(text))
  throw new Error(`${template} has no Content-Security-Policy with a script-src`);
text = text.replace(policy, `$1 'sha256-${createHash('sha256').update(inline).digest('base64')}'`);
await writeFile(join(siteDir, page), text);
process.exit(0);
