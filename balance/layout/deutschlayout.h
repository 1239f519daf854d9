#pragma once

// The balance game's window as the front ends build it: one table of
// places, sizes, texts, fonts and control ids at 96 dpi. A Linux test holds
// it against Deutsch.ui, so every front end shows the same window.

#include "platform/core/layoutdef.h"

namespace wippbalken::layout {

using namespace platform::layout;

// Control ids, for GetDlgItem and for tools that look for a component.
enum Id : int {
    IdButton1 = 101,
    IdButton2 = 102,
    IdButton3 = 103,
    IdButton6 = 106,
    IdPanel1 = 201,
    IdPanel2 = 202,
    IdLabel1 = 301,
    IdLabel2 = 302,
    IdProgressBar1 = 401,
};

inline constexpr Font FormFont = {"MS Sans Serif", -11};
inline constexpr Font FieldFont = {"Comic Sans MS", -64, true};

inline constexpr Form Form1 = {"TForm1", "Wackelbalken", 356, 215, false, FormFont};

// In stacking order, which is the tab order for the dialog manager: Tab
// walks the buttons, the arrows every direct control. Within Panel1 the bar
// lies above the halves and Label1 above Label2, so the shared column is
// Label1's and the field's top row the bar's.
inline constexpr Control Controls[] = {
    {"Panel2", IdPanel2, Kind::Panel, nullptr, 8, 8, 337, 25,
     "Klicke 'Neu' um das Spiel zu starten.", false, Align::Centre, Bevel::Lowered, Bevel::Raised, 2},
    {"Button1", IdButton1, Kind::Button, nullptr, 8, 160, 169, 25, "Neu", true},
    {"Button3", IdButton3, Kind::Button, nullptr, 176, 160, 169, 25, "Pause", true},
    {"Button6", IdButton6, Kind::Button, nullptr, 8, 184, 169, 25, "Minimieren", true},
    {"Button2", IdButton2, Kind::Button, nullptr, 176, 184, 169, 25, "Beenden", true},
    {"Panel1", IdPanel1, Kind::Panel, nullptr, 8, 32, 337, 121, "", false, Align::Centre,
     Bevel::Raised, Bevel::Lowered, 2},
    {"ProgressBar1", IdProgressBar1, Kind::ProgressBar, "Panel1", 8, 8, 321, 25, "", false,
     Align::Left, Bevel::None, Bevel::None, 1, {}, false, 0, 100, 50},
    {"Label1", IdLabel1, Kind::Label, "Panel1", 8, 32, 161, 81, "", false, Align::Right,
     Bevel::None, Bevel::None, 1, FieldFont},
    {"Label2", IdLabel2, Kind::Label, "Panel1", 168, 32, 161, 81, "", false, Align::Left,
     Bevel::None, Bevel::None, 1, FieldFont},
};

} // namespace wippbalken::layout
