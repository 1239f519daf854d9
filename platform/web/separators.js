// The user's decimal and thousands separators as the browser's language has
// them, read again whenever that language changes.

export function separatorsOf(locale) {
  const parts = new Intl.NumberFormat(locale).formatToParts(1234567.5);
  const part = (type) => parts.find((p) => p.type === type)?.value ?? '';
  return { decimal: part('decimal'), thousands: part('group') };
}

// Calls use(separators) now and after every change of the language.
export function watchSeparators(use) {
  const read = () => use(separatorsOf(navigator.language));
  addEventListener('languagechange', read);
  read();
}
