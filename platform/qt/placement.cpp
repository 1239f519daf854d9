#include "placement.h"

#include "x11.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace platform {

namespace {

// X11 window managers draw the frame only once the window is mapped, unless
// asked beforehand; other window systems know it as soon as the window is.
QMargins expectedFrame(QWidget *window)
{
    if (const std::optional<QMargins> frame = requestFrameExtents(window))
        return *frame;
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void centre(QWidget *window, const std::optional<QSize> &outerSize)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QMargins frame = expectedFrame(window);
    QRect outer(QPoint(), outerSize ? *outerSize : window->size().grownBy(frame));
    outer.moveCenter(screen->availableGeometry().center());
    // The client area's geometry, so the window manager keeps it where it is
    // put and draws the frame around it.
    window->setGeometry(outer.marginsRemoved(frame));
}

} // namespace

void centreOnScreen(QWidget *window)
{
    centre(window, std::nullopt);
}

void centreOnScreen(QWidget *window, QSize outerSize)
{
    centre(window, outerSize);
}

} // namespace platform
