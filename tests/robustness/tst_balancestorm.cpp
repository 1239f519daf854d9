/*
 * Plays the game window through long runs of random input, one run for each seed, and holds what
 * it shows against a set of rules. Each pass of the loop in storm() rolls a number that chooses
 * between mouse, keyboard, a tick, a counter jump, a change of locale and a change of the timer
 * limit. The driver is given the check lambda, which compares widgets, rules, timers and error
 * boxes, and the loop ends at the first failure or once enough events are delivered. Clock and
 * randomness are passed in, so a seed can be replayed.
 */
#include "Deutsch.h"

#include "boxwatcher.h"
#include "headless.h"
#include "realticks.h"
#include "stormdriver.h"

#include "platform/qt/bevelpanel.h"
#include "platform/qt/clampingbar.h"
#include "platform/qt/numberformat.h"
#include "platform/qt/ticker.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

namespace {

struct StormClock : platform::TickCounter {
    std::uint32_t now = 1;
    std::uint32_t milliseconds() override { return now; }
};

QPoint inField(int x, int y)
{
    return QPoint(8 + x, 32 + y);
}

} // namespace

class TestBalanceStorm : public QObject {
    Q_OBJECT
private slots:
    void storm_data();
    void storm();
    void cleanup();
};

void TestBalanceStorm::storm_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("events");
    for (const storm::Run &run : storm::runs({1, 2, 3, 4}, 50000))
        QTest::addRow("seed %llu", run.seed) << run.seed << run.events;
}

// Both settings are global to the process and would leak into the next seed's row. QTest calls
// this after each row, also when a QVERIFY has left storm() early.
void TestBalanceStorm::cleanup()
{
    platform::Ticker::setTimerLimit(-1);
    QLocale::setDefault(QLocale::c());
}

void TestBalanceStorm::storm()
{
    QFETCH(quint64, seed);
    QFETCH(int, events);
    const storm::Run run{seed, events};
    qInfo("storm seed %llu, %d events", seed, events);
    silenceHeadlessNoise();

    StormClock clock;
    // Starts between 1 and 100000, never at 0: seed 4 gives 5.
    clock.now = 1 + std::uint32_t(seed % 100000);
    // The inverted seed keeps the game's draws from following the same sequence as the driver's,
    // which takes the seed itself.
    storm::StormRandom random(~seed);
    QLocale::setDefault(QLocale::c());
    // The form gets pointers to clock and random, so they are declared first and are destroyed
    // after it.
    TForm1 form(&clock, &random);
    // Ticks come from the storm alone, so that a seed always plays the
    // same game.
    RealTicksHeldBack realTicks(form.timer());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A widget has no window handle until its native window exists, so this has to follow show().
    QWindow *window = form.windowHandle();
    BoxWatcher watcher;

    auto *bar = form.findChild<platform::ClampingBar *>("ProgressBar1");
    auto *left = form.findChild<QLabel *>("Label1");
    auto *right = form.findChild<QLabel *>("Label2");
    auto *status = form.findChild<platform::BevelPanel *>("Panel2");
    auto *pause = form.findChild<QPushButton *>("Button3");
    QVERIFY(bar && left && right && status && pause);

    const QStringList messages = {"Klicke 'Neu' um das Spiel zu starten.",
                                  "Bewege die Maus über das Feld unter dieser Leiste.",
                                  "Klicke 'Start', um das Spiel fortzusetzen."};
    // The baseline for the timer rule in check(), which adds one while the form's ticker is
    // enabled. It must be read before play starts, or that ticker would be counted twice.
    const int otherTimers = platform::Ticker::timersInUse();
    bool timersUsedUp = false;
    qsizetype boxesSeen = 0;
    // A time shown before the regional settings changed keeps its
    // separators; every time written since uses the new ones.
    const QRegularExpression anyTime(QStringLiteral("^-?\\d{1,3}(\\D\\d{3})*\\D\\d\\d$"));
    QRegularExpression time;
    const auto followLocale = [&] {
        const platform::Separators s = platform::Separators::current();
        // Escaping matters because a separator such as "." would otherwise match any character.
        // With "." and "," the pattern accepts "1.234,56" and "0,05" but not "1,234.56".
        time.setPattern(QStringLiteral("^-?\\d{1,3}(%1\\d{3})*%2\\d\\d$")
                            .arg(QRegularExpression::escape(QString::fromStdString(s.thousands)),
                                 QRegularExpression::escape(QString::fromStdString(s.decimal))));
    };
    followLocale();
    QString lastShown = status->caption();
    int seenLost = 0, seenPaused = 0, seenRunning = 0, seenIdle = 0;

    // Returns an empty string when every rule holds, else a description of the first one broken.
    // It is not a pure query: lastShown, the seen counters and boxesSeen carry over from one call
    // to the next.
    const auto check = [&]() -> QString {
        const int position = bar->position();
        if (position < 0 || position > 100 || bar->value() != position)
            return QStringLiteral("bar at %1 (shows %2)").arg(position).arg(bar->value());
        const int direction = form.rules().Direction;
        if (direction < -2 || direction > 2)
            return QStringLiteral("Direction %1").arg(direction);
        const bool lost = left->text() == QLatin1String("DEA");
        // The two halves change together: either "DEA" with "TH", or both empty. "DEA" beside an
        // empty label fails the first comparison, any other text the second.
        if (lost != (right->text() == QLatin1String("TH"))
            || (!lost && (!left->text().isEmpty() || !right->text().isEmpty())))
            return QStringLiteral("halves read '%1' and '%2'").arg(left->text(), right->text());
        if (pause->text() != QLatin1String("Pause") && pause->text() != QLatin1String("Start"))
            return QStringLiteral("pause button reads '%1'").arg(pause->text());
        const QString shown = status->caption();
        const bool isTime = anyTime.match(shown).hasMatch();
        if (!isTime && !messages.contains(shown))
            return QStringLiteral("status reads '%1'").arg(shown);
        // Only a caption that differs from the previous call's must match the current separators.
        if (isTime && shown != lastShown && !time.match(shown).hasMatch())
            return QStringLiteral("status reads '%1', not in the user's separators").arg(shown);
        lastShown = shown;
        // The first match wins: lost, then paused by the button's caption, then running by the
        // timer, else idle. The counts feed only the closing message.
        ++(lost ? seenLost : pause->text() == QLatin1String("Start") ? seenPaused
           : form.timer()->isEnabled() ? seenRunning : seenIdle);
        if (isTime && form.rules().StartTime == 0)
            return QStringLiteral("status shows the time %1 with the clock not started").arg(shown);
        const int timers = otherTimers + (form.timer()->isEnabled() ? 1 : 0);
        if (platform::Ticker::timersInUse() != timers)
            return QStringLiteral("%1 timers in use, %2 expected")
                .arg(platform::Ticker::timersInUse()).arg(timers);
        // boxesSeen lets each box be judged once, against timersUsedUp as it stands at that
        // moment. Only the out-of-timers message is accepted, and only while the limit is on.
        for (; boxesSeen < watcher.boxes.size(); ++boxesSeen) {
            const BoxWatcher::Box &box = watcher.boxes.at(boxesSeen);
            if (!timersUsedUp || box.title != QLatin1String("Wackelbalken")
                || box.text != QStringLiteral("Nicht genügend Timer verfügbar.")
                || box.icon != QMessageBox::Critical)
                return QStringLiteral("box '%1': '%2'").arg(box.title, box.text);
        }
        return {};
    };
    storm::Driver driver(seed, check);

    // The first two points must stay in front, as the idle branch below picks from them to get
    // play going. The grid adds 70 points, with neighbours such as 167, 168 and 169 to probe both
    // sides of an edge.
    QList<QPoint> spots = {QPoint(92, 172), QPoint(260, 172), QPoint(92, 196), QPoint(260, 196)};
    for (int x : {0, 8, 60, 160, 167, 168, 169, 250, 328, 329})
        for (int y : {20, 31, 32, 33, 70, 112, 113})
            spots.append(inField(x, y));
    const QList<QLocale> locales = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                    QLocale(QLocale::German, QLocale::Switzerland),
                                    QLocale(QLocale::French, QLocale::France),
                                    QLocale(QLocale::Arabic, QLocale::Egypt)};

    while (driver.delivered() < events && !driver.failed()) {
        // "Beenden" and "Minimieren" may have been pressed: bring the window
        // back, as the user would start the program again.
        if (!form.isVisible() || form.isMinimized()) {
            form.showNormal();
            form.activateWindow();
            driver.did(QStringLiteral("window shown again"));
            continue;
        }
        // Out of 1000 rolls about 400 go to the pointer, 280 to keys, 280 to ticks, 15 to the
        // counter, 10 to the locale, 2 to using up the timers and 13 to freeing them.
        const int roll = driver.below(1000);
        if (roll < 400) {
            driver.pointerAction(window, spots);
        } else if (roll < 680) {
            driver.keyStroke(window);
        } else if (roll < 960) {
            if (form.timer()->isEnabled()) {
                // The clock moves before the signal, so a handler that reads it sees the new time.
                // The occasional larger step imitates a tick that comes late.
                clock.now += driver.chance(95) ? 10 : std::uint32_t(driver.below(5000));
                emit form.timer()->ticked();
                driver.did(QStringLiteral("tick at %1 ms").arg(clock.now));
            } else {
                // Idle: a click on "Neu" or the pause button gets play going.
                const QPoint at = driver.pick(spots.mid(0, 2));
                driver.press(window, Qt::LeftButton, at);
                driver.release(window, Qt::LeftButton, at);
            }
        } else if (roll < 975) {
            const std::uint32_t near[] = {0u, 0x7fffffffu, 0xffffffffu,
                                          std::uint32_t(driver.below(1 << 30)) * 4u};
            // Unsigned subtraction wraps, so 0 less 5 becomes 0xfffffffb and the following ticks
            // carry the counter across its overflow. The value 0x7fffffff does the same for the
            // signed limit.
            clock.now = near[driver.below(4)] - std::uint32_t(driver.below(100));
            driver.did(QStringLiteral("counter set to %1").arg(clock.now));
        } else if (roll < 985) {
            const QLocale &locale = driver.pick(locales);
            QLocale::setDefault(locale);
            QEvent change(QEvent::LocaleChange);
            // Changing the default locale does not notify widgets, so the event is sent by hand.
            // followLocale() comes after setDefault() so that the expected pattern is built from
            // the new separators.
            QApplication::sendEvent(&form, &change);
            followLocale();
            driver.did(QStringLiteral("regional settings now %1").arg(locale.name()));
        } else if (roll < 987) {
            // A limit equal to the present count leaves running timers alone but allows no further
            // one.
            platform::Ticker::setTimerLimit(platform::Ticker::timersInUse());
            timersUsedUp = true;
            driver.did(QStringLiteral("no timer left"));
        } else {
            platform::Ticker::setTimerLimit(-1);
            timersUsedUp = false;
            driver.did(QStringLiteral("timers free again"));
        }
    }
    // Comes before the verdict because a failing QVERIFY2 returns at once and would leave buttons
    // or keys held.
    driver.releaseAll(window);
    QVERIFY2(!driver.failed(), qPrintable(QStringLiteral("%1\n%2").arg(
        driver.report(), storm::replayHint("tst_balancestorm", run))));
    QVERIFY(driver.delivered() >= events);
    qInfo("%d events: after %d the game was lost, after %d paused, after %d running, after %d "
          "idle; %lld error boxes", driver.delivered(), seenLost, seenPaused, seenRunning, seenIdle,
          qlonglong(watcher.boxes.size()));
}

QTEST_MAIN(TestBalanceStorm)
#include "tst_balancestorm.moc"
