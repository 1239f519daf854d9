#pragma once

#include <QSize>

class QWidget;

namespace platform {

// Puts a window that is about to show for the first time in the middle of
// its screen's available area by its outer edges, frame included as far as
// the window system tells the frame before the window is on the screen. A
// window larger than that area keeps its top and left edges inside it.
void centreOnScreen(QWidget *window);

// The same for a window whose size is given frame included: its client
// area becomes what the frame leaves of that size.
void centreOnScreen(QWidget *window, QSize outerSize);

} // namespace platform
