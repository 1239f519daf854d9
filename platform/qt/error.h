#pragma once

#include "platform/core/error.h"

#include <QString>

#include <utility>

class QWidget;

namespace platform {

// The default handler: a modal box captioned with the application's display
// name, an error icon, OK, and the message as platform/core/text.h has it.
void showError(QWidget *parent, const QString &message);

// Runs one event handler; whatever it throws ends it there and is shown,
// and the event loop goes on.
template <typename Handler>
void guarded(QWidget *parent, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &e) {
        showError(parent, QString::fromUtf8(e.what()));
    }
}

} // namespace platform
