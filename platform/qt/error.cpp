/*
 * Shows a message to the user in a modal critical box, closing it with a full stop first;
 * showError returns once the box is dismissed.
 */
#include "error.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace platform {

QString errorText(const QString &message)
{
    // An empty message fails this test and comes back as a lone full stop.
    if (!message.isEmpty() && message.endsWith(QLatin1Char('.')))
        return message;
    return message + QLatin1Char('.');
}

void showError(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                    errorText(message), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

} // namespace platform
