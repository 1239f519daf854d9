/*
 * An event filter on each listed widget turns an arrow key press into a focus change to the
 * nearest visible, enabled widget in that direction.
 */
#include "arrowfocus.h"

#include <QKeyEvent>
#include <QWidget>

namespace platform {

ArrowFocus::ArrowFocus(const QList<QWidget *> &order, QObject *parent) : QObject(parent)
{
    for (QWidget *w : order) {
        m_order.append(w);
        w->installEventFilter(this);
    }
}

bool ArrowFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Right: case Qt::Key_Down: step = 1; break;
    case Qt::Key_Left: case Qt::Key_Up: step = -1; break;
    default: return false;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the arrow keys before any shortcut can take them.
        event->accept();
        // Accepting makes Qt deliver the key as an ordinary KeyPress, which comes back through
        // this filter and moves the focus.
        return false;
    }
    const int count = int(m_order.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (m_order.at(i) == watched)
            at = i;
    for (int n = 1; at >= 0 && n <= count; ++n) {
        // Adding count keeps the index from going negative: with four widgets, Left from 0 gives
        // -1, then 3. Widgets deleted since read as null and are passed over.
        QWidget *next = m_order.at(((at + step * n) % count + count) % count);
        if (next && next->isVisible() && next->isEnabled()) {
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

} // namespace platform
