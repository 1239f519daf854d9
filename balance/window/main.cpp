/*
 * Creates the QApplication before any widget, as Qt requires, then shows the form and runs the
 * event loop.
 */
#include "Deutsch.h"

#include "platform/designscale.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    platform::installFontSubstitutes();
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
