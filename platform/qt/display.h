#pragma once

namespace platform {

// Before the application object is made: checks that one of the window
// systems Qt will try, in Qt's own order (QT_QPA_PLATFORM, or Wayland where
// WAYLAND_DISPLAY or XDG_SESSION_TYPE point to it, then X11), answers. If
// none does, says so in one line on standard error, naming what was tried
// and how to start under a virtual display, and returns false; the program
// then ends with status 1 instead of Qt's abort. Other platforms (offscreen,
// eglfs, ...) are left to Qt.
bool displayAvailable(const char *program);

// Ends the program once its windows are gone, without taking the
// application object down: Qt 6.4's Wayland platform can hang for good while
// it closes its connection (a reading thread told to stop leaves a read that
// was prepared for it open, and its other reading thread waits on that read
// for ever). Nothing of the program's is left to save or free, and the
// window system cleans up after the process.
[[noreturn]] void endProgram(int status);

} // namespace platform
