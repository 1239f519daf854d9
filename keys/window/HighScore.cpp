#include "HighScore.h"

#include "ui_HighScore.h"

#include "platform/designscale.h"
#include "platform/placement.h"

#include <QLabel>
#include <QShowEvent>
#include <QWindow>

THighForm::THighForm(QWidget *mainWindow)
    // A window with a parent is owned by it (transient for it on X11): the
    // window manager keeps it above the main window and minimises it along,
    // where a stay-on-top hint would put it above every other program too.
    : QWidget(mainWindow, Qt::Window), ui(std::make_unique<Ui::THighForm>())
{
    ui->setupUi(this);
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

bool THighForm::fitOuterSize()
{
    const QWindow *handle = windowHandle();
    if (!handle)
        return false;
    const QMargins frame = handle->frameMargins();
    resize(OuterSize.width() - frame.left() - frame.right(),
           OuterSize.height() - frame.top() - frame.bottom());
    return !frame.isNull();
}

void THighForm::showEvent(QShowEvent *event)
{
    if (!m_shownBefore && !event->spontaneous()) {
        m_shownBefore = true;
        m_fitPending = !fitOuterSize();
        // Centred on the first showing only; later ones keep the place and
        // the size that the window had when it was closed.
        platform::centreOnScreen(this);
    }
    QWidget::showEvent(event);
}

bool THighForm::event(QEvent *event)
{
    // Some window managers tell the frame only once the window is on
    // screen; the first move or resize after that brings the news.
    if (m_fitPending && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QWindow *handle = windowHandle();
        if (handle && !handle->frameMargins().isNull()) {
            m_fitPending = false;
            const QPoint centre = frameGeometry().center();
            fitOuterSize();
            QRect outer = frameGeometry();
            outer.moveCenter(centre);
            move(outer.topLeft());
        }
    }
    return QWidget::event(event);
}

void THighForm::closeEvent(QCloseEvent *event)
{
    // Closing only hides the board; if it was the active window, the main
    // window takes the activation back (its button then has the focus).
    if (isActiveWindow() && parentWidget())
        parentWidget()->activateWindow();
    QWidget::closeEvent(event);
}

void THighForm::hideEvent(QHideEvent *event)
{
    // Only the first showing waits for the frame.
    m_fitPending = false;
    QWidget::hideEvent(event);
}
