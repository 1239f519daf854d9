// A window's own menu, as the desktop's system menu, for a window that
// lives in the page: opened from the keyboard with Alt+Space, or with
// Alt+Minus as for a window inside another (where the browser keeps
// Alt+Space for itself), or by the icon in the title bar. Its items restore,
// move and size the window by the arrow keys, minimise, maximise and close
// it, each offered only where the window allows it.

import { isTab } from './controls.js';

const Step = 8;
const MinWidth = 112;
const MinHeight = 27;

const commands = [
  ['restore', 'Wiederherstellen', 'w'],
  ['move', 'Verschieben', 'v'],
  ['size', 'Größe ändern', 'g'],
  ['minimize', 'Minimieren', 'n'],
  ['maximize', 'Maximieren', 'x'],
  ['close', 'Schließen', 's'],
];

// The open menu, or the window being moved or sized, takes every key.
let current = null;

function opensMenu(ev) {
  return ev.type === 'keydown' && ev.altKey && !ev.ctrlKey && !ev.metaKey
    && (ev.key === ' ' || ev.key === '-' || ev.code === 'NumpadSubtract');
}

function onKey(ev) {
  if (current) {
    ev.preventDefault();
    ev.stopPropagation();
    current.key(ev);
    return;
  }
  // Alt+F4, where the browser hands it to the page (a headless or kiosk
  // browser does), closes the active window, as its menu's "Schließen".
  if (ev.type === 'keydown' && ev.key === 'F4' && ev.altKey && !ev.ctrlKey && !ev.metaKey) {
    const form = WindowMenu.forms.find((f) => f.app.activeWindow === f);
    if (form && !form.app.minimized) {
      ev.preventDefault();
      ev.stopPropagation();
      form.close();
    }
    return;
  }
  // The menu bar, when it has the keyboard, keeps it.
  if (!opensMenu(ev) || document.activeElement?.closest('[role=menubar]'))
    return;
  const form = WindowMenu.forms.find((f) => f.app.activeWindow === f);
  if (!form || form.app.minimized || !form.visible)
    return;
  ev.preventDefault();
  ev.stopPropagation();
  form.windowMenu.open();
}

export class WindowMenu {
  static forms = [];

  constructor(form) {
    if (WindowMenu.forms.length === 0) {
      // Taken before any control sees the key, as the system does.
      for (const type of ['keydown', 'keyup'])
        document.addEventListener(type, onKey, true);
      document.addEventListener('pointerdown', (ev) => current?.pointerDown(ev), true);
    }
    WindowMenu.forms.push(form);
    this.form = form;
    this.mode = null;

    const list = document.createElement('div');
    list.className = 'menu window-menu';
    list.dataset.component = `${form.name}.SystemMenu`;
    list.setAttribute('role', 'menu');
    list.setAttribute('aria-label', form.caption);
    list.hidden = true;
    this.list = list;
    this.items = new Map();
    this.pointerAt = null;
    for (const [command, caption, letter] of commands) {
      if (command === 'close') {
        const line = document.createElement('div');
        line.className = 'separator';
        line.setAttribute('role', 'separator');
        list.append(line);
      }
      const e = document.createElement('div');
      e.className = 'menu-item';
      e.dataset.systemCommand = command;
      e.tabIndex = -1;
      e.setAttribute('role', 'menuitem');
      const at = caption.toLowerCase().indexOf(letter);
      const u = document.createElement('u');
      u.textContent = caption[at];
      e.append(caption.slice(0, at), u, caption.slice(at + 1));
      e.addEventListener('mousedown', (ev) => ev.preventDefault());
      e.addEventListener('pointermove', (ev) => {
        const moved = !this.pointerAt || this.pointerAt.x !== ev.clientX || this.pointerAt.y !== ev.clientY;
        this.pointerAt = { x: ev.clientX, y: ev.clientY };
        if (moved && this.enabled(command))
          this.light(command);
      });
      e.addEventListener('click', () => this.choose(command));
      list.append(e);
      this.items.set(command, { element: e, letter });
    }
    form.element.append(list);

    // The title bar's icon opens it for the mouse and the finger.
    const icon = form.titleBar.querySelector('img');
    icon.addEventListener('pointerdown', (ev) => {
      if (ev.button !== 0)
        return;
      ev.stopPropagation();
      ev.preventDefault();
      if (current === this)
        this.close();
      else {
        form.activate();
        this.open();
      }
    });
  }

  get isOpen() {
    return current === this && this.mode === null;
  }

  // Whether the window allows a command in the state it is in.
  enabled(command) {
    const f = this.form;
    const d = f.definition;
    switch (command) {
    case 'restore': return f.isMaximized || f.isMinimized;
    case 'move': return !f.isMaximized;
    case 'size': return f.sizeable && !f.isMaximized && !f.isMinimized;
    case 'minimize': return Boolean(d.minimize) && !f.isMinimized;
    case 'maximize': return Boolean(d.maximize) && !f.isMaximized;
    default: return true;
    }
  }

  open() {
    current?.close({ refocus: false });
    current = this;
    this.returnFocus = document.activeElement;
    for (const [command, { element }] of this.items)
      element.setAttribute('aria-disabled', String(!this.enabled(command)));
    this.list.classList.toggle('above', this.form.isMinimized);
    this.list.hidden = false;
    this.altAlone = false;
    this.light(commands.map(([c]) => c).find((c) => this.enabled(c)));
  }

  light(command) {
    for (const [c, { element }] of this.items)
      element.classList.toggle('lit', c === command);
    this.lit = command;
    this.items.get(command).element.focus();
  }

  close({ refocus = true } = {}) {
    if (current !== this)
      return;
    current = null;
    this.list.hidden = true;
    this.mode = null;
    this.form.element.classList.remove('moving');
    if (refocus) {
      const back = this.returnFocus;
      if (back && back.isConnected && back !== document.body && this.form.app.activeWindow === this.form)
        back.focus();
      else if (this.form.app.activeWindow === this.form)
        this.form.focusActiveControl();
    }
  }

  choose(command) {
    if (!this.enabled(command))
      return;
    const f = this.form;
    if (command === 'move' || command === 'size') {
      this.list.hidden = true;
      this.mode = { command, left: f.left, top: f.top,
                    width: f.element.offsetWidth, height: f.element.offsetHeight, x: null, y: null };
      f.element.classList.add('moving');
      f.focusActiveControl();
      return;
    }
    this.close();
    switch (command) {
    case 'restore':
      if (f.isMaximized)
        f.toggleMaximized();
      else
        f.setMinimized(false);
      break;
    case 'minimize': f.minimizeButton(); break;
    case 'maximize': f.toggleMaximized(); break;
    case 'close': f.close(); break;
    }
  }

  pointerDown(ev) {
    if (this.mode)
      this.endMode(true);
    else if (!this.list.contains(ev.target) && !ev.target.closest?.('.titlebar > img'))
      this.close();
  }

  key(ev) {
    if (this.mode) {
      if (ev.type === 'keydown')
        this.modeKey(ev);
      return;
    }
    // Alt pressed and released alone leaves the menu, as Escape does.
    if (ev.key === 'Alt') {
      if (ev.type === 'keydown')
        this.altAlone = true;
      else if (this.altAlone)
        this.close();
      return;
    }
    if (ev.type !== 'keydown')
      return;
    this.altAlone = false;
    const usable = commands.map(([c]) => c).filter((c) => this.enabled(c));
    const at = usable.indexOf(this.lit);
    switch (isTab(ev) ? 'Tab' : ev.key) {
    case 'ArrowDown':
      this.light(usable[(at + 1) % usable.length]);
      break;
    case 'ArrowUp':
      this.light(usable[(at - 1 + usable.length) % usable.length]);
      break;
    case 'Enter':
    case ' ':
      this.choose(this.lit);
      break;
    case 'Escape':
    case 'Tab':
    case 'F10':
      this.close();
      break;
    default: {
      const found = [...this.items].find(([, { letter }]) => letter === ev.key.toLowerCase());
      if (found)
        this.choose(found[0]);
    }
    }
  }

  // The arrows move the window, or the edges that they chose first, by
  // eight pixels (one with Ctrl); Enter keeps the change, Escape undoes it.
  modeKey(ev) {
    const m = this.mode;
    const f = this.form;
    if (ev.key === 'Enter') {
      this.endMode(true);
      return;
    }
    if (ev.key === 'Escape') {
      this.endMode(false);
      return;
    }
    const across = { ArrowLeft: -1, ArrowRight: 1 }[ev.key];
    const down = { ArrowUp: -1, ArrowDown: 1 }[ev.key];
    if (across === undefined && down === undefined)
      return;
    const step = ev.ctrlKey ? 1 : Step;
    if (m.command === 'move') {
      f.moveTo(f.left + (across ?? 0) * step, f.top + (down ?? 0) * step);
      return;
    }
    let { left, top } = f;
    let width = f.outerWidth;
    let height = f.outerHeight;
    if (across !== undefined) {
      if (m.x === null) {
        m.x = across < 0 ? 'w' : 'e';
        return;
      }
      const w = Math.max(MinWidth, width + (m.x === 'e' ? 1 : -1) * across * step);
      if (m.x === 'w')
        left += width - w;
      width = w;
    } else {
      if (m.y === null) {
        m.y = down < 0 ? 'n' : 's';
        return;
      }
      const h = Math.max(MinHeight, height + (m.y === 's' ? 1 : -1) * down * step);
      if (m.y === 'n')
        top += height - h;
      height = h;
    }
    f.moveTo(left, top);
    f.resizeTo(width, height);
  }

  endMode(keep) {
    const m = this.mode;
    const f = this.form;
    if (!keep) {
      f.moveTo(m.left, m.top);
      if (m.command === 'size')
        f.resizeTo(m.width, m.height);
    }
    this.close();
    f.keepOnDesktop();
  }
}
