#pragma once

// The key game's windows as every front end builds them: tables of their
// style, places, sizes, texts, fonts, menu items and control ids at 96 dpi.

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

inline constexpr Font FormFont = {.face = "MS Sans Serif", .height = -11};
inline constexpr Font RankFont = {.face = "MS Sans Serif", .height = -19};

// The client area below the menu bar; the close button alone.
inline constexpr Form Form1 = {
    .name = "Form1",
    .className = "TForm1",
    .caption = "Fingerjagd",
    .width = 280,
    .height = 50,
    .font = FormFont,
    .border = Border::Single,
};

// Labels size themselves to their text; the sizes are the design
// captions'. Button1 is the one control that takes the focus.
inline constexpr Control Controls[] = {
    {.name = "Button1", .id = IdButton1, .kind = Kind::Button,
     .left = 192, .top = 16, .width = 75, .height = 25, .text = "Start", .tabStop = true},
    {.name = "Label4", .id = IdLabel4, .kind = Kind::Label,
     .left = 32, .top = 8, .width = 30, .height = 13, .text = "Taste:", .autoSize = true},
    {.name = "Label5", .id = IdLabel5, .kind = Kind::Label,
     .left = 104, .top = 8, .width = 18, .height = 13, .text = "Zeit", .autoSize = true},
    {.name = "Label6", .id = IdLabel6, .kind = Kind::Label,
     .left = 144, .top = 8, .width = 37, .height = 13, .text = "Punkte:", .autoSize = true},
    {.name = "Label1", .id = IdLabel1, .kind = Kind::Label,
     .left = 35, .top = 24, .width = 33, .height = 13, .text = "[Taste]", .autoSize = true,
     .description = "Taste"},
    {.name = "Label2", .id = IdLabel2, .kind = Kind::Label,
     .left = 104, .top = 24, .width = 24, .height = 13, .text = "[Zeit]", .autoSize = true,
     .description = "Zeit"},
    {.name = "Label3", .id = IdLabel3, .kind = Kind::Label,
     .left = 144, .top = 24, .width = 23, .height = 13, .text = "[Mal]", .autoSize = true,
     .description = "Punkte"},
};

inline constexpr MenuItem GameItems[] = {
    {.name = "StartMenu", .id = IdStartMenu, .caption = "Starten"},
    {.name = "HighScoreMenu", .id = IdHighScoreMenu, .caption = "HighScore"},
    {.name = "EndMenu", .id = IdEndMenu, .caption = "B&eenden"},
};
inline constexpr MenuItem OptionItems[] = {
    {.name = "ZahlMenu", .id = IdZahlMenu, .caption = "Ziffern", .radio = true, .checked = false},
    {.name = "CharsMenu", .id = IdCharsMenu, .caption = "Buchstaben", .radio = true, .checked = true},
    {.name = "PunktMinusMenu", .id = IdPunktMinusMenu, .caption = "Punkte abziehen", .checked = true},
};
inline constexpr MenuItem HelpItems[] = {
    {.name = "InfoMenu", .id = IdInfoMenu, .caption = "Info"},
};
inline constexpr Menu MainMenu[] = {
    {.name = "GameMenu", .caption = "Spiel", .items = GameItems, .count = std::size(GameItems)},
    {.name = "OptionMenu", .caption = "Optionen", .items = OptionItems, .count = std::size(OptionItems)},
    {.name = "HelpMenu", .caption = "Hilfe", .items = HelpItems, .count = std::size(HelpItems)},
};

// The score board: its outer size is given, not its client area; the
// platform's defaults hold for its frame, so it can be resized, minimised
// and maximised, and shows scroll bars when smaller than what it holds.
inline constexpr Form HighForm = {
    .name = "HighForm",
    .className = "THighForm",
    .caption = "HighScore",
    .width = 373,
    .height = 214,
    .outerSize = true,
    .font = FormFont,
    .border = Border::Sizeable,
    .minimizeButton = true,
    .maximizeButton = true,
    .stayOnTop = true,
    .autoScroll = true,
};

inline constexpr Control HighControls[] = {
    {.name = "Panel1", .id = IdPanel1, .kind = Kind::Panel,
     .left = 32, .top = 8, .width = 105, .height = 25, .text = "Panel1", .align = Align::Centre,
     .outer = Bevel::Lowered, .inner = Bevel::Raised, .bevelWidth = 2},
    {.name = "Label1", .id = IdLabel1, .kind = Kind::Label,
     .left = 8, .top = 8, .width = 20, .height = 24, .text = "1. ", .font = RankFont, .autoSize = true},
    {.name = "Label2", .id = IdLabel2, .kind = Kind::Label,
     .left = 8, .top = 40, .width = 20, .height = 24, .text = "2. ", .font = RankFont, .autoSize = true},
    {.name = "Label3", .id = IdLabel3, .kind = Kind::Label,
     .left = 8, .top = 72, .width = 20, .height = 24, .text = "3. ", .font = RankFont, .autoSize = true},
    {.name = "Label4", .id = IdLabel4, .kind = Kind::Label,
     .left = 8, .top = 104, .width = 20, .height = 24, .text = "4. ", .font = RankFont, .autoSize = true},
    {.name = "Label5", .id = IdLabel5, .kind = Kind::Label,
     .left = 8, .top = 136, .width = 20, .height = 24, .text = "5. ", .font = RankFont, .autoSize = true},
};

} // namespace tippjagd::layout
