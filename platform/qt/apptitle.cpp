/*
 * Reads the executable's path through QCoreApplication, so the application object must exist
 * before the call.
 */
#include "apptitle.h"

#include "platform/core/text.h"

#include <QCoreApplication>

namespace platform {

void useProgramTitle()
{
    const QString path = QCoreApplication::applicationFilePath();
    QCoreApplication::setApplicationName(QString::fromStdString(programTitle(path.toStdString())));
}

} // namespace platform
