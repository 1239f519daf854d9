#include "HighScore.h"

#include "keys/layout/tastenlayout.h"
#include "platform/qt/form.h"

THighForm::THighForm(QWidget *mainWindow)
    // A window owned by the main window: the window manager keeps it above
    // that window and minimises it along, where a stay-on-top hint would put
    // it above every other program too.
    : QWidget(mainWindow, Qt::Window)
{
    platform::buildForm(this, tippjagd::layout::HighForm, tippjagd::layout::HighControls);
}

void THighForm::closeEvent(QCloseEvent *event)
{
    // Closing only hides the board; if it was the active window, the main
    // window takes the activation back (its button then has the focus).
    if (isActiveWindow() && parentWidget())
        parentWidget()->activateWindow();
    QWidget::closeEvent(event);
}
