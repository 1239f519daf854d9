#pragma once

class QWidget;

namespace platform {

// Puts a window, frame included as far as the window system has told it,
// in the middle of its screen's available area.
void centreOnScreen(QWidget *window);

} // namespace platform
