// The balance game's ticker under Wine: "Neu" with the bar standing still,
// then 10 s of ticks, each against the grid of 10 ms from the click (the
// system raises the 1 ms interval to 10 ms). Run by scripts/bench-windows.sh.

#include "Deutsch.h"
#include "benchloop.h"

#include <cstdio>

int main()
{
    using namespace bench;
    platform::win32::Application app;
    TForm1 form(app);
    app.showMainForm();
    runUntil(app, 300, [] { return false; });
    SetWindowSubclass(form.handle(), stamp, 1, 0);
    const double start = nowMs();
    form.Button1Click(); // no pointer has moved: the bar stands still
    runUntil(app, 10000, [] { return false; });
    const double end = start + 10000;
    std::vector<double> lateness;
    int ticks = 0;
    for (double t : tickTimes) {
        if (t > end)
            break;
        ++ticks;
        lateness.push_back(t - (start + 10.0 * ticks));
    }
    const double mean =
        ticks > 1 ? (tickTimes[std::size_t(ticks - 1)] - tickTimes[0]) / (ticks - 1) : 0.0;
    std::printf("Ticker cadence: ticks in 10 s | %d\n", ticks);
    std::printf("Ticker cadence: mean period | %.3f ms\n", mean);
    std::printf("Ticker cadence: lateness p50 | %.3f ms\n", percentile(lateness, 0.5));
    std::printf("Ticker cadence: lateness p99 | %.3f ms\n", percentile(lateness, 0.99));
    std::printf("Ticker cadence: lateness max | %.3f ms\n", percentile(lateness, 1.0));
    RemoveWindowSubclass(form.handle(), stamp, 1);
    return 0;
}
