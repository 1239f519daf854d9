#include "pushbutton.h"

#include <QKeyEvent>

namespace platform {

PushButton::PushButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
}

bool PushButton::isClickKey(const QKeyEvent *event)
{
    const auto key = event->key();
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier;
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (isClickKey(event)) {
        click();
        event->accept();
        return;
    }
    // With Shift, Ctrl or Alt, Enter is no click, though Qt's default button
    // would take any Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PushButton::focusInEvent(QFocusEvent *event)
{
    setDefault(true);
    QPushButton::focusInEvent(event);
}

void PushButton::focusOutEvent(QFocusEvent *event)
{
    // A popup borrows the focus only for a while, and an inactive window
    // keeps its focus control: the look stays with the button meanwhile.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        setDefault(false);
    QPushButton::focusOutEvent(event);
}

} // namespace platform
