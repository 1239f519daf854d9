#pragma once

// A window definition as plain data: the form and its controls with their
// places, sizes, texts and fonts at 96 dpi. Free of windows.h so that a
// Linux test can hold the figures against the Qt windows' .ui files.

#include <cstddef>

namespace platform::layout {

enum class Kind { Button, Label, Panel, ProgressBar };
enum class Bevel { None, Raised, Lowered };
enum class Align { Left, Right, Centre };

struct Font {
    const char *face = nullptr; // nullptr: the form's font
    int height = 0;             // pixels; negative: the character height
    bool ansiCharset = false;   // otherwise the default character set
};

struct Control {
    const char *name;   // component name, e.g. "Button1"
    int id;             // control id (GetDlgCtrlID)
    Kind kind;
    const char *parent; // component name of the parent; nullptr: the form
    int left, top, width, height;
    const char *text;   // UTF-8
    bool tabStop = false;
    Align align = Align::Left;
    Bevel outer = Bevel::None;
    Bevel inner = Bevel::None;
    int bevelWidth = 1;
    Font font = {};
    bool autoSize = false; // labels that size themselves to their text
    int minimum = 0;       // the progress bar's range and position
    int maximum = 0;
    int position = 0;
};

// A menu bar: each menu with its items; ticks as the definition sets them.
struct MenuItem {
    const char *name;
    int id;
    const char *caption; // "&" marks the accelerator letter
    bool radio = false;  // drawn with a bullet when ticked
    bool checked = false;
};

struct Menu {
    const char *name;
    const char *caption;
    const MenuItem *items;
    std::size_t count;
};

struct Form {
    const char *className; // window class, the form's class name
    const char *caption;
    int width, height;     // client area, or the outer size where outerSize
    bool outerSize;
    Font font;
};

} // namespace platform::layout
