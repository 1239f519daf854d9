#pragma once

#include <QString>

#include <stdexcept>
#include <utility>

class QWidget;

namespace platform {

// An error the platform raises inside an event handler. The handler ends
// where it was raised and the message goes to the user in a message box.
class Error : public std::runtime_error {
public:
    explicit Error(const char *message) : std::runtime_error(message) {}
};

// The default handler: a modal box captioned with the application's display
// name, an error icon, OK, and the message ending in a full stop.
void showError(QWidget *parent, const QString &message);

// The message as the box shows it.
QString errorText(const QString &message);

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
