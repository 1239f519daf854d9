// wippbalken in the page: the window TForm1 and the start-up. The rules run
// in WebAssembly, with the field's pointer policy; this is the window around
// them, which hands the policy its pointer events.

import loadRules from './wippbalken-rules.js';
import { buildControls, pushButtonKeys, walkFocusInTableOrder } from './controls.js';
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

export const Form1 = app.createForm(layout.Form1);
const controls = buildControls(Form1, layout.Controls);
const [Button1, Button2, Button3, Button6, Panel1, Panel2, Label1, Label2, ProgressBar1] =
  ['Button1', 'Button2', 'Button3', 'Button6', 'Panel1', 'Panel2', 'Label1', 'Label2', 'ProgressBar1']
    .map((name) => controls.get(name));

// What a screen reader tells: every new time, and the halves' texts when
// the game is lost.
Panel2.element.setAttribute('role', 'status');
Panel2.element.setAttribute('aria-atomic', 'true');
Panel1.element.setAttribute('role', 'group');
for (const half of [Label1, Label2])
  half.element.setAttribute('role', 'status');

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
walkFocusInTableOrder(Form1, controls, layout.Controls);

// --- the pointer over the field ---
//
// The field's policy in the rules' module decides what the left button
// captures, when a capture ends and which half's handler a movement runs;
// the page only tells it what lies under the pointer, the topmost control
// (the left half in the shared column, the bar on the field's top row), and
// holds the browser's capture for a half that captured, so that its
// movements keep coming from beyond the window. A finger captures nothing:
// it plays by sweeping, as the mouse does.

const { Spot, MouseButton } = rules;
const halves = new Map([[Spot.LeftHalf, Label1.element], [Spot.RightHalf, Label2.element]]);
const pointer = new AbortController();

function spotAt(x, y) {
  const hit = document.elementFromPoint(x, y);
  if (!hit || !Form1.element.contains(hit))
    return Spot.Outside;
  const control = hit.closest('.control');
  for (const [spot, half] of halves)
    if (control === half)
      return spot;
  return Spot.Elsewhere;
}

const leftHeld = (event) => (event.buttons & 1) !== 0;
const buttonOf = (event) =>
  event.button === 0 ? MouseButton.Left : event.button === 2 ? MouseButton.Right : MouseButton.Middle;

function move(event) {
  // The movements the browser merged into this one, each at its moment, so
  // every tick between them moves the bar with the drift of its time.
  const merged = event.type === 'pointermove' ? event.getCoalescedEvents?.() ?? [] : [];
  const held = leftHeld(event);
  for (const step of merged.length ? merged : [event]) {
    catchUp(momentOf(step));
    game.moved(spotAt(step.clientX, step.clientY), held);
  }
}

const listen = (target, type, listener) => target.addEventListener(type, listener, { signal: pointer.signal });
listen(document, 'pointerdown', (event) => {
  // A finger lands where it moves to, as the pointer does on a touch screen.
  if (event.pointerType === 'touch') {
    move(event);
    return;
  }
  game.pressed(buttonOf(event), spotAt(event.clientX, event.clientY), leftHeld(event));
  if (event.button === 0)
    halves.get(game.captor())?.setPointerCapture(event.pointerId);
});
listen(document, 'pointermove', move);
listen(document, 'pointerup', (event) => game.released(buttonOf(event)));
listen(document, 'pointercancel', () => game.captureLost());
// The browser lets a capture go at the release of the left button, and also
// when another button comes up while the left one is still held; the
// second keeps the capture.
for (const [spot, half] of halves)
  listen(half, 'lostpointercapture', (event) => {
    if (game.captor() !== spot)
      return;
    if (leftHeld(event) && event.pointerType === 'mouse')
      half.setPointerCapture(event.pointerId);
    else
      game.captureLost();
  });

Form1.onClose = () => app.terminate();
app.onTerminate.push(() => {
  pointer.abort();
  Timer1.setEnabled(false);
  game.delete();
});

FormCreate();
app.run();
