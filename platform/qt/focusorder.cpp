/*
 * Moves the focus along a fixed list of widgets by filtering their key events. stepFor sorts a key
 * into a kind of walk and a direction, and both takes() and the event filter go by it, so the two
 * agree. Qt offers a key as ShortcutOverride before it sends the KeyPress: the filter accepts the
 * first and moves on the second.
 */
#include "focusorder.h"

#include <QKeyEvent>
#include <QWidget>

namespace platform {

namespace {

enum class Walk { None, Tab, Arrow, Swallow };

struct Step {
    Walk walk = Walk::None;
    int step = 0;
};

Step stepFor(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Ctrl+Tab and Alt+Tab belong to others (the window manager).
        if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return {};
        // Shift+Tab may arrive as Backtab or as Tab with Shift; both give -1.
        return {Walk::Tab, key.key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier) ? -1 : 1};
    case Qt::Key_Right: case Qt::Key_Down:
    case Qt::Key_Left: case Qt::Key_Up: {
        // Alt and Meta arrows must not fall through to the buttons' own
        // arrow navigation, which knows nothing of the panels.
        if (mods & (Qt::AltModifier | Qt::MetaModifier))
            return {Walk::Swallow, 0};
        const bool forward = key.key() == Qt::Key_Right || key.key() == Qt::Key_Down;
        return {Walk::Arrow, forward ? 1 : -1};
    }
    default:
        return {};
    }
}

} // namespace

FocusOrder::FocusOrder(const QList<QWidget *> &order, QObject *parent) : QObject(parent)
{
    // The widgets must not be null here. One deleted later turns its QPointer null, and move()
    // skips it.
    for (QWidget *w : order) {
        m_order.append(w);
        w->installEventFilter(this);
    }
}

bool FocusOrder::takes(const QKeyEvent &key)
{
    return stepFor(key).walk != Walk::None;
}

bool FocusOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const Step s = stepFor(*static_cast<QKeyEvent *>(event));
    if (s.walk == Walk::None)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the keys before any shortcut can take them.
        event->accept();
        return false;
    }
    if (s.walk != Walk::Swallow)
        move(watched, s.step, s.walk == Walk::Tab);
    // Consumed even if no widget could take the focus, so the control itself does not act on the
    // key.
    return true;
}

void FocusOrder::move(QObject *from, int step, bool tabStopsOnly)
{
    const int count = int(m_order.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (m_order.at(i) == from)
            at = i;
    // Running n up to count ends at the starting widget itself; a sender outside the list leaves
    // at at -1 and nothing moves.
    for (int n = 1; at >= 0 && n <= count; ++n) {
        // C++ remainders can be negative, hence the added count: from 0 of 5 going back, (-1 + 5)
        // % 5 gives 4.
        QWidget *next = m_order.at(((at + step * n) % count + count) % count);
        if (!next || !next->isVisible() || !next->isEnabled())
            continue;
        if (tabStopsOnly && !(next->focusPolicy() & Qt::TabFocus))
            continue;
        next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

} // namespace platform
