// The key game's length and the cost of single events, measured on the real
// window (offscreen).

#include "TastenForm.h"

#include "benchstats.h"
#include "eventtiming.h"

#include "platform/qt/ticker.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <cstring>

using namespace bench;

namespace {

// From the click on "Start" to the tenth tick, game after game; each tick
// against the ideal second grid from the click.
void length(int games)
{
    std::vector<double> errors, drifts;
    for (int game = 0; game < games; ++game) {
        TForm1 form;
        showActive(&form);
        std::vector<Clock::time_point> ticks;
        QEventLoop loop;
        // Connected after the window's own handler, so it sees the tick's
        // outcome.
        QObject::connect(form.timer(), &platform::Ticker::ticked, &loop, [&] {
            ticks.push_back(Clock::now());
            if (ticks.size() == 10)
                loop.quit();
        });
        const auto start = Clock::now();
        form.Button1Click();
        loop.exec();
        if (!form.rules().state().Stopped || form.timer()->isEnabled())
            qFatal("bench: the tenth tick did not end the game");

        // Ticks scheduled from the previous one's late arrival would add up
        // their lateness: the least-squares slope of lateness over the tick
        // number shows that growth, apart from the jitter of single ticks.
        double sk = 0, sl = 0, skk = 0, skl = 0;
        for (std::size_t k = 1; k <= ticks.size(); ++k) {
            const double l = milliseconds(ticks[k - 1] - (start + std::chrono::seconds(k)));
            sk += double(k);
            sl += l;
            skk += double(k * k);
            skl += double(k) * l;
        }
        const double n = double(ticks.size());
        errors.push_back(milliseconds(ticks.back() - start) - 10000);
        drifts.push_back((n * skl - sk * sl) / (n * skk - sk * sk));
    }
    const auto worst = [](const std::vector<double> &v) {
        double w = 0;
        for (double x : v)
            if (std::abs(x) > std::abs(w))
                w = x;
        return w;
    };
    const double error = worst(errors), drift = worst(drifts);
    row("Key game length: error against 10 000 ms, median (worst) of "
            + std::to_string(games) + " games",
        format("%+.2f ms", median(errors)) + format(" (%+.2f ms)", error), "± 5 ms",
        verdict(std::abs(error) <= 5));
    row("Key game length: drift, growth of lateness per tick, median (worst)",
        format("%+.3f ms", median(drifts)) + format(" (%+.3f ms)", drift),
        "none (under 0.2 ms a tick)", verdict(std::abs(drift) < 0.2));
}

// One tick and one key stroke, each from the QWindow through the rules to
// the repainted labels.
void events(int runs, int samples)
{
    EventFigures tick, key;
    for (int run = 0; run < runs; ++run) {
        TForm1 form;
        showActive(&form);
        QWindow *window = form.windowHandle();
        auto *target = form.findChild<QLabel *>("Label1");
        auto *time = form.findChild<QLabel *>("Label2");
        auto *points = form.findChild<QLabel *>("Label3");
        PaintCounter timePaints(time), pointsPaints(points);

        std::vector<double> times;
        for (int i = 0; i < samples; ++i) {
            if (form.timer()->isEnabled() == false) {
                form.Button1Click();
                settle();
            }
            const int paints = timePaints.count;
            times.push_back(microseconds(timed([&] { deliverTick(form.timer()); })));
            if (timePaints.count == paints)
                qFatal("bench: a tick was not painted");
        }
        tick.add(times);

        // Each stroke hits the letter on show.
        times.clear();
        if (form.timer()->isEnabled() == false)
            form.Button1Click();
        settle();
        for (int i = 0; i < samples; ++i) {
            const QChar letter = target->text().at(0);
            const int paints = pointsPaints.count, before = form.rules().state().Points;
            times.push_back(microseconds(timed([&] {
                keyStroke(window, Qt::Key_A + (letter.unicode() - 'A'), letter.toLower());
            })));
            if (pointsPaints.count == paints || form.rules().state().Points != before + 1)
                qFatal("bench: a hit was not painted");
        }
        key.add(times);
    }
    tick.print("key game, tick");
    key.print("key game, key stroke");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const char *what = argc > 1 ? argv[1] : "";
    if (std::strcmp(what, "length") == 0)
        length(5);
    else if (std::strcmp(what, "events") == 0)
        events(runs(3), 3000);
    else {
        std::fprintf(stderr, "usage: %s length | events\n", argv[0]);
        return 2;
    }
    return 0;
}
