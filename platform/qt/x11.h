#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// What Qt's xcb platform leaves out of its talk with the X server and the
// window manager. On any other platform these do nothing.
namespace platform {

// Held keys repeat as presses alone, and the release comes once, when the
// key goes up. Qt tells a repeat from a real release by peeking for a press
// right behind each release, which misses whenever that press has not been
// read yet; with XKB's detectable auto-repeat the server sends no release
// between the repeats at all. True where the server agreed.
bool useDetectableAutoRepeat();

// Keeps a window that has a parent above that parent's window, and
// minimises and restores it together with that window, while it stays an
// ordinary window with its own title bar buttons and border, which minimise
// and size it alone.
void keepWithParentWindow(QWidget *window);

// The frame the window manager will draw around a window that is not yet on
// the screen, asked for by _NET_REQUEST_FRAME_EXTENTS; none where no window
// manager answers that.
std::optional<QMargins> requestFrameExtents(QWidget *window);

} // namespace platform
