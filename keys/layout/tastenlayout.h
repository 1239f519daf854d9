#pragma once

// The key game's windows as the front ends build them: tables of
// places, sizes, texts, fonts, menu items and control ids at 96 dpi. A
// Linux test holds them against TastenForm.ui and HighScore.ui.

#include "platform/core/layoutdef.h"

namespace tippjagd::layout {

using namespace platform::layout;

// Control and menu item ids, for GetDlgItem, GetMenuState and tools that
// look for a component.
enum Id : int {
    IdButton1 = 101,
    IdPanel1 = 201,
    IdLabel1 = 301,
    IdLabel2 = 302,
    IdLabel3 = 303,
    IdLabel4 = 304,
    IdLabel5 = 305,
    IdLabel6 = 306,
    IdStartMenu = 501,
    IdHighScoreMenu = 502,
    IdEndMenu = 503,
    IdZahlMenu = 511,
    IdCharsMenu = 512,
    IdPunktMinusMenu = 513,
    IdInfoMenu = 521,
};

inline constexpr Font FormFont = {"MS Sans Serif", -11};
inline constexpr Font RankFont = {"MS Sans Serif", -19};

inline constexpr Form Form1 = {"TForm1", "Fingerjagd", 280, 50, false, FormFont};

// Labels size themselves to their text; the sizes are the design
// captions'. Button1 is the one control that takes the focus.
inline constexpr Control Controls[] = {
    {"Button1", IdButton1, Kind::Button, nullptr, 192, 16, 75, 25, "Start", true},
    {"Label4", IdLabel4, Kind::Label, nullptr, 32, 8, 30, 13, "Taste:", false, Align::Left,
     Bevel::None, Bevel::None, 1, {}, true},
    {"Label5", IdLabel5, Kind::Label, nullptr, 104, 8, 18, 13, "Zeit", false, Align::Left,
     Bevel::None, Bevel::None, 1, {}, true},
    {"Label6", IdLabel6, Kind::Label, nullptr, 144, 8, 37, 13, "Punkte:", false, Align::Left,
     Bevel::None, Bevel::None, 1, {}, true},
    {"Label1", IdLabel1, Kind::Label, nullptr, 35, 24, 33, 13, "[Taste]", false, Align::Left,
     Bevel::None, Bevel::None, 1, {}, true},
    {"Label2", IdLabel2, Kind::Label, nullptr, 104, 24, 24, 13, "[Zeit]", false, Align::Left,
     Bevel::None, Bevel::None, 1, {}, true},
    {"Label3", IdLabel3, Kind::Label, nullptr, 144, 24, 23, 13, "[Mal]", false, Align::Left,
     Bevel::None, Bevel::None, 1, {}, true},
};

inline constexpr MenuItem GameItems[] = {
    {"StartMenu", IdStartMenu, "Starten"},
    {"HighScoreMenu", IdHighScoreMenu, "HighScore"},
    {"EndMenu", IdEndMenu, "B&eenden"},
};
inline constexpr MenuItem OptionItems[] = {
    {"ZahlMenu", IdZahlMenu, "Ziffern", true, false},
    {"CharsMenu", IdCharsMenu, "Buchstaben", true, true},
    {"PunktMinusMenu", IdPunktMinusMenu, "Punkte abziehen", false, true},
};
inline constexpr MenuItem HelpItems[] = {
    {"InfoMenu", IdInfoMenu, "Info"},
};
inline constexpr Menu MainMenu[] = {
    {"GameMenu", "Spiel", GameItems, 3},
    {"OptionMenu", "Optionen", OptionItems, 3},
    {"HelpMenu", "Hilfe", HelpItems, 1},
};

// The score board: its outer size is given, not its client area.
inline constexpr Form HighForm = {"THighForm", "HighScore", 373, 214, true, FormFont};

inline constexpr Control HighControls[] = {
    {"Panel1", IdPanel1, Kind::Panel, nullptr, 32, 8, 105, 25, "Panel1", false, Align::Centre,
     Bevel::Lowered, Bevel::Raised, 2},
    {"Label1", IdLabel1, Kind::Label, nullptr, 8, 8, 20, 24, "1. ", false, Align::Left,
     Bevel::None, Bevel::None, 1, RankFont, true},
    {"Label2", IdLabel2, Kind::Label, nullptr, 8, 40, 20, 24, "2. ", false, Align::Left,
     Bevel::None, Bevel::None, 1, RankFont, true},
    {"Label3", IdLabel3, Kind::Label, nullptr, 8, 72, 20, 24, "3. ", false, Align::Left,
     Bevel::None, Bevel::None, 1, RankFont, true},
    {"Label4", IdLabel4, Kind::Label, nullptr, 8, 104, 20, 24, "4. ", false, Align::Left,
     Bevel::None, Bevel::None, 1, RankFont, true},
    {"Label5", IdLabel5, Kind::Label, nullptr, 8, 136, 20, 24, "5. ", false, Align::Left,
     Bevel::None, Bevel::None, 1, RankFont, true},
};

} // namespace tippjagd::layout
