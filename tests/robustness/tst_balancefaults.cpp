#include "Deutsch.h"

#include "boxwatcher.h"
#include "realticks.h"

#include "platform/qt/bevelpanel.h"
#include "platform/qt/clampingbar.h"
#include "platform/qt/error.h"
#include "platform/qt/numberformat.h"
#include "platform/qt/ticker.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {

// A counter and a random source that fail on demand, as a platform service
// may fail inside any handler.
struct FaultyClock : platform::TickCounter {
    std::uint32_t now = 1000;
    bool fail = false;
    std::uint32_t milliseconds() override
    {
        if (fail)
            throw std::runtime_error("Ungültige Zeigeroperation");
        return now;
    }
};

struct FaultyRandom : platform::RandomSource {
    bool failReseed = false;
    bool failDraw = false;
    void reseed() override
    {
        if (failReseed)
            throw platform::Error("Zugriffsverletzung");
    }
    int draw(int) override
    {
        if (failDraw)
            throw std::runtime_error("Ungültige Gleitkommaoperation.");
        return 1;
    }
};

const QString NoTimer = QStringLiteral("Nicht genügend Timer verfügbar.");
const QString MoveMessage = QStringLiteral("Bewege die Maus über das Feld unter dieser Leiste.");
const QString PausedMessage = QStringLiteral("Klicke 'Start', um das Spiel fortzusetzen.");

} // namespace

// The balance window under faults of its platform: no timer left, services
// that throw inside a handler, and a millisecond counter at the top of its
// range. Every input goes through the window.
class TestBalanceFaults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void resumeWithoutATimerRetriesOnTheNextResume();
    void throwingServiceEndsOnlyItsHandler_data();
    void throwingServiceEndsOnlyItsHandler();
    void counterAtTheTopOfItsRange_data();
    void counterAtTheTopOfItsRange();

private:
    QWindow *window() const { return form->windowHandle(); }
    void click(QPoint at) { QTest::mouseClick(window(), Qt::LeftButton, {}, at); }
    void clickNeu() { click(QPoint(92, 172)); }
    void clickPause() { click(QPoint(260, 172)); }
    void pointAtLeftHalf() { QTest::mouseMove(window(), QPoint(8 + 60, 32 + 70)); }
    void pointAtRightHalf() { QTest::mouseMove(window(), QPoint(8 + 250, 32 + 70)); }
    // The box has closed; no window manager here hands the activation back.
    void reactivate()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    QString status() const { return form->findChild<platform::BevelPanel *>("Panel2")->caption(); }
    QString pauseCaption() const { return form->findChild<QPushButton *>("Button3")->text(); }
    int bar() const { return form->findChild<platform::ClampingBar *>("ProgressBar1")->position(); }

    FaultyClock clock;
    FaultyRandom random;
    TForm1 *form = nullptr;
    // The test's ticks are the only ones until it asks for real ones: a real
    // 10 ms tick would slip in while a box is up on a busy machine.
    RealTicksHeldBack *realTicks = nullptr;
    BoxWatcher *boxes = nullptr;
};

void TestBalanceFaults::init()
{
    clock = FaultyClock();
    random = FaultyRandom();
    QLocale::setDefault(QLocale::c());
    form = new TForm1(&clock, &random);
    realTicks = new RealTicksHeldBack(form->timer());
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    boxes = new BoxWatcher;
}

void TestBalanceFaults::cleanup()
{
    delete boxes;
    delete realTicks;
    delete form;
    platform::Ticker::setTimerLimit(-1);
}

void TestBalanceFaults::resumeWithoutATimerRetriesOnTheNextResume()
{
    clickNeu();
    pointAtLeftHalf();
    clickPause();
    QCOMPARE(pauseCaption(), QString("Start"));
    QVERIFY(!form->timer()->isEnabled());

    platform::Ticker::setTimerLimit(platform::Ticker::timersInUse());
    clickPause();
    QCOMPARE(boxes->boxes.size(), 1);
    QCOMPARE(boxes->boxes.at(0).title, QString("Wackelbalken"));
    QCOMPARE(boxes->boxes.at(0).text, NoTimer);
    QCOMPARE(boxes->boxes.at(0).icon, QMessageBox::Critical);
    // The resume ended at the ticker: no tick, the drift and the message as
    // they were. The caption had already turned.
    QVERIFY(!form->timer()->isEnabled());
    QCOMPARE(form->rules().Direction, -2);
    QCOMPARE(status(), PausedMessage);
    QCOMPARE(pauseCaption(), QString("Pause"));

    // With a timer free again, the button first pauses, then resumes.
    platform::Ticker::setTimerLimit(-1);
    reactivate();
    clickPause();
    QCOMPARE(pauseCaption(), QString("Start"));
    QVERIFY(!form->timer()->isEnabled());
    clickPause();
    QCOMPARE(pauseCaption(), QString("Pause"));
    QVERIFY(form->timer()->isEnabled());
    QCOMPARE(form->rules().Direction, 1);
    realTicks->letThrough();
    QSignalSpy ticks(form->timer(), &platform::Ticker::ticked);
    QVERIFY(ticks.wait(1000));
    QCOMPARE(boxes->boxes.size(), 1);
}

void TestBalanceFaults::throwingServiceEndsOnlyItsHandler_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("reseed on a new game") << "reseed" << "Zugriffsverletzung.";
    QTest::newRow("draw on resume") << "draw" << "Ungültige Gleitkommaoperation.";
    QTest::newRow("counter on a tick") << "counter" << "Ungültige Zeigeroperation.";
    QTest::newRow("counter on a pointer movement") << "pointer" << "Ungültige Zeigeroperation.";
}

void TestBalanceFaults::throwingServiceEndsOnlyItsHandler()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);

    // A game in play, the clock started, then paused where the fault needs it.
    clickNeu();
    pointAtRightHalf();
    emit form->timer()->ticked();
    QCOMPARE(bar(), 52);
    QCOMPARE(status(), QString("0.00"));
    if (fault == "draw")
        clickPause();

    if (fault == "reseed") {
        random.failReseed = true;
        clickNeu();
        // Nothing after the reseed ran: the game goes on as it was.
        QCOMPARE(bar(), 52);
        QCOMPARE(status(), QString("0.00"));
        QCOMPARE(form->rules().Direction, 2);
    } else if (fault == "draw") {
        random.failDraw = true;
        clickPause();
        // Caption and ticker came before the draw; the drift stays.
        QCOMPARE(pauseCaption(), QString("Pause"));
        QVERIFY(form->timer()->isEnabled());
        QCOMPARE(form->rules().Direction, 2);
        QCOMPARE(status(), PausedMessage);
    } else if (fault == "pointer") {
        // A new game clears the clock, so the next movement reads the counter.
        clickNeu();
        clock.fail = true;
        pointAtLeftHalf();
        // The drift came before the counter; the clock did not start.
        QCOMPARE(form->rules().Direction, -2);
        QCOMPARE(form->rules().StartTime, 0u);
        QCOMPARE(status(), MoveMessage);
    } else {
        clock.fail = true;
        clock.now += 500;
        emit form->timer()->ticked();
        // The bar moved before the counter was read; the time did not change.
        QCOMPARE(bar(), 54);
        QCOMPARE(status(), QString("0.00"));
    }
    // While the counter stays broken, the movement that Qt sends when the
    // box goes away fails again; every box says the same.
    const qsizetype shown = boxes->boxes.size();
    QVERIFY(shown == 1 || (fault == "pointer" && shown >= 1));
    QCOMPARE(boxes->boxes.at(shown - 1).text, message);
    QCOMPARE(boxes->boxes.at(0).title, QString("Wackelbalken"));
    QCOMPARE(boxes->boxes.at(0).text, message);
    QCOMPARE(boxes->boxes.at(0).icon, QMessageBox::Critical);

    // The event loop goes on: with the fault gone, real ticks of the real
    // ticker move the bar and the time again.
    random = FaultyRandom();
    clock.fail = false;
    reactivate();
    realTicks->letThrough();
    clickNeu();
    QVERIFY(form->timer()->isEnabled());
    QCOMPARE(status(), MoveMessage);
    pointAtLeftHalf();
    clock.now += 1230;
    QTRY_VERIFY(bar() < 50);
    QTRY_COMPARE(status(), QString("1.23"));
    QCOMPARE(boxes->boxes.size(), shown);
}

void TestBalanceFaults::counterAtTheTopOfItsRange_data()
{
    QTest::addColumn<uint>("start");
    QTest::newRow("started at 2^31 - 1") << 2147483647u;
    QTest::newRow("running across 2^31 - 1") << 2147483647u - 205u;
    QTest::newRow("started at 2^32 - 1") << 4294967295u;
    QTest::newRow("running across the wrap") << 4294967295u - 205u;
}

void TestBalanceFaults::counterAtTheTopOfItsRange()
{
    QFETCH(uint, start);
    clickNeu();
    clock.now = start;
    pointAtLeftHalf();
    QCOMPARE(form->rules().StartTime, start);

    // Sweeping keeps the bar off the ends while the time runs on, one
    // hundredth a tick, straight across the top of the counter.
    for (int tick = 1; tick <= 60; ++tick) {
        clock.now += 10;
        if (tick % 2)
            pointAtRightHalf();
        else
            pointAtLeftHalf();
        emit form->timer()->ticked();
        QVERIFY(bar() > 40 && bar() < 60);
        const std::string expected = platform::formatThousandths(10 * tick, platform::Separators{});
        QCOMPARE(status(), QString::fromStdString(expected));
    }
    QCOMPARE(boxes->boxes.size(), 0);
}

QTEST_MAIN(TestBalanceFaults)
#include "tst_balancefaults.moc"
