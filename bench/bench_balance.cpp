// The balance game's ticker cadence and the cost of single events, measured
// on the real window (offscreen).

#include "Deutsch.h"

#include "benchstats.h"
#include "eventtiming.h"

#include "platform/qt/bevelpanel.h"
#include "platform/qt/clampingbar.h"
#include "platform/qt/ticker.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>

#include <cstring>

using namespace bench;

namespace {

struct ManualClock : platform::TickCounter {
    std::uint32_t now = 1000;
    std::uint32_t milliseconds() override { return now; }
};

// "Neu", then the game's own ticker for ten seconds with the bar standing
// still: every tick against the ideal grid of 10 ms from the click.
void cadence(int runs)
{
    std::vector<double> counts, means, p50s, p99s, maxima;
    for (int run = 0; run < runs; ++run) {
        TForm1 form;
        showActive(&form);
        std::vector<Clock::time_point> ticks;
        ticks.reserve(2000);
        QEventLoop loop;
        const auto period = std::chrono::milliseconds(form.timer()->effectiveInterval());
        const auto start = Clock::now();
        // The 1000th slot is due at 10 s; a tick for it may come up to one
        // period late and still count.
        const auto end = start + std::chrono::seconds(10) + period;
        QObject::connect(form.timer(), &platform::Ticker::ticked, &loop, [&] {
            const auto now = Clock::now();
            if (now >= end)
                loop.quit();
            else
                ticks.push_back(now);
        });
        form.Button1Click();
        loop.exec();

        std::vector<double> lateness;
        for (std::size_t k = 0; k < ticks.size(); ++k)
            lateness.push_back(milliseconds(ticks[k] - (start + period * (k + 1))));
        counts.push_back(double(ticks.size()));
        means.push_back(ticks.empty() ? 0 : milliseconds(ticks.back() - start) / double(ticks.size()));
        p50s.push_back(percentile(lateness, 0.5));
        p99s.push_back(percentile(lateness, 0.99));
        maxima.push_back(maximum(lateness));
    }
    const double count = median(counts), mean = median(means), p99 = median(p99s);
    row("Ticker cadence: ticks in 10 s", format("%.0f", count), "1 000 ± 1 %",
        verdict(count >= 990 && count <= 1010));
    row("Ticker cadence: mean period", format("%.3f ms", mean), "10 ms ± 1 %",
        verdict(mean >= 9.9 && mean <= 10.1));
    row("Ticker cadence: lateness p50", format("%.3f ms", median(p50s)), "-", "-");
    row("Ticker cadence: lateness p99", format("%.3f ms", p99), "< 2 ms", verdict(p99 < 2));
    row("Ticker cadence: lateness max", format("%.3f ms", median(maxima)), "-", "-");
}

// One pointer movement, one tick and one key stroke, each from the QWindow
// through the rules to the repainted widgets.
void events(int runs, int samples)
{
    EventFigures pointer, tick, key;
    for (int run = 0; run < runs; ++run) {
        ManualClock clock;
        TForm1 form(&clock);
        showActive(&form);
        QWindow *window = form.windowHandle();
        auto *status = form.findChild<platform::BevelPanel *>("Panel2");
        auto *bar = form.findChild<platform::ClampingBar *>("ProgressBar1");
        auto *pause = form.findChild<QPushButton *>("Button3");
        PaintCounter statusPaints(status), pausePaints(pause);
        const QPoint halves[] = {QPoint(68, 102), QPoint(258, 102)};

        form.Button1Click();
        std::vector<double> times;
        for (int i = 0; i < samples; ++i) {
            times.push_back(microseconds(timed([&] { moveTo(window, halves[i % 2]); })));
            if (form.rules().Direction != (i % 2 ? 2 : -2))
                qFatal("bench: the pointer did not reach the rules");
        }
        pointer.add(times);

        // The pointer sweeps between ticks (untimed), so the bar stays off
        // the ends and every tick writes a new time.
        times.clear();
        for (int i = 0; i < samples; ++i) {
            moveTo(window, halves[i % 2]);
            settle();
            clock.now += 10;
            const int paints = statusPaints.count, position = bar->position();
            times.push_back(microseconds(timed([&] { deliverTick(form.timer()); })));
            if (statusPaints.count == paints || bar->position() == position)
                qFatal("bench: a tick was not painted");
        }
        tick.add(times);

        // Space on the pause button, pausing and resuming in turn.
        QTest::keyClick(window, Qt::Key_Tab);
        if (QApplication::focusWidget() != pause)
            qFatal("bench: the pause button has no focus");
        times.clear();
        for (int i = 0; i < samples; ++i) {
            const int paints = pausePaints.count;
            const QString caption = pause->text();
            times.push_back(microseconds(timed([&] { keyStroke(window, Qt::Key_Space, " "); })));
            if (pausePaints.count == paints || pause->text() == caption)
                qFatal("bench: a key stroke was not painted");
        }
        key.add(times);
    }
    pointer.print("balance game, pointer movement");
    tick.print("balance game, tick");
    key.print("balance game, key stroke");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const char *what = argc > 1 ? argv[1] : "";
    if (std::strcmp(what, "cadence") == 0)
        cadence(runs(3));
    else if (std::strcmp(what, "events") == 0)
        events(runs(3), 3000);
    else {
        std::fprintf(stderr, "usage: %s cadence | events\n", argv[0]);
        return 2;
    }
    return 0;
}
