#pragma once

#include <windows.h>

namespace platform::win32 {

// A periodic tick through the system's message timer: WM_TIMER with this
// id reaches the owner window. Switching it on starts a fresh period;
// switching it to the state it has changes nothing.
class Ticker {
public:
    using SetTimerFunction = UINT_PTR(WINAPI *)(HWND, UINT_PTR, UINT, TIMERPROC);

    Ticker(HWND owner, UINT_PTR id, UINT interval);
    ~Ticker();
    Ticker(const Ticker &) = delete;
    Ticker &operator=(const Ticker &) = delete;

    // Throws Error(NoTimerLeft) when the system has no
    // timer left; the ticker then stays off, so a later switch-on tries
    // again.
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    UINT_PTR id() const { return m_id; }
    UINT interval() const { return m_interval; }

    // Test hook: the function that creates the timers; nullptr restores
    // the system's SetTimer.
    static void setTimerFunction(SetTimerFunction function);

private:
    HWND m_owner;
    UINT_PTR m_id;
    UINT m_interval;
    bool m_enabled = false;
};

} // namespace platform::win32
