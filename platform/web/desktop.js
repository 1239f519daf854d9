// The platform's application object and windows, drawn inside the page:
// a desktop area with the windows, their title bars and frames, activation
// and the keyboard focus, a task bar at the bottom, the default error box,
// and the end of the program. Knows nothing of either game.

import { isTab } from './controls.js';
import { atMoment } from './ticker.js';
import { WindowMenu } from './windowmenu.js';

const FixedFrame = 3;
const SizeFrame = 4;
const CaptionHeight = 18 + 1;
const MenuHeight = 19;

let nextId = 0;
function uniqueId(stem) {
  return `${stem}-${++nextId}`;
}

function element(tag, className, parent) {
  const e = document.createElement(tag);
  if (className)
    e.className = className;
  if (parent)
    parent.append(e);
  return e;
}

// The application's title from the program's file name, as the platform
// makes it: no folder, nothing from the first point on, the first character
// as it is and the rest in lower case. Kept here, not taken from the rules'
// module as the native front ends take it from platform/core: the page's
// own is smaller than the code it would bring into each module.
export function programTitle(path) {
  let name = path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
  const point = name.indexOf('.');
  if (point >= 0)
    name = name.slice(0, point);
  return name.slice(0, 1) + name.slice(1).toLowerCase();
}

// Tab and the arrow keys, which move the focus in a window.
function movesFocus(ev) {
  if (isTab(ev))
    return !ev.ctrlKey && !ev.altKey && !ev.metaKey;
  return ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp'].includes(ev.key);
}

const errorIcon = `<svg width="32" height="32" viewBox="0 0 32 32" aria-hidden="true">
<circle cx="16" cy="16" r="14" fill="#ff0000" stroke="#800000"/>
<path d="M10 10 L22 22 M22 10 L10 22" stroke="#ffffff" stroke-width="3.5"/></svg>`;

// The options for a game's rules module (emscripten's) that make it take
// its WebAssembly from the fetch the page's loader began (afterpaint.js).
export function rulesModule(file) {
  const fetched = document.getElementById('after-first-paint')?.fetched?.[file];
  if (!fetched)
    return {};
  return {
    instantiateWasm(imports, receive) {
      fetched.then(async (response) => {
        const copy = response.clone();
        // A server that names no type for it leaves only the slower way.
        const { instance, module } = await WebAssembly.instantiateStreaming(response, imports)
          .catch(async () => WebAssembly.instantiate(await copy.arrayBuffer(), imports));
        receive(instance, module);
      });
      return {};
    },
  };
}

// The input that the painted windows kept (afterpaint.js), handed to the
// live ones in order, each as at its own moment, as if they had been there
// from the first paint: keys go to the focus, the pointer to what lies under
// it or what captured it. What the browser would do of its own for a
// pointer going down (the focus, the capture, the mouse events that follow)
// is done here, since it does nothing of that for a made event.
function deliverEarlyInput(inputs) {
  if (!inputs.length)
    return;
  const proto = Element.prototype;
  const own = { set: proto.setPointerCapture, release: proto.releasePointerCapture, has: proto.hasPointerCapture };
  const captors = new Map();
  proto.setPointerCapture = function setPointerCapture(id) {
    captors.set(id, this);
    // The pointer itself may still be held.
    try {
      own.set.call(this, id);
    } catch {
      // gone since
    }
  };
  proto.releasePointerCapture = function releasePointerCapture(id) {
    if (captors.get(id) === this)
      captors.delete(id);
    try {
      own.release.call(this, id);
    } catch {
      // gone since
    }
  };
  proto.hasPointerCapture = function hasPointerCapture(id) {
    return captors.get(id) === this;
  };
  let mousePointer;
  // After a pointer going down was refused, no mouse events follow it
  // until it comes up; the click still does.
  let mouseRefused = false;
  try {
    for (const input of inputs) {
      const { type, time, ...init } = input;
      const options = { ...init, bubbles: true, cancelable: true, composed: true, view: window };
      const pointer = type.startsWith('pointer');
      const key = type.startsWith('key');
      const mouse = !pointer && !key;
      if (pointer && input.pointerType === 'mouse')
        mousePointer = input.pointerId;
      if (mouse && mouseRefused && type !== 'click') {
        if (type === 'mouseup')
          mouseRefused = false;
        continue;
      }
      const captor = captors.get(pointer ? input.pointerId : mouse ? mousePointer : undefined);
      const target = key ? document.activeElement ?? document.body
        : captor ?? document.elementFromPoint(input.clientX, input.clientY) ?? document.documentElement;
      const made = pointer ? new PointerEvent(type, options) : mouse ? new MouseEvent(type, options)
        : new KeyboardEvent(type, options);
      atMoment(time, () => {
        target.dispatchEvent(made);
        if (type === 'pointerdown' && input.pointerType === 'mouse')
          mouseRefused = made.defaultPrevented;
        if (type === 'mousedown' && input.button === 0 && !made.defaultPrevented) {
          const focusable = target.closest('button, [tabindex]');
          if (focusable)
            focusable.focus();
          else
            document.activeElement?.blur();
        }
        if ((type === 'pointerup' || type === 'pointercancel') && captor) {
          captors.delete(input.pointerId);
          captor.dispatchEvent(new PointerEvent('lostpointercapture', options));
        }
      });
    }
  } finally {
    Object.assign(proto, { setPointerCapture: own.set, releasePointerCapture: own.release, hasPointerCapture: own.has });
  }
}

export class Application {
  // title: the text of the task-bar button and of the error box.
  constructor({ title, icon }) {
    // The windows that the site's build put into the page give way to the
    // live ones.
    for (const e of document.querySelectorAll('[data-prerendered]'))
      e.remove();
    this.icon = icon;
    this.windows = [];
    this.mainWindow = null;
    this.activeWindow = null;
    this.minimized = false;
    this.terminated = false;
    this.onTerminate = [];
    this.errors = [];

    this.desktop = element('main', 'desktop', document.body);
    // The right and the middle button change nothing, and the browser's
    // own menu never opens over the program.
    this.taskbar = element('footer', 'taskbar', document.body);
    for (const area of [this.desktop, this.taskbar]) {
      area.addEventListener('contextmenu', (ev) => ev.preventDefault());
      area.addEventListener('mousedown', (ev) => {
        if (ev.button !== 0)
          ev.preventDefault();
      });
    }
    this.desktop.setAttribute('aria-label', 'Desktop');
    this.taskbar.setAttribute('aria-label', 'Taskleiste');
    this.taskButton = element('button', null, this.taskbar);
    this.taskButton.type = 'button';
    this.taskButton.dataset.component = 'TaskButton';
    this.taskButton.setAttribute('aria-pressed', 'true');
    const img = element('img', null, this.taskButton);
    img.src = icon;
    img.alt = '';
    img.draggable = false;
    this.taskText = element('span', null, this.taskButton);
    this.taskButton.addEventListener('mousedown', (e) => e.preventDefault());
    this.taskButton.addEventListener('click', () => {
      if (this.minimized)
        this.restore();
      else if (this.isActive())
        this.minimize();
      else
        this.mainWindow?.activate();
    });
    this.title = title;

    // Windows stay within reach when the page gets smaller.
    this.scale = 1;
    addEventListener('resize', () => {
      this.fit();
      for (const w of this.windows)
        w.keepOnDesktop();
    });
  }

  get title() {
    return this.taskText.textContent;
  }

  set title(text) {
    this.taskText.textContent = text;
    document.title = text;
  }

  // A window of the application, from its definition; the first one made
  // is the main window.
  createForm(definition) {
    const form = new FormWindow(this, definition);
    this.windows.push(form);
    if (!this.mainWindow)
      this.mainWindow = form;
    return form;
  }

  isActive() {
    return !this.minimized && this.activeWindow !== null;
  }

  // Enters the message loop, which first shows the main window, and then
  // hands it what was given to the painted windows before.
  run() {
    this.fit();
    this.mainWindow.show();
    deliverEarlyInput(document.getElementById('after-first-paint')?.takeInput?.() ?? []);
  }

  // A page too small for the largest window, as first made, shows the whole
  // desktop area scaled down as one, so every window fits and every control
  // keeps its place; the windows go on working in their own pixels.
  fit() {
    if (!this.designSize) {
      const size = (w, side) => parseFloat(w.element.style[side]) || 0;
      this.designSize = {
        width: Math.max(...this.windows.map((w) => size(w, 'width'))),
        height: Math.max(...this.windows.map((w) => size(w, 'height'))),
      };
    }
    const width = innerWidth;
    const height = innerHeight - this.taskbar.offsetHeight;
    this.scale = Math.min(1, width / this.designSize.width, height / this.designSize.height);
    const s = this.desktop.style;
    if (this.scale < 1) {
      s.transformOrigin = '0 0';
      s.transform = `scale(${this.scale})`;
      s.right = 'auto';
      s.bottom = 'auto';
      s.width = `${width / this.scale}px`;
      s.height = `${height / this.scale}px`;
    } else {
      for (const property of ['transformOrigin', 'transform', 'right', 'bottom', 'width', 'height'])
        s[property] = '';
    }
  }

  // Hides all windows into the task bar; the program runs on.
  minimize() {
    if (this.minimized || this.terminated)
      return;
    this.minimized = true;
    this.taskButton.setAttribute('aria-pressed', 'false');
    for (const w of this.windows)
      w.element.hidden = true;
    this.setActive(null);
    this.taskButton.focus();
  }

  restore() {
    if (!this.minimized)
      return;
    this.minimized = false;
    this.taskButton.setAttribute('aria-pressed', 'true');
    for (const w of this.windows)
      w.element.hidden = !w.visible;
    this.mainWindow.activate();
  }

  setActive(form) {
    if (this.activeWindow === form)
      return;
    this.activeWindow?.element.classList.remove('active');
    this.activeWindow = form;
    form?.element.classList.add('active');
  }

  // Windows stack by their layer (stay-on-top above the ordinary ones) and,
  // within it, by the order they were last brought to the front.
  raise(form) {
    this.windows = this.windows.filter((w) => w !== form).concat(form);
    let z = 10;
    for (const onTop of [false, true])
      for (const w of this.windows)
        if (w.stayOnTop === onTop)
          w.element.style.zIndex = String(z++);
  }

  // The platform's default error handler: a modal box with the error icon,
  // the application's title, the message as the rules' bindings word it for
  // every front end (ending in a full stop) and OK; the program goes on
  // behind it.
  showError(message) {
    this.errors.push(message);
    if (this.errors.length === 1)
      this.showNextError();
  }

  showNextError() {
    const box = element('dialog', 'messagebox', document.body);
    box.dataset.component = 'ErrorBox';
    box.setAttribute('role', 'alertdialog');
    const bar = element('div', 'titlebar', box);
    const caption = element('span', 'caption', bar);
    caption.id = uniqueId('caption');
    caption.textContent = this.title;
    box.setAttribute('aria-labelledby', caption.id);
    const body = element('div', 'message', box);
    body.innerHTML = errorIcon;
    const text = element('span', null, body);
    text.id = uniqueId('message');
    text.textContent = this.errors[0];
    box.setAttribute('aria-describedby', text.id);
    const buttons = element('div', 'buttons', box);
    const ok = element('button', 'control button', buttons);
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.dataset.component = 'OK';
    const before = document.activeElement;
    const close = () => box.close();
    ok.addEventListener('click', close);
    ok.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        if (e.key === 'Enter')
          close();
      }
    });
    ok.addEventListener('keyup', (e) => {
      if (e.key === ' ')
        close();
    });
    box.addEventListener('close', () => {
      box.remove();
      this.errors.shift();
      if (before && before.isConnected)
        before.focus();
      if (this.errors.length)
        this.showNextError();
    });
    box.showModal();
    ok.focus();
  }

  // Closing the main window ends the program: its windows go, and a line
  // offers to start it again.
  terminate() {
    if (this.terminated)
      return;
    this.terminated = true;
    for (const done of this.onTerminate)
      done();
    const caption = this.mainWindow.caption;
    this.desktop.replaceChildren();
    this.taskbar.remove();
    const line = element('p', 'ended', this.desktop);
    line.dataset.component = 'Ended';
    line.append(`${caption} wurde beendet.`);
    const again = element('button', null, line);
    again.type = 'button';
    again.textContent = 'Neu starten';
    again.addEventListener('click', () => location.reload());
    again.focus();
  }
}

// One window: frame, title bar with icon, caption and buttons, an optional
// menu bar, and the client area that holds the controls.
//   definition: { name, caption, width, height, outerSize, sizeable,
//                 minimize, maximize, stayOnTop, role }
export class FormWindow {
  constructor(app, definition) {
    this.app = app;
    this.definition = definition;
    this.name = definition.name;
    this.stayOnTop = Boolean(definition.stayOnTop);
    this.sizeable = Boolean(definition.sizeable);
    this.frame = this.sizeable ? SizeFrame : FixedFrame;
    this.visible = false;
    this.shownBefore = false;
    this.isMinimized = false;
    this.isMaximized = false;
    this.controls = new Map();
    this.activeControl = null;
    this.focusOrder = null;
    this.onClose = () => this.hide();
    this.onShow = [];

    const e = element('section', 'window', app.desktop);
    this.element = e;
    e.hidden = true;
    e.dataset.component = definition.name;
    e.setAttribute('role', definition.role ?? 'region');
    e.style.setProperty('--frame', `${this.frame}px`);
    e.tabIndex = -1;
    if (this.sizeable)
      e.classList.add('sizeable');

    const bar = element('div', 'titlebar', e);
    this.titleBar = bar;
    const icon = element('img', null, bar);
    icon.src = app.icon;
    icon.alt = '';
    icon.draggable = false;
    this.captionElement = element('span', 'caption', bar);
    this.captionElement.id = uniqueId('caption');
    this.captionElement.textContent = definition.caption;
    e.setAttribute('aria-labelledby', this.captionElement.id);
    const command = (name, label) => {
      const b = element('button', null, bar);
      b.type = 'button';
      b.tabIndex = -1;
      b.dataset.command = name;
      b.setAttribute('aria-label', label);
      b.addEventListener('mousedown', (ev) => ev.preventDefault());
      b.addEventListener('pointerdown', (ev) => ev.stopPropagation());
      return b;
    };
    if (definition.minimize)
      command('minimize', 'Minimieren').addEventListener('click', () => this.minimizeButton());
    if (definition.maximize) {
      this.maximizeButton = command('maximize', 'Maximieren');
      this.maximizeButton.addEventListener('click', () => this.toggleMaximized());
    }
    command('close', 'Schließen').addEventListener('click', () => this.close());

    this.client = element('div', 'client', e);
    if (definition.outerSize) {
      this.outerWidth = definition.width;
      this.outerHeight = definition.height;
    } else {
      this.client.style.width = `${definition.width}px`;
      this.client.style.height = `${definition.height}px`;
    }
    this.applySize();

    // Activation: a press anywhere in the window activates it; a press on
    // what cannot take the focus leaves the focus where the window keeps it.
    e.addEventListener('pointerdown', () => this.activate({ focus: false }), { capture: true });
    e.addEventListener('mousedown', (ev) => {
      if (ev.button !== 0)
        return;
      if (!ev.target.closest('button, [role=menuitem], [role=menuitemradio], [role=menuitemcheckbox]')) {
        ev.preventDefault();
        this.focusActiveControl();
      }
    });
    e.addEventListener('focusin', (ev) => {
      this.app.setActive(this);
      if (this.controls.has(ev.target.dataset.component))
        this.activeControl = ev.target;
    });
    e.addEventListener('focus', () => {
      // The window itself passes the focus on to its active control.
      if (this.activeControl)
        this.activeControl.focus();
    });
    e.addEventListener('keydown', (ev) => {
      if (this.focusOrder && this.focusOrder.handle(ev))
        ev.preventDefault();
      // A window that holds the focus itself, having no control that can
      // take it, keeps it: Tab and the arrows lead nowhere.
      else if (ev.target === e && movesFocus(ev))
        ev.preventDefault();
    });

    this.makeMovable();
    if (this.sizeable)
      this.makeSizeable();
    this.windowMenu = new WindowMenu(this);
  }

  get caption() {
    return this.captionElement.textContent;
  }

  // The outer size in pixels from the client area or the definition.
  applySize() {
    const s = this.element.style;
    if (this.outerWidth !== undefined) {
      s.width = `${this.outerWidth}px`;
      s.height = `${this.outerHeight}px`;
    } else {
      const menu = this.menuBar ? MenuHeight : 0;
      s.width = `${this.definition.width + 2 * this.frame}px`;
      s.height = `${this.definition.height + 2 * this.frame + CaptionHeight + menu}px`;
    }
  }

  // The menu bar's place, between the title bar and the client area.
  attachMenuBar(menuBar) {
    this.menuBar = menuBar;
    this.element.insertBefore(menuBar.element, this.client);
    this.applySize();
  }

  // A control made by the caller, placed at its rectangle in the client
  // area (or in a control of it) and known by its component name.
  place(control, rect, parent = this.client) {
    control.classList.add('control');
    control.dataset.component = rect.name;
    control.style.left = `${rect.left}px`;
    control.style.top = `${rect.top}px`;
    if (rect.width !== undefined) {
      control.style.width = `${rect.width}px`;
      control.style.height = `${rect.height}px`;
    }
    parent.append(control);
    this.controls.set(rect.name, control);
    return control;
  }

  control(name) {
    return this.controls.get(name);
  }

  // The desktop area the window may use.
  area() {
    return { width: this.app.desktop.clientWidth, height: this.app.desktop.clientHeight };
  }

  moveTo(left, top) {
    this.left = Math.round(left);
    this.top = Math.round(top);
    this.element.style.left = `${this.left}px`;
    this.element.style.top = `${this.top}px`;
  }

  // At least a piece of the title bar stays within reach.
  keepOnDesktop() {
    if (this.left === undefined || this.isMaximized)
      return;
    const { width, height } = this.area();
    const w = this.element.offsetWidth;
    this.moveTo(Math.min(Math.max(this.left, 40 - w), width - 40),
                Math.min(Math.max(this.top, 0), height - CaptionHeight));
  }

  centre() {
    const { width, height } = this.area();
    this.moveTo(Math.max(0, (width - this.element.offsetWidth) / 2),
                Math.max(0, (height - this.element.offsetHeight) / 2));
  }

  // Shown without being modal: centred the first time, afterwards where
  // and as large as it was left; brought to the front and activated unless
  // minimised.
  show() {
    if (!this.visible) {
      this.visible = true;
      this.element.hidden = this.app.minimized;
      if (!this.shownBefore) {
        this.shownBefore = true;
        this.centre();
      }
      for (const done of this.onShow)
        done();
    }
    if (this.isMinimized || this.app.minimized)
      return;
    this.activate();
  }

  hide() {
    if (!this.visible)
      return;
    const wasActive = this.app.activeWindow === this;
    this.visible = false;
    this.element.hidden = true;
    if (wasActive) {
      this.app.setActive(null);
      if (this.app.mainWindow !== this)
        this.app.mainWindow.activate();
    }
  }

  close() {
    this.onClose();
  }

  // Brought to the front and made the active window, with the keyboard
  // focus on its active control (or on the window, which has none).
  activate({ focus = true } = {}) {
    if (!this.visible || this.app.minimized)
      return;
    this.app.raise(this);
    this.app.setActive(this);
    if (focus)
      this.focusActiveControl();
  }

  focusActiveControl() {
    const target = this.activeControl ?? this.firstFocusable?.() ?? null;
    if (target) {
      this.activeControl = target;
      target.focus();
    } else {
      this.element.focus();
    }
  }

  minimizeButton() {
    if (this === this.app.mainWindow)
      this.app.minimize();
    else
      this.setMinimized(!this.isMinimized);
  }

  // A window other than the main one folds to its title bar at the bottom
  // of the desktop, on its own.
  setMinimized(on) {
    if (on === this.isMinimized)
      return;
    this.isMinimized = on;
    this.element.classList.toggle('minimized', on);
    if (on) {
      this.restoreRect = { left: this.left, top: this.top };
      this.moveTo(0, this.area().height - this.element.offsetHeight);
      if (this.app.activeWindow === this)
        this.app.mainWindow.activate();
    } else {
      this.moveTo(this.restoreRect.left, this.restoreRect.top);
      this.activate();
    }
  }

  toggleMaximized() {
    if (this.isMinimized) {
      this.setMinimized(false);
      return;
    }
    this.isMaximized = !this.isMaximized;
    this.element.classList.toggle('maximized', this.isMaximized);
    this.maximizeButton?.setAttribute('aria-label', this.isMaximized ? 'Wiederherstellen' : 'Maximieren');
    if (this.isMaximized) {
      this.restoreRect = { left: this.left, top: this.top, width: this.outerWidth, height: this.outerHeight };
      const { width, height } = this.area();
      this.moveTo(-this.frame, -this.frame);
      this.outerWidth = width + 2 * this.frame;
      this.outerHeight = height + 2 * this.frame;
    } else {
      this.moveTo(this.restoreRect.left, this.restoreRect.top);
      this.outerWidth = this.restoreRect.width;
      this.outerHeight = this.restoreRect.height;
    }
    this.applySize();
  }

  resizeTo(width, height) {
    this.outerWidth = Math.round(width);
    this.outerHeight = Math.round(height);
    this.applySize();
  }

  // Dragged by the title bar, with the pointer captured until released.
  makeMovable() {
    const bar = this.titleBar;
    bar.addEventListener('pointerdown', (ev) => {
      if (ev.button !== 0 || this.isMaximized)
        return;
      const start = { x: ev.clientX, y: ev.clientY, left: this.left, top: this.top };
      const scale = this.app.scale;
      bar.setPointerCapture(ev.pointerId);
      const move = (m) => {
        if (!(m.buttons & 1))
          return end();
        this.moveTo(start.left + (m.clientX - start.x) / scale, start.top + (m.clientY - start.y) / scale);
      };
      const end = () => {
        bar.removeEventListener('pointermove', move);
        bar.removeEventListener('pointerup', end);
        bar.removeEventListener('lostpointercapture', end);
        this.keepOnDesktop();
      };
      bar.addEventListener('pointermove', move);
      bar.addEventListener('pointerup', end);
      bar.addEventListener('lostpointercapture', end);
    });
    bar.addEventListener('dblclick', (ev) => {
      if (this.maximizeButton && !ev.target.closest('button'))
        this.toggleMaximized();
    });
  }

  // Resized by its border: the edge or corner under the pointer follows it.
  makeSizeable() {
    const e = this.element;
    const MinWidth = 112;
    const MinHeight = CaptionHeight + 2 * SizeFrame;
    const edgesAt = (ev) => {
      if (this.isMaximized || this.isMinimized)
        return '';
      const r = e.getBoundingClientRect();
      const scale = this.app.scale;
      const grip = SizeFrame + 4; // corners are easier to catch a little inside
      const x = (ev.clientX - r.left) / scale;
      const y = (ev.clientY - r.top) / scale;
      const w = r.width / scale;
      const h = r.height / scale;
      const inFrame = x < this.frame || y < this.frame || x >= w - this.frame || y >= h - this.frame;
      if (!inFrame)
        return '';
      return (y < grip ? 'n' : y >= h - grip ? 's' : '') + (x < grip ? 'w' : x >= w - grip ? 'e' : '');
    };
    e.addEventListener('pointermove', (ev) => {
      const edges = edgesAt(ev);
      e.style.cursor = edges ? `${edges}-resize` : '';
    });
    e.addEventListener('pointerdown', (ev) => {
      const edges = edgesAt(ev);
      if (ev.button !== 0 || !edges)
        return;
      ev.preventDefault();
      const start = { x: ev.clientX, y: ev.clientY, left: this.left, top: this.top,
                      width: this.outerWidth, height: this.outerHeight };
      const scale = this.app.scale;
      e.setPointerCapture(ev.pointerId);
      const move = (m) => {
        if (!(m.buttons & 1))
          return end();
        const dx = (m.clientX - start.x) / scale;
        const dy = (m.clientY - start.y) / scale;
        let { left, top, width, height } = start;
        if (edges.includes('e'))
          width = Math.max(MinWidth, start.width + dx);
        if (edges.includes('s'))
          height = Math.max(MinHeight, start.height + dy);
        if (edges.includes('w')) {
          width = Math.max(MinWidth, start.width - dx);
          left = start.left + start.width - width;
        }
        if (edges.includes('n')) {
          height = Math.max(MinHeight, start.height - dy);
          top = start.top + start.height - height;
        }
        this.moveTo(left, top);
        this.resizeTo(width, height);
      };
      const end = () => {
        e.removeEventListener('pointermove', move);
        e.removeEventListener('pointerup', end);
        e.removeEventListener('lostpointercapture', end);
      };
      e.addEventListener('pointermove', move);
      e.addEventListener('pointerup', end);
      e.addEventListener('lostpointercapture', end);
    });
  }
}
