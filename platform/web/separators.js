// The user's decimal and thousands separators as the browser's language has
// them, read again whenever that language changes.

// Where the language gives none that can be read (a tag such as "C", which
// names no language), the point and the comma stand.
export function separatorsOf(locale) {
  let parts;
  try {
    parts = new Intl.NumberFormat(locale).formatToParts(1234567.5);
  } catch {
    return { decimal: '.', thousands: ',' };
  }
  const part = (type) => parts.find((p) => p.type === type)?.value ?? '';
  return { decimal: part('decimal'), thousands: part('group') };
}

// Calls use(separators) in a quiet moment after the start, and after every
// change of the language; the function returned does it at once if that has
// not been done yet, for a time to be shown before. The browser's first
// number format takes it some 20 ms, which the start need not wait for.
export function watchSeparators(use) {
  let known = false;
  const read = () => {
    known = true;
    use(separatorsOf(navigator.language));
  };
  addEventListener('languagechange', read);
  const later = globalThis.requestIdleCallback ?? setTimeout;
  later(() => {
    if (!known)
      read();
  });
  return () => {
    if (!known)
      read();
  };
}
