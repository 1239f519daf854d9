#pragma once

namespace platform {

// Tells screen readers what Qt's own accessibility leaves out for the
// platform's controls: a bevelled panel is read as its caption (a frame
// holding other controls as a group), a menu item with a tick as a
// checkable item that is checked exactly while it is ticked, and a window
// class derived from QWidget alone as a window. Installing more than once
// changes nothing. Qt keeps the first answer it gives for an object, so the
// panels and menus call it when they are created, before anyone can ask;
// a form holding neither needs it called before the form is built.
void installAccessibility();

} // namespace platform
