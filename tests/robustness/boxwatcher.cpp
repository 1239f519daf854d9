/*
 * Filters the whole application's events, noting each message box on its Show event and queueing
 * its acceptance. The QApplication must exist before the watcher and outlive it.
 */
#include "boxwatcher.h"

#include <QApplication>
#include <QEvent>

BoxWatcher::BoxWatcher()
{
    qApp->installEventFilter(this);
}

BoxWatcher::~BoxWatcher()
{
    qApp->removeEventFilter(this);
}

bool BoxWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            boxes.append({box->windowTitle(), box->text(), box->icon()});
            // Once the box's own loop runs.
            QMetaObject::invokeMethod(box, [box] { box->accept(); }, Qt::QueuedConnection);
        }
    }
    // The event still has to reach the box.
    return false;
}
