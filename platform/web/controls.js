// The platform's controls, made from a window definition's records:
// buttons, labels, bevelled panels and the progress bar, each at its
// rectangle with its caption and font; the dialog's focus order and the
// push button's keys.

// Each face by its name: desktop.css gives the page's own stand-ins for the
// dialog face and "Comic Sans MS".
function fontFamily(face) {
  return `"${face}", sans-serif`;
}

function applyFont(e, font) {
  if (!font || !font.face)
    return;
  e.style.fontFamily = fontFamily(font.face);
  // A negative height is the character height, which CSS calls the size.
  e.style.fontSize = `${Math.abs(font.height)}px`;
  // A face that the site ships (desktop.css) is loaded now, while its text
  // is still to come: the browser would fetch it only when a text is first
  // drawn in it. Not preloaded: a page that never shows such a text would
  // be warned of that. The dialog face is one the system has.
  if (font.face !== 'MS Sans Serif')
    document.fonts.load(`${e.style.fontSize} ${e.style.fontFamily}`);
}

const bevelColours = {
  Raised: ['var(--light)', 'var(--shadow)'],
  Lowered: ['var(--shadow)', 'var(--light)'],
};

// The panel's outer bevel on top, its inner one a bevel width further in.
function bevelShadow(outer, inner, width) {
  const rings = [];
  for (const [bevel, depth] of [[outer, width], [inner, 2 * width]]) {
    const colours = bevelColours[bevel];
    if (colours)
      rings.push(`inset ${depth}px ${depth}px ${colours[0]}`, `inset -${depth}px -${depth}px ${colours[1]}`);
  }
  return rings.join(', ') || 'none';
}

export class Label {
  constructor(def) {
    const e = document.createElement('div');
    e.className = 'label';
    this.element = e;
    this.autoSize = Boolean(def.autoSize);
    if (!this.autoSize)
      e.classList.add('fixed');
    if (def.align === 'Right')
      e.classList.add('align-right');
    applyFont(e, def.font);
    // Its height is the text height of its font, which the definition's
    // figures give; the browser's own line height differs by engine.
    if (this.autoSize && def.height)
      e.style.lineHeight = `${def.height}px`;
    this.text = def.text ?? '';
  }

  get text() {
    return this.element.textContent;
  }

  // An auto-sized label follows its text with its left edge fixed. The
  // same text again changes nothing, so nothing is laid out anew.
  set text(value) {
    if (value !== this.text)
      this.element.textContent = value;
  }
}

export class Panel {
  constructor(def) {
    const e = document.createElement('div');
    e.className = 'panel';
    this.element = e;
    e.style.boxShadow = bevelShadow(def.outer, def.inner, def.bevelWidth ?? 1);
    applyFont(e, def.font);
    // Panels take the focus from the arrow keys only.
    e.tabIndex = -1;
    this.captionElement = document.createElement('span');
    e.append(this.captionElement);
    this.text = def.text ?? '';
  }

  get text() {
    return this.captionElement.textContent;
  }

  set text(value) {
    if (value !== this.text)
      this.captionElement.textContent = value;
  }
}

export class Button {
  constructor(def) {
    const e = document.createElement('button');
    e.type = 'button';
    e.className = 'button';
    this.element = e;
    applyFont(e, def.font);
    if (def.tabStop)
      e.dataset.tabStop = '';
    this.text = def.text ?? '';
  }

  get text() {
    return this.element.textContent;
  }

  set text(value) {
    if (value !== this.text)
      this.element.textContent = value;
  }
}

// Clamps every position into its range, and reads back the clamped one.
export class ProgressBar {
  constructor(def) {
    const e = document.createElement('div');
    e.className = 'progressbar';
    e.setAttribute('role', 'progressbar');
    this.element = e;
    this.minimum = def.minimum ?? 0;
    this.maximum = def.maximum ?? 100;
    e.setAttribute('aria-valuemin', String(this.minimum));
    e.setAttribute('aria-valuemax', String(this.maximum));
    this.chunks = document.createElement('div');
    this.chunks.className = 'chunks';
    e.append(this.chunks);
    this.position = def.position ?? this.minimum;
  }

  get position() {
    return this.value;
  }

  set position(value) {
    const clamped = Math.min(this.maximum, Math.max(this.minimum, Math.trunc(value)));
    if (clamped === this.value)
      return;
    this.value = clamped;
    this.element.setAttribute('aria-valuenow', String(this.value));
    const share = (this.value - this.minimum) / (this.maximum - this.minimum);
    this.chunks.style.width = `${share * 100}%`;
  }
}

const kinds = { Label, Panel, Button, ProgressBar };

// Builds the controls of a window from its records, in the order given,
// which is the tab order and the stacking order from the top: where two
// overlap, the earlier one lies above. Answers them by component name.
export function buildControls(form, records) {
  const made = new Map();
  for (const [i, def] of records.entries()) {
    const control = new kinds[def.kind](def);
    const parent = def.parent ? made.get(def.parent).element : form.client;
    const rect = { name: def.name, left: def.left, top: def.top };
    if (!(def.kind === 'Label' && def.autoSize)) {
      rect.width = def.width;
      rect.height = def.height;
    }
    form.place(control.element, rect, parent);
    control.element.style.zIndex = String(records.length - i);
    // What a screen reader tells of it where it shows no text of its own,
    // and what it stands for.
    if (def.accessibleName)
      control.element.setAttribute('aria-label', def.accessibleName);
    if (def.description)
      control.element.setAttribute('aria-description', def.description);
    made.set(def.name, control);
  }
  return made;
}

// Tab and the arrows walk the focus through the form's direct controls in
// the records' order (inFocusOrder: buttons and panels); the first tab stop
// takes the focus when the window comes up.
export function walkFocusInTableOrder(form, controls, records) {
  const order = records.filter((def) => def.inFocusOrder).map((def) => controls.get(def.name).element);
  form.focusOrder = new FocusOrder(order);
  form.firstFocusable = () => order.find((e) => 'tabStop' in e.dataset);
}

// The Tab key, with or without Shift: WebKitGTK names Shift+Tab (the
// system's "left tab") "Unidentified", by its place alone.
export function isTab(event) {
  return event.key === 'Tab' || (event.key === 'Unidentified' && event.code === 'Tab');
}

// Moves the keyboard focus through a window's direct controls in their tab
// order, as a dialog does: Tab and Shift+Tab to the next or the previous
// tab stop, from any control of the order; the arrow keys (also with Ctrl)
// through every control of the order, Right and Down forward, Left and Up
// back, wrapping round. Arrows with Alt or Meta do nothing.
export class FocusOrder {
  constructor(elements) {
    this.elements = elements;
  }

  static stepFor(event) {
    const { key, altKey, ctrlKey, metaKey, shiftKey } = event;
    if (isTab(event))
      return ctrlKey || altKey || metaKey ? null : { tabStops: true, step: shiftKey ? -1 : 1 };
    if (['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp'].includes(key)) {
      if (altKey || metaKey)
        return { step: 0 };
      return { tabStops: false, step: key === 'ArrowRight' || key === 'ArrowDown' ? 1 : -1 };
    }
    return null;
  }

  // The keys that this takes for itself.
  static takes(event) {
    return FocusOrder.stepFor(event) !== null;
  }

  // Answers whether it took the key.
  handle(event) {
    const at = this.elements.indexOf(event.target);
    const s = FocusOrder.stepFor(event);
    if (at < 0 || !s)
      return false;
    const count = this.elements.length;
    for (let n = 1; s.step !== 0 && n <= count; ++n) {
      const next = this.elements[((at + s.step * n) % count + count) % count];
      if (s.tabStops && !('tabStop' in next.dataset))
        continue;
      next.focus();
      break;
    }
    return true;
  }
}

// Enter without Shift, Ctrl or Alt: the focused button clicks at once.
export function isClickKey(event) {
  return event.key === 'Enter' && !event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey;
}

// A push button's keys as the platform has them: Enter clicks at once, with
// every repeat; the space bar clicks once, on its release, if it went down
// on the button. The browser's own activation is kept out, so each click
// comes exactly once.
export function pushButtonKeys(button) {
  let spaceDown = false;
  const release = () => {
    spaceDown = false;
    button.classList.remove('pressed');
  };
  button.addEventListener('keydown', (e) => {
    if (isClickKey(e)) {
      e.preventDefault();
      button.click();
    } else if (e.key === ' ') {
      e.preventDefault();
      if (!spaceDown) {
        spaceDown = true;
        button.classList.add('pressed');
      }
    }
  });
  button.addEventListener('keyup', (e) => {
    if (e.key !== ' ')
      return;
    e.preventDefault();
    if (spaceDown) {
      release();
      button.click();
    }
  });
  button.addEventListener('blur', release);
}
