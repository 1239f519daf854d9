// Key strokes of the browser as the platform's handlers take them: the
// virtual key code of the key going down, its shift state, and the
// character it produces, if any.

// Keys named by what they do, wherever they sit.
const byKey = {
  Backspace: 8, Tab: 9, Enter: 13, Shift: 16, Control: 17, Alt: 18, Pause: 19,
  CapsLock: 20, Escape: 27, ' ': 32, PageUp: 33, PageDown: 34, End: 35, Home: 36,
  ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, PrintScreen: 44,
  Insert: 45, Delete: 46, Meta: 91, ContextMenu: 93, NumLock: 144, ScrollLock: 145,
  AltGraph: 18,
};

// Keys named by their place on the keyboard: the digits of the main row
// are 48..57 with or without Shift and in any layout, the keypad's 96..105.
const byCode = {
  Space: 32,
  NumpadMultiply: 106, NumpadAdd: 107, NumpadSubtract: 109, NumpadDecimal: 110,
  NumpadDivide: 111, NumpadEnter: 13,
  Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191,
  Backquote: 192, BracketLeft: 219, Backslash: 220, BracketRight: 221, Quote: 222,
  IntlBackslash: 226,
};

export function virtualKeyCode(event) {
  const { code, key } = event;
  let m = /^Digit([0-9])$/.exec(code);
  if (m)
    return 48 + Number(m[1]);
  m = /^Numpad([0-9])$/.exec(code);
  if (m)
    // Without Num Lock the keypad keys move the cursor instead.
    return /^[0-9]$/.test(key) ? 96 + Number(m[1]) : byKey[key] ?? 0;
  if (/^[a-zA-Z]$/.test(key))
    return key.toUpperCase().charCodeAt(0);
  m = /^Key([A-Z])$/.exec(code);
  if (m)
    return m[1].charCodeAt(0);
  m = /^F([0-9]{1,2})$/.exec(key);
  if (m)
    return 111 + Number(m[1]);
  return byKey[key] ?? byCode[code] ?? 0;
}

export const ssShift = 0x1;
export const ssAlt = 0x2;
export const ssCtrl = 0x4;

export function shiftState(event) {
  return (event.shiftKey ? ssShift : 0) | (event.altKey ? ssAlt : 0) | (event.ctrlKey ? ssCtrl : 0);
}

// The character a stroke produces, as a code point, or null. Alt with a key
// is a system key and brings none (AltGr, which some systems report as
// Ctrl+Alt, does); Ctrl with a letter brings its control character.
export function characterOf(event) {
  const { key } = event;
  if (event.isComposing || event.metaKey)
    return null;
  if (event.altKey && !event.ctrlKey)
    return null;
  const single = [...key].length === 1;
  if (event.ctrlKey && !event.altKey) {
    if (/^[a-zA-Z]$/.test(key))
      return key.toUpperCase().charCodeAt(0) - 64;
    return null;
  }
  if (single)
    return key.codePointAt(0);
  switch (key) {
  case 'Enter': return 13;
  case 'Backspace': return 8;
  case 'Escape': return 27;
  default: return null;
  }
}
