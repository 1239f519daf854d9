/*
 * Runs one Qt timer for each switched-on Ticker and counts them in timersLive, which all instances
 * share; setEnabled checks that count against timerLimit before it starts another.
 */
#include "ticker.h"

#include "error.h"

#include <QTimerEvent>

#include <algorithm>

namespace platform {

namespace {
int timerLimit = -1;
int timersLive = 0;
} // namespace

Ticker::Ticker(int intervalMs, QObject *parent)
    : QObject(parent), m_interval(intervalMs)
{
}

Ticker::~Ticker()
{
    // QObject's destructor stops the timer itself; only the shared count has to be put right here.
    if (m_timerId != 0)
        --timersLive;
}

int Ticker::effectiveInterval() const
{
    return std::max(m_interval, MinimumInterval);
}

void Ticker::setEnabled(bool on)
{
    if (on == isEnabled())
        return;
    if (!on) {
        killTimer(m_timerId);
        m_timerId = 0;
        --timersLive;
        return;
    }
    int id = 0;
    if (timerLimit < 0 || timersLive < timerLimit)
        id = startTimer(effectiveInterval(), Qt::PreciseTimer);
    // Thrown before m_timerId and timersLive change, so a failed switch-on leaves the ticker off
    // and the count correct.
    if (id == 0)
        throw Error(NoTimerLeft);
    m_timerId = id;
    ++timersLive;
}

void Ticker::setTimerLimit(int limit)
{
    timerLimit = limit;
}

int Ticker::timersInUse()
{
    return timersLive;
}

void Ticker::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        emit ticked();
    else
        QObject::timerEvent(event);
}

} // namespace platform
