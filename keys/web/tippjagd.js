// tippjagd in the page: the main window TForm1 with its menu bar, the score
// board THighForm, and the start-up. The rules run in WebAssembly, with the
// stroke policy; this is the window around them, which hands the policy its
// key events.

import loadRules from './tippjagd-rules.js';
import { buildControls, FocusOrder, isClickKey, pushButtonKeys, walkFocusInTableOrder } from './controls.js';
import { Application, programTitle, rulesModule } from './desktop.js';
import { characterOf, shiftState, virtualKeyCode } from './keycodes.js';
import { MenuBar } from './menubar.js';
import { Ticker } from './ticker.js';

const rules = await loadRules(rulesModule('tippjagd-rules.wasm'));
const layout = rules.windows();

// The program sets no title of its own: the platform's comes from the
// program file's name.
export const app = new Application({
  title: programTitle(location.pathname) || 'tippjagd',
  icon: 'tippjagd-32.png',
});

// --- TForm1 ---

export const Form1 = app.createForm(layout.Form1);
const controls = buildControls(Form1, layout.Controls);
const [Label1, Label2, Label3, Button1] = ['Label1', 'Label2', 'Label3', 'Button1'].map((n) => controls.get(n));

// What a screen reader tells of the three values; the target is heard as
// soon as it changes.
Label1.element.setAttribute('role', 'status');
Label2.element.setAttribute('role', 'timer');
Label3.element.setAttribute('role', 'status');

const handlers = {
  StartMenu: () => StartMenuClick(),
  HighScoreMenu: () => HighScoreMenuClick(),
  EndMenu: () => EndMenuClick(),
  ZahlMenu: () => ZahlMenuClick(),
  CharsMenu: () => CharsMenuClick(),
  PunktMinusMenu: () => PunktMinusMenuClick(),
};
export const MainMenu = new MenuBar('MainMenu', layout.MainMenu.map((menu) => ({
  ...menu,
  items: menu.items.map((item) => ({ ...item, onClick: handlers[item.name] })),
})));
Form1.attachMenuBar(MainMenu);
const menuItem = (name) => MainMenu.item(name);

export const Timer1 = new Ticker(1000, () => game.Timer1Timer());

// The window as the rules see it.
const host = {
  setTargetText: (text) => { Label1.text = text; },
  setTimeText: (text) => { Label2.text = text; },
  setPointsText: (text) => { Label3.text = text; },
  setButtonCaption: (text) => { Button1.text = text; },
  lettersChosen: () => menuItem('CharsMenu').checked,
  deductionChosen: () => menuItem('PunktMinusMenu').checked,
  setTickerEnabled: (on) => Timer1.setEnabled(on),
  // With the window active already nothing changes.
  requestFocus: () => {
    if (app.activeWindow !== Form1)
      Form1.activate();
  },
  showError: (message) => app.showError(message),
};

export const game = new rules.KeyGame(host);

function Button1Click() {
  game.Button1Click();
}

function StartMenuClick() {
  game.StartMenuClick();
}

function HighScoreMenuClick() {
  HighForm.show();
}

function EndMenuClick() {
  Form1.close();
}

function ZahlMenuClick() {
  menuItem('ZahlMenu').setChecked(true);
}

function CharsMenuClick() {
  menuItem('CharsMenu').setChecked(true);
}

function PunktMinusMenuClick() {
  const item = menuItem('PunktMinusMenu');
  item.setChecked(!item.checked);
}

// A key stroke for the stroke policy in the rules' module, which hands the
// key going down and then the character it types to the handlers of TARGET;
// a key that types is the game's, so the browser does nothing more with it.
function judge(event, target) {
  const ch = characterOf(event);
  game.stroke(target, virtualKeyCode(event), shiftState(event), ch === null ? '' : String.fromCodePoint(ch));
  if (ch !== null && !event.ctrlKey && !event.metaKey)
    event.preventDefault();
}

// The button holds the focus while the window is active, so its handlers
// get the keys; Tab, the arrows and Enter are the platform's and never
// reach them. Its own part (the click of Enter, and of Space on release)
// comes after.
Button1.element.addEventListener('click', Button1Click);
Button1.element.addEventListener('keydown', (event) => {
  if (FocusOrder.takes(event) || isClickKey(event))
    return;
  judge(event, rules.KeyTarget.Button1);
});
pushButtonKeys(Button1.element);
walkFocusInTableOrder(Form1, controls, layout.Controls);

// The window's own pair runs only while the window itself has the focus.
Form1.element.addEventListener('keydown', (event) => {
  if (event.target !== Form1.element || FocusOrder.takes(event))
    return;
  judge(event, rules.KeyTarget.Form);
});

// F10, or Alt alone, opens the menu bar from either window.
for (const type of ['keydown', 'keyup'])
  document.addEventListener(type, (event) => {
    if (!app.terminated)
      MainMenu.menuKey(event);
  });

Form1.onClose = () => app.terminate();
app.onTerminate.push(() => {
  Timer1.setEnabled(false);
  game.delete();
});

game.FormCreate();

// --- THighForm: created hidden after the main window ---

export const HighForm = app.createForm({ ...layout.HighForm, role: 'dialog' });
buildControls(HighForm, layout.HighControls);

app.run();
