/*
 * Listens for changes of Qt's focus window and hands activation back to the main window when Qt
 * alone has lost it.
 */
#include "activation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace platform {

void keepActivationInStep(QWidget *mainWindow)
{
    QPointer<QWidget> guarded(mainWindow);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, mainWindow, [guarded](QWindow *focus) {
        if (!guarded || (focus && focus->isVisible()))
            return;
        QWindow *main = guarded->windowHandle();
        // The window handles exist only once the window has been created, so each is tested before
        // use.
        if (!main || !main->isVisible() || !main->handle() || !main->handle()->isActive())
            return;
        QWindowSystemInterface::handleWindowActivated(main, Qt::ActiveWindowFocusReason);
    });
}

} // namespace platform
