/*
 * Turns a plain Enter or Return into an immediate click and hands other keys to QPushButton.
 */
#include "pushbutton.h"

#include <QKeyEvent>

namespace platform {

PushButton::PushButton(QWidget *parent) : QPushButton(parent)
{
    // Inside a QDialog, push buttons are auto-default unless told otherwise.
    setAutoDefault(false);
}

bool PushButton::isClickKey(const QKeyEvent *event)
{
    const auto key = event->key();
    // The mask drops KeypadModifier, which the keypad's Enter carries and which must not
    // disqualify it.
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
    QPushButton::keyPressEvent(event);
}

} // namespace platform
