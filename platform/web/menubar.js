// A window's menu bar with drop-down menus, as the platform's main menu:
// items with ticks that only their handlers change, radio items that untick
// the others of their group, and the keyboard's way in (F10, or Alt pressed
// and released alone, lights the first menu; Down or Enter opens it, the
// arrows move, Enter or Space chooses, Esc steps back out).

import { isTab } from './controls.js';

// A caption's accelerator: the letter after "&"; "&&" is a plain "&".
function parseCaption(caption) {
  let text = '';
  let accelerator = null;
  for (let i = 0; i < caption.length; ++i) {
    if (caption[i] === '&' && i + 1 < caption.length) {
      ++i;
      if (caption[i] !== '&' && accelerator === null) {
        accelerator = { index: text.length, letter: caption[i].toLowerCase() };
      }
    }
    text += caption[i];
  }
  return { text, accelerator };
}

function captionInto(e, caption) {
  const { text, accelerator } = parseCaption(caption);
  if (!accelerator) {
    e.textContent = text;
  } else {
    const u = document.createElement('u');
    u.textContent = text[accelerator.index];
    e.append(text.slice(0, accelerator.index), u, text.slice(accelerator.index + 1));
  }
  return accelerator?.letter ?? null;
}

export class MenuItem {
  constructor(menu, def) {
    this.menu = menu;
    this.name = def.name;
    this.radioItem = Boolean(def.radioItem);
    this.groupIndex = def.groupIndex ?? 0;
    this.onClick = def.onClick ?? null;
    const e = document.createElement('div');
    e.className = 'menu-item';
    e.dataset.component = def.name;
    e.tabIndex = -1;
    // Every item can carry a tick; one that has none from the definition
    // reads as a plain item until it gets one.
    this.element = e;
    this.accelerator = captionInto(e, def.caption);
    // The tick is drawn, not named: the checked state tells it.
    const tick = document.createElement('span');
    tick.className = 'tick';
    tick.setAttribute('aria-hidden', 'true');
    e.prepend(tick);
    this.checkedValue = false;
    e.setAttribute('role', this.radioItem ? 'menuitemradio' : 'menuitem');
    if (this.radioItem || def.checked)
      this.showTick(Boolean(def.checked));
  }

  showTick(on) {
    this.checkedValue = on;
    if (this.element.getAttribute('role') === 'menuitem')
      this.element.setAttribute('role', 'menuitemcheckbox');
    this.element.setAttribute('aria-checked', String(on));
  }

  get checked() {
    return this.checkedValue;
  }

  // Ticking a radio item unticks the other radio items of its menu with the
  // same group; unticking ticks nothing else.
  setChecked(on) {
    if (on === this.checkedValue)
      return;
    this.showTick(on);
    if (on && this.radioItem) {
      for (const other of this.menu.items)
        if (other !== this && other.radioItem && other.groupIndex === this.groupIndex)
          other.setChecked(false);
    }
  }
}

export class Menu {
  constructor(bar, def) {
    this.bar = bar;
    this.name = def.name;
    const title = document.createElement('div');
    title.className = 'menu-title';
    title.dataset.component = def.name;
    title.tabIndex = -1;
    title.setAttribute('role', 'menuitem');
    title.setAttribute('aria-haspopup', 'menu');
    title.setAttribute('aria-expanded', 'false');
    this.accelerator = captionInto(title, def.caption);
    this.title = title;
    // The drop-down beside its title, not in it, so the title's name is its
    // caption alone.
    const slot = document.createElement('div');
    slot.className = 'menu-slot';
    slot.setAttribute('role', 'none');
    const list = document.createElement('div');
    list.className = 'menu';
    list.setAttribute('role', 'menu');
    list.hidden = true;
    slot.append(title, list);
    this.slot = slot;
    this.list = list;
    this.items = def.items.map((itemDef) => new MenuItem(this, itemDef));
    for (const item of this.items)
      list.append(item.element);
    list.setAttribute('aria-label', title.textContent);
  }
}

export class MenuBar {
  constructor(name, defs) {
    const e = document.createElement('div');
    e.className = 'menubar';
    e.dataset.component = name;
    e.setAttribute('role', 'menubar');
    e.setAttribute('aria-keyshortcuts', 'F10');
    this.element = e;
    this.menus = defs.map((def) => new Menu(this, def));
    for (const menu of this.menus)
      e.append(menu.slot);
    this.lit = null;       // the menu whose title is lit
    this.open = null;      // the menu dropped down
    this.litItem = null;
    this.returnFocus = null;
    this.altAlone = false;

    for (const menu of this.menus) {
      menu.title.addEventListener('mousedown', (ev) => ev.preventDefault());
      menu.title.addEventListener('click', () => {
        if (this.open === menu)
          this.leave();
        else
          this.enter(menu, { open: true });
      });
      menu.title.addEventListener('pointermove', (ev) => {
        if (this.pointerMoved(ev) && this.open && this.open !== menu)
          this.enter(menu, { open: true });
      });
      for (const item of menu.items) {
        item.element.addEventListener('mousedown', (ev) => ev.preventDefault());
        item.element.addEventListener('pointermove', (ev) => {
          if (this.pointerMoved(ev) && this.litItem !== item)
            this.light(item);
        });
        item.element.addEventListener('click', () => this.choose(item));
      }
    }
    // Where the pointer was last seen: a menu that opens under a resting
    // pointer keeps the item the keyboard lit until the pointer moves.
    this.pointerAt = null;
    document.addEventListener('pointermove', (ev) => this.pointerMoved(ev), true);
    e.addEventListener('keydown', (ev) => this.key(ev));
    // Alt is alone only if no other key went down meanwhile, also one that
    // another part of the page took for itself (Alt+F4).
    document.addEventListener('keydown', (ev) => {
      if (ev.key !== 'Alt')
        this.altAlone = false;
    }, true);
    document.addEventListener('pointerdown', (ev) => {
      if (this.lit && !this.element.contains(ev.target))
        this.leave({ refocus: false });
    }, true);
  }

  item(name) {
    for (const menu of this.menus)
      for (const item of menu.items)
        if (item.name === name)
          return item;
    return null;
  }

  // Answers whether the pointer stands elsewhere than at the last event.
  pointerMoved(ev) {
    const at = this.pointerAt;
    if (at && at.event === ev)
      return at.moved;
    const moved = !at || at.x !== ev.clientX || at.y !== ev.clientY;
    this.pointerAt = { event: ev, x: ev.clientX, y: ev.clientY, moved };
    return moved;
  }

  get active() {
    return this.lit !== null;
  }

  // Lights a menu's title for the keyboard and, if asked, drops it down.
  // The focus it takes goes back where it was when the menu is left.
  enter(menu, { open = false } = {}) {
    if (!this.lit)
      this.returnFocus = document.activeElement;
    this.closeList();
    this.lit?.title.classList.remove('lit');
    this.lit = menu;
    menu.title.classList.add('lit');
    if (open) {
      this.open = menu;
      menu.list.hidden = false;
      menu.title.setAttribute('aria-expanded', 'true');
      this.light(menu.items[0]);
    } else {
      menu.title.focus();
    }
  }

  closeList() {
    if (!this.open)
      return;
    this.open.list.hidden = true;
    this.open.title.setAttribute('aria-expanded', 'false');
    this.litItem?.element.classList.remove('lit');
    this.litItem = null;
    this.open = null;
  }

  light(item) {
    this.litItem?.element.classList.remove('lit');
    this.litItem = item;
    item.element.classList.add('lit');
    item.element.focus();
  }

  leave({ refocus = true } = {}) {
    if (!this.lit)
      return;
    this.closeList();
    this.lit.title.classList.remove('lit');
    this.lit = null;
    const back = this.returnFocus;
    this.returnFocus = null;
    if (refocus && back && back.isConnected)
      back.focus();
  }

  // The menu closes first, then the item's handler runs, as after the
  // platform's menu loop.
  choose(item) {
    this.leave();
    item.onClick?.(item);
  }

  step(list, from, by) {
    const at = list.indexOf(from);
    return list[((at + by) % list.length + list.length) % list.length];
  }

  key(ev) {
    const key = isTab(ev) ? 'Tab' : ev.key;
    // Alt goes on to menuKey, which leaves the menu on its release.
    if (!this.lit || key === 'Alt')
      return;
    ev.stopPropagation();
    ev.preventDefault();
    if (!this.open) {
      if (key === 'ArrowRight' || key === 'ArrowLeft')
        this.enter(this.step(this.menus, this.lit, key === 'ArrowRight' ? 1 : -1));
      else if (key === 'ArrowDown' || key === 'Enter' || key === ' ')
        this.enter(this.lit, { open: true });
      else if (key === 'Escape' || key === 'F10' || key === 'Tab')
        this.leave();
      else {
        const menu = this.menus.find((m) => m.accelerator && m.accelerator === key.toLowerCase());
        if (menu)
          this.enter(menu, { open: true });
      }
      return;
    }
    const items = this.open.items;
    if (key === 'ArrowDown' || key === 'ArrowUp')
      this.light(this.step(items, this.litItem, key === 'ArrowDown' ? 1 : -1));
    else if (key === 'ArrowRight' || key === 'ArrowLeft')
      this.enter(this.step(this.menus, this.open, key === 'ArrowRight' ? 1 : -1), { open: true });
    else if (key === 'Enter' || key === ' ')
      this.choose(this.litItem);
    else if (key === 'Escape')
      this.enter(this.open);
    else if (key === 'F10' || key === 'Tab')
      this.leave();
    else {
      const item = items.find((i) => i.accelerator && i.accelerator === key.toLowerCase());
      if (item)
        this.choose(item);
    }
  }

  // F10, or Alt pressed and released alone, anywhere in the program: the
  // first menu lights up for the keyboard. Answers whether it took the key.
  menuKey(ev) {
    if (ev.type === 'keydown') {
      if (ev.key === 'Alt') {
        this.altAlone = !ev.repeat || this.altAlone;
        return false;
      }
      this.altAlone = false;
      if (ev.key === 'F10' && !ev.shiftKey && !ev.ctrlKey && !ev.altKey && !ev.metaKey) {
        ev.preventDefault();
        if (this.lit)
          this.leave();
        else
          this.enter(this.menus[0]);
        return true;
      }
      return false;
    }
    if (ev.type === 'keyup' && ev.key === 'Alt') {
      const alone = this.altAlone;
      this.altAlone = false;
      if (!alone)
        return false;
      ev.preventDefault();
      if (this.lit)
        this.leave();
      else
        this.enter(this.menus[0]);
      return true;
    }
    return false;
  }
}
