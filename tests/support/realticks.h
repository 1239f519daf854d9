#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

// Holds the real clock's timer events back from a ticker, so that the ticks
// a test sends are the only ones it gets. Without it a real 10 ms tick slips
// in whenever an event loop (a message box's, a wait for activation) takes
// longer than that, as it does on a busy machine. letThrough() gives the
// ticker its real clock back, for a test that waits on real ticks.
class RealTicksHeldBack : public QObject
{
public:
    explicit RealTicksHeldBack(QObject *ticker) : m_ticker(ticker) { ticker->installEventFilter(this); }
    void letThrough()
    {
        if (m_ticker)
            m_ticker->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Timer; }

private:
    QPointer<QObject> m_ticker;
};
