#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

// Moves the keyboard focus through a window's direct controls with the arrow
// keys, in the order given (Right and Down forward, Left and Up back,
// wrapping round), controls that are no tab stops included. The arrow keys
// go no further than this.
class ArrowFocus : public QObject {
    Q_OBJECT
public:
    ArrowFocus(const QList<QWidget *> &order, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QWidget>> m_order;
};

} // namespace platform
