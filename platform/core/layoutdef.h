#pragma once

// A window definition as plain data: the form with its style and its
// controls with their places, sizes, texts and fonts at 96 dpi. Every front
// end builds its windows from these tables, so a window's figures exist
// once.

#include <cstddef>
#include <span>

namespace platform::layout {

enum class Kind { Button, Label, Panel, ProgressBar };
enum class Bevel { None, Raised, Lowered };
enum class Align { Left, Right, Centre };
// Single: a fixed frame that cannot be resized; Sizeable: an ordinary one.
enum class Border { Single, Sizeable };

struct Font {
    const char *face = nullptr; // nullptr: the form's font
    int height = 0;             // pixels; negative: the character height
    bool ansiCharset = false;   // otherwise the default character set
};

// In a window's table the controls come in stacking order from the top,
// which is also the tab order: where two overlap, the earlier lies above.
struct Control {
    const char *name = nullptr;   // component name, e.g. "Button1"
    int id = 0;                   // control id (GetDlgCtrlID)
    Kind kind = Kind::Label;
    const char *parent = nullptr; // component name of the parent; nullptr: the form
    int left = 0, top = 0, width = 0, height = 0;
    const char *text = "";        // UTF-8
    bool tabStop = false;
    Align align = Align::Left;
    Bevel outer = Bevel::None;
    Bevel inner = Bevel::None;
    int bevelWidth = 1;
    Font font = {};
    bool autoSize = false;        // labels that size themselves to their text
    int minimum = 0;              // the progress bar's range and position
    int maximum = 0;
    int position = 0;
    // What a screen reader tells of it: a name where the control shows no
    // text of its own, and what the control stands for.
    const char *accessibleName = nullptr;
    const char *description = nullptr;
};

// A menu bar: each menu with its items; ticks as the definition sets them.
struct MenuItem {
    const char *name = nullptr;
    int id = 0;
    const char *caption = "";     // "&" marks the accelerator letter
    bool radio = false;           // drawn with a bullet when ticked
    bool checked = false;
};

struct Menu {
    const char *name = nullptr;
    const char *caption = "";
    const MenuItem *items = nullptr;
    std::size_t count = 0;
};

struct Form {
    const char *name = nullptr;      // component name, e.g. "Form1"
    const char *className = nullptr; // window class
    const char *caption = "";
    int width = 0, height = 0;       // the client area, or the whole window where outerSize
    bool outerSize = false;
    Font font = {};
    // The frame and the title bar: the system menu with its close button
    // always, the minimise and maximise buttons where asked for.
    Border border = Border::Single;
    bool minimizeButton = false;
    bool maximizeButton = false;
    // Above the program's other windows while the program is active.
    bool stayOnTop = false;
    // Scroll bars where the window is smaller than its controls need.
    bool autoScroll = false;
};

// The controls of a form that take part in its focus order, in the table's
// order: the direct controls of the form that can hold the focus (buttons
// and panels; labels never do). A form without a tab stop holds the focus
// itself.
constexpr bool inFocusOrder(const Control &c)
{
    return !c.parent && (c.kind == Kind::Button || c.kind == Kind::Panel);
}

constexpr bool holdsFocusItself(std::span<const Control> controls)
{
    for (const Control &c : controls)
        if (c.tabStop)
            return false;
    return true;
}

} // namespace platform::layout
