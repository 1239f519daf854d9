#pragma once

// Times single events delivered through a window's QWindow, as the window
// system would deliver them, up to the repainted widgets.

#include "benchstats.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimerEvent>
#include <QWindow>

#include <functional>

namespace bench {

// Counts the paint events of a widget, to prove that an event came back
// as painted text.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject *watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Delivers everything the event posted, the repaint included, but runs no
// timers, so that nothing else lands in the timed span.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
}

inline Clock::duration timed(const std::function<void()> &deliver)
{
    const auto start = Clock::now();
    deliver();
    settle();
    return Clock::now() - start;
}

inline int timestamp()
{
    static int now = 0;
    return now += 500;
}

inline void moveTo(QWindow *window, QPoint local)
{
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                        QEvent::MouseMove, Qt::NoModifier, timestamp());
}

inline void keyStroke(QWindow *window, int key, const QString &text)
{
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, text);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

// The timer event the event loop would hand to a running ticker.
inline void deliverTick(QObject *ticker)
{
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(ticker);
    if (timers.isEmpty())
        qFatal("bench: the ticker runs no timer");
    QTimerEvent event(timers.first().timerId);
    QCoreApplication::sendEvent(ticker, &event);
}

// Waits, with the event loop running, until the window is shown and active.
inline void showActive(QWidget *form)
{
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form))
        qFatal("bench: the window did not become active");
}

struct EventFigures {
    std::vector<double> medians, p99s;
    void add(const std::vector<double> &samples)
    {
        medians.push_back(median(samples));
        p99s.push_back(percentile(samples, 0.99));
    }
    void print(const std::string &what) const
    {
        const double p99 = median(p99s);
        row("Per event: " + what + ", median / p99",
            format("%.0f", median(medians)) + " / " + format("%.0f µs", p99), "p99 < 200 µs",
            verdict(p99 < 200));
    }
};

} // namespace bench
