// Writes a small picture into a hicolor icon tree at every size a desktop
// asks for, scaled without blur: iconscale PICTURE ROOT NAME makes
// ROOT/NxN/apps/NAME.png. iconscale --ico PICTURE FILE writes the same
// drawings as a Windows program's icon file.
#include "platform/qt/sharpicon.h"
#include "windowsicon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

int writeWindowsIcon(const QString &picturePath, const QString &file)
{
    const QByteArray icon = platform::windowsIconFile(QImage(picturePath));
    if (icon.isEmpty()) {
        std::fprintf(stderr, "iconscale: %s is no picture of at most 16 colours\n",
                     qPrintable(picturePath));
        return 1;
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(icon) != icon.size()) {
        std::fprintf(stderr, "iconscale: cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--ico"))
        return writeWindowsIcon(args[2], args[3]);
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: iconscale PICTURE ROOT NAME\n"
                             "       iconscale --ico PICTURE FILE.ico\n");
        return 2;
    }
    const QImage picture(args[1]);
    if (picture.isNull()) {
        std::fprintf(stderr, "iconscale: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    for (int size : platform::IconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, args[3]);
        if (!QDir().mkpath(dir) || !platform::sharpScaled(picture, size).save(file)) {
            std::fprintf(stderr, "iconscale: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
