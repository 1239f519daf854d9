/*
 * Centres the frame rectangle, not the client area, because QWidget::move places a window by its
 * frame's top-left corner.
 */
#include "placement.h"

#include <QScreen>
#include <QWidget>

namespace platform {

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    QRect outer = window->frameGeometry();
    outer.moveCenter(screen->availableGeometry().center());
    window->move(outer.topLeft());
}

} // namespace platform
