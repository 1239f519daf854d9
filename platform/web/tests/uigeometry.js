// The figures of the Qt Designer files, shared by the Playwright tests and
// the tests that run in both engines.
import { readFileSync } from 'node:fs';

// Every widget's geometry in a .ui file of the repository, relative to its
// parent, by object name.
export function uiGeometry(path) {
  const text = readFileSync(new URL(`../../../${path}`, import.meta.url), 'utf8');
  const rects = new Map();
  const widgets = [...text.matchAll(/<widget class="[^"]*" name="([^"]+)">/g)];
  widgets.forEach((w, i) => {
    const own = text.slice(w.index + w[0].length, widgets[i + 1]?.index ?? text.length)
      .split('</widget>')[0];
    const g = /<property name="geometry">\s*<rect><x>(\d+)<\/x><y>(\d+)<\/y><width>(\d+)<\/width><height>(\d+)<\/height><\/rect>/.exec(own);
    if (g)
      rects.set(w[1], { x: +g[1], y: +g[2], width: +g[3], height: +g[4] });
  });
  return rects;
}
