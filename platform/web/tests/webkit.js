// WebKit for the engine tests: Debian's WebKitGTK MiniBrowser driven by its
// WebDriver server (webkit2gtk-driver) through selenium-webdriver over
// classic WebDriver, on an X server of its own (the browser has no headless
// mode); or, where a test needs a kept profile or a script first in every
// page, a small browser of the tests' own on the same WebKitGTK
// (webkit-host.py). A small stand-in for the part of puppeteer's page that
// the tests use, so the same test runs in all three engines.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';

const { Builder, Key } = webdriver;


export const MiniBrowser = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const Driver = process.env.WEBKITWEBDRIVER ?? '/usr/bin/WebKitWebDriver';
const Host = fileURLToPath(new URL('webkit-host.py', import.meta.url));

// Waits for what a child process prints on a stream until it matches, with
// a deadline.
function awaitOutput(stream, pattern, what, ms = 20_000) {
  return new Promise((done, fail) => {
    let text = '';
    const timer = setTimeout(() => fail(new Error(`${what}: nothing after ${ms} ms (${text.trim()})`)), ms);
    stream.on('data', (chunk) => {
      text += chunk;
      const m = pattern.exec(text);
      if (m) {
        clearTimeout(timer);
        done(m);
      }
    });
  });
}

function freePort() {
  return new Promise((done, fail) => {
    const s = createServer();
    s.once('error', fail);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => done(port));
    });
  });
}

// Waits until a local port takes connections, with a deadline.
async function accepting(port, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const open = await new Promise((done) => {
      const socket = connect(port, '127.0.0.1', () => {
        socket.destroy();
        done(true);
      });
      socket.once('error', () => done(false));
    });
    if (open)
      return;
    if (Date.now() > until)
      throw new Error(`nothing listens on port ${port} after ${ms} ms`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

function deadline(promise, ms, what) {
  let timer;
  return Promise.race([promise, new Promise((done, fail) => {
    timer = setTimeout(() => fail(new Error(`${what}: no answer after ${ms} ms`)), ms);
  })]).finally(() => clearTimeout(timer));
}

// The browser's language comes from the C library's locale; a German one is
// made for the run (the machine need not have it), unless the tag is one
// the C library has already, such as "C".
let locales = null;
function localeEnvironment(lang) {
  if (/^C(\.|$)|^POSIX$/.test(lang))
    return { LANG: lang, LC_ALL: lang };
  if (!locales) {
    locales = mkdtempSync(join(tmpdir(), 'engine-locales-'));
    process.on('exit', () => rmSync(locales, { recursive: true, force: true }));
  }
  const [language, charset = 'UTF-8'] = lang.split('.');
  execFileSync('localedef', ['-i', language, '-f', charset, join(locales, lang)], { stdio: 'ignore' });
  return { LOCPATH: locales, LANG: lang, LC_ALL: lang };
}

// Puppeteer's names of keys as WebDriver's key values.
function keyValue(name) {
  const named = {
    Enter: Key.ENTER, Tab: Key.TAB, Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT, Escape: Key.ESCAPE,
    ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
    Space: ' ', Backspace: Key.BACK_SPACE,
  };
  if (name in named)
    return named[name];
  let m = /^Key([A-Z])$/.exec(name);
  if (m)
    return m[1].toLowerCase();
  m = /^Digit([0-9])$/.exec(name);
  if (m)
    return m[1];
  m = /^Numpad([0-9])$/.exec(name);
  if (m)
    return Key[`NUMPAD${m[1]}`];
  m = /^F([0-9]{1,2})$/.exec(name);
  if (m)
    return Key[`F${m[1]}`];
  if ([...name].length === 1)
    return name;
  throw new Error(`no WebDriver key for ${name}`);
}

// The source of a function to call with the arguments, or of an expression,
// as a script that WebDriver runs in the page and that answers when its
// promise settles.
function script({ fn, expression }) {
  const run = expression === undefined ? `(${fn}).apply(null, args)` : `(${expression})`;
  return `const done = arguments[arguments.length - 1];
const args = Array.prototype.slice.call(arguments, 0, -1);
Promise.resolve().then(() => ${run})
  .then((value) => done({ value: value === undefined ? null : value }), (e) => done({ error: String(e && e.stack || e) }));`;
}

class Page {
  constructor(driver) {
    this.driver = driver;
    const actions = () => driver.actions({ async: true });
    const point = (x, y) => ({ x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 });
    this.mouse = {
      move: (x, y) => actions().move(point(x, y)).perform(),
      down: () => actions().press().perform(),
      up: () => actions().release().perform(),
      click: (x, y) => actions().move(point(x, y)).press().release().perform(),
    };
    this.keyboard = {
      down: (key) => actions().keyDown(keyValue(key)).perform(),
      up: (key) => actions().keyUp(keyValue(key)).perform(),
      press: (key) => actions().keyDown(keyValue(key)).keyUp(keyValue(key)).perform(),
    };
  }

  // A function with its arguments, or an expression given as a string, as
  // puppeteer takes them.
  evaluate(fn, ...args) {
    return this.run(typeof fn === 'string' ? { expression: fn } : { fn: String(fn) }, args);
  }

  async run(source, args) {
    const answer = await this.driver.executeAsyncScript(script(source), ...args);
    if (answer.error)
      throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  }

  // A plain predicate, polled in the page until it holds.
  async waitForFunction(fn, { polling = 50, timeout = 20_000 } = {}, ...args) {
    await this.driver.manage().setTimeouts({ script: timeout + 10_000 });
    try {
      return await this.run({ fn: `(polling, timeout, ...args) => new Promise((done, fail) => {
        const fn = (${fn});
        const until = performance.now() + timeout;
        const test = () => {
          const value = fn(...args);
          if (value)
            done(value);
          else if (performance.now() > until)
            fail(new Error('the condition did not come about: ' + fn));
          else
            setTimeout(test, polling);
        };
        test();
      })` }, [polling, timeout, ...args]);
    } finally {
      await this.driver.manage().setTimeouts({ script: 30_000 });
    }
  }

  goto(url) {
    return this.driver.get(url);
  }

  reload() {
    return this.driver.navigate().refresh();
  }

  title() {
    return this.driver.getTitle();
  }
}

// Starts an X server, the driver and a browser; answers { page, close }.
// With HOST, the tests' own browser: HOST.profile 'kept' keeps the session's
// data (the HTTP cache among them) in a folder of the run, as a browser's
// own profile does, 'private' keeps none, as MiniBrowser does; HOST.first is
// a script run first in every page.
export async function launchWebKit({ lang = 'de_DE.UTF-8', width = 800, height = 600, host } = {}) {
  const closers = [];
  const close = async () => {
    for (const c of closers.reverse())
      await c().catch(() => {});
  };
  try {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    closers.push(async () => xvfb.kill());
    const [, display] = await awaitOutput(xvfb.stdio[3], /^(\d+)\n/, 'Xvfb');
    const port = await freePort();
    const env = { ...process.env, DISPLAY: `:${display}`, ...localeEnvironment(lang) };
    delete env.WAYLAND_DISPLAY;
    if (host) {
      const folder = mkdtempSync(join(tmpdir(), 'webkit-host-'));
      // Last, once the browser has gone.
      closers.unshift(async () => rmSync(folder, { recursive: true, force: true }));
      if (host.profile === 'kept')
        env.WEBKIT_HOST_PROFILE = join(folder, 'profile');
      if (host.first) {
        env.WEBKIT_HOST_FIRST = join(folder, 'first.js');
        writeFileSync(env.WEBKIT_HOST_FIRST, host.first);
      }
    }
    const server = spawn(Driver, [`--port=${port}`], { env, stdio: ['ignore', 'pipe', 'pipe'] });
    closers.push(async () => server.kill());
    await accepting(port, 20_000);
    // Without --automation MiniBrowser never answers the session request;
    // the tests' own browser allows automation itself.
    const browser = host ? { binary: Host, args: [] } : { binary: MiniBrowser, args: ['--automation'] };
    const driver = await deadline(new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': browser,
    }).build(), 60_000, 'a WebKit session');
    closers.push(() => driver.quit());
    await driver.manage().setTimeouts({ script: 30_000, pageLoad: 60_000 });
    await driver.manage().window().setRect({ width, height });
    return { page: new Page(driver), close };
  } catch (error) {
    await close();
    throw error;
  }
}
