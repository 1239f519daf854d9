#include "apptitle.h"

#include <QCoreApplication>

#include <algorithm>

namespace platform {

QString programTitle(const QString &programPath)
{
    // Both separators count, so a path from either kind of system works.
    const qsizetype slash = std::max(programPath.lastIndexOf(QLatin1Char('/')),
                                     programPath.lastIndexOf(QLatin1Char('\\')));
    QString name = programPath.mid(slash + 1);
    const qsizetype point = name.indexOf(QLatin1Char('.'));
    if (point >= 0)
        name.truncate(point);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

void useProgramTitle()
{
    QCoreApplication::setApplicationName(programTitle(QCoreApplication::applicationFilePath()));
}

} // namespace platform
