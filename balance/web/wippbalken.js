// wippbalken in the page: the window TForm1 and the start-up. The rules run
// in WebAssembly; this is the window around them, with the routing of the
// pointer to the two halves of the field.

import loadRules from './wippbalken-rules.js';
import { buildControls, FocusOrder, pushButtonKeys } from './controls.js';
import { Application, programTitle, rulesModule } from './desktop.js';
import { watchSeparators } from './separators.js';
import { catchUp, momentOf, Ticker, tickCount } from './ticker.js';

const rules = await loadRules(rulesModule('wippbalken-rules.wasm'));
const layout = rules.windows();

export const app = new Application({
  title: programTitle(location.pathname) || 'wippbalken',
  icon: 'wippbalken-32.png',
});

// --- TForm1 ---

export const Form1 = app.createForm({ name: 'Form1', ...layout.Form1, minimize: true });
const controls = buildControls(Form1, layout.Controls);
const [Button1, Button2, Button3, Button6, Panel1, Panel2, Label1, Label2, ProgressBar1] =
  ['Button1', 'Button2', 'Button3', 'Button6', 'Panel1', 'Panel2', 'Label1', 'Label2', 'ProgressBar1']
    .map((name) => controls.get(name));

// What a screen reader tells: every new time, and the halves' texts when
// the game is lost.
Panel2.element.setAttribute('role', 'status');
Panel2.element.setAttribute('aria-atomic', 'true');
Panel1.element.setAttribute('role', 'group');
ProgressBar1.element.setAttribute('aria-label', 'Leiste');
for (const [half, description] of [[Label1, 'linke Hälfte'], [Label2, 'rechte Hälfte']]) {
  half.element.setAttribute('role', 'status');
  half.element.setAttribute('aria-description', description);
}

export const Timer1 = new Ticker(1, () => game.Timer1Timer());

// The window as the rules see it.
const host = {
  barPosition: () => ProgressBar1.position,
  setBarPosition: (position) => { ProgressBar1.position = position; },
  setLeftText: (text) => { Label1.text = text; },
  rightText: () => Label2.text,
  setRightText: (text) => { Label2.text = text; },
  setStatusText: (text) => { Panel2.text = text; },
  pauseCaption: () => Button3.text,
  setPauseCaption: (text) => { Button3.text = text; },
  setTickerEnabled: (on) => Timer1.setEnabled(on),
  tickCount,
  readSeparators: () => readSeparators(),
  showError: (message) => app.showError(message),
};

export const game = new rules.BalanceGame(host);
const readSeparators = watchSeparators(({ decimal, thousands }) => game.setSeparators(decimal, thousands));

function FormCreate() {
  app.title = Form1.caption;
}

const bindings = [
  [Button1, () => game.Button1Click()],
  [Button3, () => game.Button3Click()],
  [Button6, () => app.minimize()],
  [Button2, () => Form1.close()],
];
for (const [button, onClick] of bindings) {
  button.element.addEventListener('click', onClick);
  pushButtonKeys(button.element);
}

// Tab walks the buttons, the arrows every direct control, panels included.
const order = layout.Controls.filter((c) => !c.parent).map((c) => controls.get(c.name).element);
Form1.focusOrder = new FocusOrder(order);
Form1.firstFocusable = () => order.find((e) => 'tabStop' in e.dataset);

// --- the pointer over the field ---
//
// A movement goes to the topmost control under the pointer, so the left
// half takes the shared column and the bar the field's top row. The left
// button captures the pointer for the control it went down on until its
// release; only a half that holds the capture gets the movements, wherever
// the pointer goes. Right and middle buttons capture nothing, and neither
// does a finger, which plays by sweeping as the mouse does.

const halves = new Map([
  [Label1.element, () => game.Label2MouseMove()],
  [Label2.element, () => game.Label1MouseMove()],
]);
let captured = false;
let captor = null;

function controlAt(x, y) {
  const hit = document.elementFromPoint(x, y);
  if (!hit || !Form1.element.contains(hit))
    return null;
  return hit.closest('.control') ?? Form1.element;
}

function endCapture() {
  captured = false;
  captor = null;
}

function move(event) {
  // A release that never arrived (the button let go while the page had no
  // say) ends the capture at the next event without the button.
  if (captured && !(event.buttons & 1))
    endCapture();
  // The movements the browser merged into this one, each at its moment, so
  // every tick between them moves the bar with the drift of its time.
  const merged = event.type === 'pointermove' ? event.getCoalescedEvents?.() ?? [] : [];
  for (const step of merged.length ? merged : [event]) {
    catchUp(momentOf(step));
    const target = captured ? captor : controlAt(step.clientX, step.clientY);
    halves.get(target)?.();
  }
}

document.addEventListener('pointerdown', (event) => {
  if (captured && !(event.buttons & 1))
    endCapture();
  // A finger lands where it moves to, as the pointer does on a touch screen.
  if (event.pointerType === 'touch') {
    move(event);
    return;
  }
  if (event.button !== 0)
    return;
  const at = controlAt(event.clientX, event.clientY);
  if (!at)
    return;
  captured = true;
  captor = at;
  if (halves.has(at))
    at.setPointerCapture(event.pointerId);
});
document.addEventListener('pointermove', move);
document.addEventListener('pointerup', (event) => {
  if (event.button === 0)
    endCapture();
});
document.addEventListener('pointercancel', endCapture);
// The browser lets a capture go at the release of the left button, and also
// when another button comes up while the left one is still held; the
// second keeps the capture.
for (const half of halves.keys())
  half.addEventListener('lostpointercapture', (event) => {
    if (captor !== half)
      return;
    if (event.buttons & 1 && event.pointerType === 'mouse')
      half.setPointerCapture(event.pointerId);
    else
      endCapture();
  });

Form1.onClose = () => app.terminate();
app.onTerminate.push(() => {
  Timer1.setEnabled(false);
  game.delete();
});

FormCreate();
app.run();
