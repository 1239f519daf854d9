#pragma once

// What the Windows benchmarks share: a fine clock, the loop run for a time,
// the arrival of each WM_TIMER, and percentiles.

#include "platform/win32/application.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace bench {

inline double nowMs()
{
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

inline std::vector<double> tickTimes;

// Notes the arrival of each WM_TIMER before the window handles it.
inline LRESULT CALLBACK stamp(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR)
{
    if (message == WM_TIMER)
        tickTimes.push_back(nowMs());
    return DefSubclassProc(window, message, wParam, lParam);
}

template <typename Done>
void runUntil(platform::win32::Application &app, double ms, Done done)
{
    const double end = nowMs() + ms;
    while (nowMs() < end && !done()) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            app.dispatch(message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(p * double(values.size() - 1) + 0.5)];
}

} // namespace bench
