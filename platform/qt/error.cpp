/*
 * Shows an error in a modal box, passing its text through errorText first; exec's nested event
 * loop holds the caller until the box closes.
 */
#include "error.h"

#include "platform/core/text.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace platform {

void showError(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                    QString::fromStdString(errorText(message.toStdString())), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

} // namespace platform
