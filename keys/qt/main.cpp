/*
 * Runs the game under Qt: it ends with 1 when there is no display, sets up the application, shows
 * the main window and runs the event loop.
 */
#include "TastenForm.h"

#include "platform/qt/apptitle.h"
#include "platform/qt/commandline.h"
#include "platform/qt/designscale.h"
#include "platform/qt/display.h"
#include "platform/qt/leftovers.h"
#include "platform/qt/sharpicon.h"
#include "platform/qt/x11.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (!platform::displayAvailable(argc > 0 ? argv[0] : nullptr))
        return 1;
    platform::avoidLeftovers();
    platform::NoCommandLine qtArguments(argc, argv);
    QApplication app(qtArguments.argc(), qtArguments.argv());
    platform::useProgramTitle();
    QApplication::setWindowIcon(platform::sharpIcon(QStringLiteral(":/MAINICON"), "XPM"));
    platform::installFontSubstitutes();
    platform::useDetectableAutoRepeat();
    // The inner block destroys the window while app still exists and before endProgram gets the
    // status.
    int status = 0;
    {
        TForm1 Form1; // creates the score board, hidden
        Form1.show();
        status = app.exec();
    }
    platform::endProgram(status);
}
