#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace platform {

// Moves the keyboard focus through a window's direct controls in their tab
// order, as a dialog does: Tab and Shift+Tab go to the next or the previous
// tab stop, from any control of the order, panels included; the arrow keys
// (also with Ctrl) walk every control of the order, Right and Down forward,
// Left and Up back, wrapping round. Arrows with Alt or Meta do nothing.
// None of these keys goes further than this.
class FocusOrder : public QObject {
    Q_OBJECT
public:
    FocusOrder(const QList<QWidget *> &order, QObject *parent);

    // The keys that this takes for itself.
    static bool takes(const QKeyEvent &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void move(QObject *from, int step, bool tabStopsOnly);

    QList<QPointer<QWidget>> m_order;
};

} // namespace platform
