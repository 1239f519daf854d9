#include "HighScore.h"

#include "ui_HighScore.h"

#include "platform/qt/designscale.h"
#include "platform/qt/placement.h"
#include "platform/qt/x11.h"

#include <QLabel>
#include <QShowEvent>

THighForm::THighForm(QWidget *mainWindow)
    // A window owned by the main window: the window manager keeps it above
    // that window and minimises it along, where a stay-on-top hint would put
    // it above every other program too.
    : QWidget(mainWindow, Qt::Window), ui(std::make_unique<Ui::THighForm>())
{
    ui->setupUi(this);
    platform::keepWithParentWindow(this);
    platform::applyDesignScaling(this, platform::screenDpiFor(this));

    // The labels size themselves to their captions, left edge fixed; the
    // scroll bars come when the window is smaller than what it holds.
    for (QLabel *label : ui->ScrollClient->findChildren<QLabel *>())
        label->adjustSize();
    const QRect used = ui->ScrollClient->childrenRect();
    ui->ScrollClient->setMinimumSize(used.x() + used.width(), used.y() + used.height());

    resize(OuterSize);
}

THighForm::~THighForm() = default;

void THighForm::showEvent(QShowEvent *event)
{
    // Centred on the first showing only, at its outer size from the start;
    // later ones keep the place and the size that it had when it was closed.
    if (!m_shownBefore && !event->spontaneous()) {
        m_shownBefore = true;
        platform::centreOnScreen(this, OuterSize);
    }
    QWidget::showEvent(event);
}

void THighForm::closeEvent(QCloseEvent *event)
{
    // Closing only hides the board; if it was the active window, the main
    // window takes the activation back (its button then has the focus).
    if (isActiveWindow() && parentWidget())
        parentWidget()->activateWindow();
    QWidget::closeEvent(event);
}
