#include "placement.h"

#include "x11.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <optional>

namespace platform {

namespace {

// X11 window managers draw the frame only once the window is mapped, unless
// asked beforehand; other window systems know it as soon as the window is.
QMargins expectedFrame(QWidget *window)
{
    if (const std::optional<QMargins> frame = requestFrameExtents(window)) {
        // The window manager tells it in the screen's pixels. Where the
        // desktop is scaled up, a window can only be placed on whole
        // scaled pixels: rounded up, the frame stays on the screen.
        const qreal ratio = window->devicePixelRatioF();
        const auto scaled = [ratio](int side) { return int(std::ceil(side / ratio)); };
        return {scaled(frame->left()), scaled(frame->top()), scaled(frame->right()), scaled(frame->bottom())};
    }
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
    const QRect area = screen->availableGeometry();
    outer.moveCenter(area.center());
    // A window larger than the area keeps its title bar and its left edge
    // on the screen, as Windows places it.
    if (outer.width() > area.width())
        outer.moveLeft(area.left());
    if (outer.height() > area.height())
        outer.moveTop(area.top());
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
