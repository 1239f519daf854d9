#pragma once

class QWidget;

namespace platform {

// Keeps Qt's idea of the active window in step with the window system's for
// a program's main window. Qt's Wayland platform reports a change of the
// keyboard focus only after a round trip to the compositor, and then
// compares it with a focus window that may be stale: when the keyboard
// leaves the main window for another window of the program and that window
// closes before Qt has caught up, the hand-back to the main window is
// dropped and a queued "no focus window" lands last, leaving the window the
// compositor shows active without a focused control. Whenever Qt's focus
// window becomes none, or a hidden window, while the platform still reports
// the main window active, this makes the main window active again in Qt.
void keepActivationInStep(QWidget *mainWindow);

} // namespace platform
