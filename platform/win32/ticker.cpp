/*
 * Wraps SetTimer and KillTimer for one window timer, with m_enabled deciding whether a switch
 * calls either.
 */
#include "ticker.h"

#include "platform/core/error.h"

namespace platform::win32 {

namespace {

// Shared by all tickers: a replacement applies to later switch-ons, not to timers already running.
Ticker::SetTimerFunction setTimer = &::SetTimer;

} // namespace

Ticker::Ticker(HWND owner, UINT_PTR id, UINT interval)
    : m_owner(owner), m_id(id), m_interval(interval)
{
}

Ticker::~Ticker()
{
    // Switching off never reaches the throw, so no exception leaves the destructor.
    setEnabled(false);
}

void Ticker::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    if (on) {
        // The system raises intervals below 10 ms to 10 ms itself.
        if (setTimer(m_owner, m_id, m_interval, nullptr) == 0)
            throw Error(NoTimerLeft);
    } else {
        // A WM_TIMER already posted stays in the queue and can still arrive afterwards.
        KillTimer(m_owner, m_id);
    }
    m_enabled = on;
}

void Ticker::setTimerFunction(SetTimerFunction function)
{
    setTimer = function ? function : &::SetTimer;
}

} // namespace platform::win32
