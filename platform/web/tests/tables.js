// The figures of a game's layout tables (a window definition in C++ with
// named fields), read from the header itself, so that the tests hold the
// pages against the one source every front end builds its windows from.
import { readFileSync } from 'node:fs';

// Every control of the table NAME in the header at PATH (from the
// repository's root): its rectangle, relative to its parent, by component
// name.
export function tableGeometry(path, name) {
  const text = readFileSync(new URL(`../../../${path}`, import.meta.url), 'utf8');
  const start = text.search(new RegExp(`constexpr\\s+Control\\s+${name}\\s*\\[\\]\\s*=\\s*\\{`));
  if (start < 0)
    throw new Error(`no table ${name} in ${path}`);
  const body = text.slice(text.indexOf('{', start) + 1, text.indexOf('};', start));
  const rects = new Map();
  for (const [, entry] of body.matchAll(/\{([^{}]*(?:\{[^{}]*\}[^{}]*)*)\}/g)) {
    const field = (f) => new RegExp(`\\.${f}\\s*=\\s*("([^"]*)"|-?\\d+)`).exec(entry);
    const number = (f) => Number(field(f)?.[1] ?? 0);
    const component = field('name')?.[2];
    if (component)
      rects.set(component, { x: number('left'), y: number('top'), width: number('width'), height: number('height') });
  }
  if (rects.size === 0)
    throw new Error(`no controls in ${name} of ${path}`);
  return rects;
}
