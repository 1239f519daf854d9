// The key game's two windows as data: places, sizes, texts and fonts at
// 96 dpi, in the order the controls are created.

const FormFont = { face: 'MS Sans Serif', height: -11 };
const RankFont = { face: 'MS Sans Serif', height: -19 };

export const Form1 = { className: 'TForm1', caption: 'Fingerjagd', width: 280, height: 50, outerSize: false, font: FormFont };

export const Form1Controls = [
  { name: 'Label1', kind: 'Label', left: 35, top: 24, width: 33, height: 13, text: '[Taste]', autoSize: true },
  { name: 'Label2', kind: 'Label', left: 104, top: 24, width: 24, height: 13, text: '[Zeit]', autoSize: true },
  { name: 'Label3', kind: 'Label', left: 144, top: 24, width: 23, height: 13, text: '[Mal]', autoSize: true },
  { name: 'Button1', kind: 'Button', left: 192, top: 16, width: 75, height: 25, text: 'Start', tabStop: true },
  { name: 'Label4', kind: 'Label', left: 32, top: 8, width: 30, height: 13, text: 'Taste:', autoSize: true },
  { name: 'Label5', kind: 'Label', left: 104, top: 8, width: 18, height: 13, text: 'Zeit', autoSize: true },
  { name: 'Label6', kind: 'Label', left: 144, top: 8, width: 37, height: 13, text: 'Punkte:', autoSize: true },
];

export const HighForm = { className: 'THighForm', caption: 'HighScore', width: 373, height: 214, outerSize: true, font: FormFont };

export const HighFormControls = [
  { name: 'Label1', kind: 'Label', left: 8, top: 8, width: 20, height: 24, text: '1. ', autoSize: true, font: RankFont },
  { name: 'Label2', kind: 'Label', left: 8, top: 40, width: 20, height: 24, text: '2. ', autoSize: true, font: RankFont },
  { name: 'Label3', kind: 'Label', left: 8, top: 72, width: 20, height: 24, text: '3. ', autoSize: true, font: RankFont },
  { name: 'Label4', kind: 'Label', left: 8, top: 104, width: 20, height: 24, text: '4. ', autoSize: true, font: RankFont },
  { name: 'Label5', kind: 'Label', left: 8, top: 136, width: 20, height: 24, text: '5. ', autoSize: true, font: RankFont },
  { name: 'Panel1', kind: 'Panel', left: 32, top: 8, width: 105, height: 25, text: 'Panel1', align: 'Centre',
    outer: 'Lowered', inner: 'Raised', bevelWidth: 2 },
];

// The main window's menu bar; no item has a shortcut key, all are in
// group 0.
export const MainMenu = [
  { name: 'GameMenu', caption: 'Spiel', items: [
    { name: 'StartMenu', caption: 'Starten' },
    { name: 'HighScoreMenu', caption: 'HighScore' },
    { name: 'EndMenu', caption: 'B&eenden' },
  ] },
  { name: 'OptionMenu', caption: 'Optionen', items: [
    { name: 'ZahlMenu', caption: 'Ziffern', radioItem: true, checked: false },
    { name: 'CharsMenu', caption: 'Buchstaben', radioItem: true, checked: true },
    { name: 'PunktMinusMenu', caption: 'Punkte abziehen', checked: true },
  ] },
  { name: 'HelpMenu', caption: 'Hilfe', items: [
    { name: 'InfoMenu', caption: 'Info' },
  ] },
];
