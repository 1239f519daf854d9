#pragma once

// The balance game's window as every front end builds it: one table of
// its style, places, sizes, texts, fonts and control ids at 96 dpi.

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

inline constexpr Font FormFont = {.face = "MS Sans Serif", .height = -11};
inline constexpr Font FieldFont = {.face = "Comic Sans MS", .height = -64, .ansiCharset = true};

inline constexpr Form Form1 = {
    .name = "Form1",
    .className = "TForm1",
    .caption = "Wackelbalken",
    .width = 356,
    .height = 215,
    .font = FormFont,
    .border = Border::Single,
    .minimizeButton = true,
};

// Tab walks the buttons, the arrows every direct control. Within Panel1 the
// bar lies above the halves and Label1 above Label2, so the shared column is
// Label1's and the field's top row the bar's.
inline constexpr Control Controls[] = {
    {.name = "Panel2", .id = IdPanel2, .kind = Kind::Panel,
     .left = 8, .top = 8, .width = 337, .height = 25,
     .text = "Klicke 'Neu' um das Spiel zu starten.", .align = Align::Centre,
     .outer = Bevel::Lowered, .inner = Bevel::Raised, .bevelWidth = 2},
    {.name = "Button1", .id = IdButton1, .kind = Kind::Button,
     .left = 8, .top = 160, .width = 169, .height = 25, .text = "Neu", .tabStop = true},
    {.name = "Button3", .id = IdButton3, .kind = Kind::Button,
     .left = 176, .top = 160, .width = 169, .height = 25, .text = "Pause", .tabStop = true},
    {.name = "Button6", .id = IdButton6, .kind = Kind::Button,
     .left = 8, .top = 184, .width = 169, .height = 25, .text = "Minimieren", .tabStop = true},
    {.name = "Button2", .id = IdButton2, .kind = Kind::Button,
     .left = 176, .top = 184, .width = 169, .height = 25, .text = "Beenden", .tabStop = true},
    {.name = "Panel1", .id = IdPanel1, .kind = Kind::Panel,
     .left = 8, .top = 32, .width = 337, .height = 121, .align = Align::Centre,
     .outer = Bevel::Raised, .inner = Bevel::Lowered, .bevelWidth = 2},
    {.name = "ProgressBar1", .id = IdProgressBar1, .kind = Kind::ProgressBar, .parent = "Panel1",
     .left = 8, .top = 8, .width = 321, .height = 25,
     .minimum = 0, .maximum = 100, .position = 50, .accessibleName = "Leiste"},
    {.name = "Label1", .id = IdLabel1, .kind = Kind::Label, .parent = "Panel1",
     .left = 8, .top = 32, .width = 161, .height = 81, .align = Align::Right,
     .font = FieldFont, .description = "linke Hälfte"},
    {.name = "Label2", .id = IdLabel2, .kind = Kind::Label, .parent = "Panel1",
     .left = 168, .top = 32, .width = 161, .height = 81, .align = Align::Left,
     .font = FieldFont, .description = "rechte Hälfte"},
};

} // namespace wippbalken::layout
