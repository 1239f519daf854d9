/*
 * Checks BalanceRules on its own against FakeBalanceHost, with no window and no event loop. A test
 * calls the handlers in the order that clicks, pointer moves and ticks would, sets host.now by
 * hand and compares what the rules left in the host and in Direction and StartTime. Where a test
 * needs a certain position or drift, it writes the field directly, after Button1Click() if it
 * starts a game, because that call resets both.
 */
#include "balancerules.h"
#include "fakebalancehost.h"

#include <QTest>

using wippbalken::BalanceRules;

class TestBalanceRules : public QObject {
    Q_OBJECT
private slots:
    void newGameWaitsForThePointer();
    void pointerSetsDriftAndStartsTheClockOnce();
    void lossAtEitherEnd_data();
    void lossAtEitherEnd();
    void tickAfterLossStopsTickerButMovesTheBar();
    void lostTickKeepsTheLastTime();
    void pauseAndResume();
    void resumeDriftFollowsTheDraw_data();
    void resumeDriftFollowsTheDraw();
    void newGameWhilePausedKeepsStartCaption();
    void pointerBeforeFirstGameIsClearedByNewGame();
    void resumeAfterLossIsStoppedByTheNextTick();
    void elapsedTimeIsExactAndSurvivesTheWrap_data();
    void elapsedTimeIsExactAndSurvivesTheWrap();
    void tickerFailureEndsTheOperation();
};

void TestBalanceRules::newGameWaitsForThePointer()
{
    FakeBalanceHost host;
    // Leftovers of a lost game, all different from the values of a new one, so that each reset
    // shows.
    host.bar = 7;
    host.left = "DEA";
    host.right = "TH";
    BalanceRules rules(host);
    rules.Direction = 2;
    rules.StartTime = 99;

    rules.Button1Click();
    QCOMPARE(host.reseeds, 1);
    QCOMPARE(host.bar, 50);
    QCOMPARE(host.left, std::string());
    QCOMPARE(host.right, std::string());
    QCOMPARE(host.status, std::string(BalanceRules::MoveMessage));
    QCOMPARE(rules.Direction, 0);
    QCOMPARE(rules.StartTime, 0u);
    QVERIFY(host.ticker);

    // Neither the ticks nor the passing time may change anything before the pointer moves: a
    // Direction of 0 leaves the bar alone, and a StartTime of 0 keeps the time out of the status
    // line.
    host.now = 5000;
    for (int i = 0; i < 10; ++i)
        rules.Timer1Timer();
    QCOMPARE(host.bar, 50);
    QCOMPARE(host.status, std::string(BalanceRules::MoveMessage));
}

void TestBalanceRules::pointerSetsDriftAndStartsTheClockOnce()
{
    FakeBalanceHost host;
    BalanceRules rules(host);
    rules.Button1Click();

    host.now = 1000;
    rules.Label2MouseMove(); // left half
    QCOMPARE(rules.Direction, -2);
    QCOMPARE(rules.StartTime, 1000u);
    rules.Timer1Timer();
    QCOMPARE(host.bar, 48);
    // The tick comes at the same reading as the pointer move, so no time has passed.
    QCOMPARE(host.status, std::string("0.00"));

    // Crossing to the other half turns the drift but must not restart the clock: 13345 - 1000 is
    // 12345 ms, which is rounded to 12.35.
    host.now = 13345;
    rules.Label1MouseMove(); // right half
    QCOMPARE(rules.Direction, 2);
    QCOMPARE(rules.StartTime, 1000u);
    rules.Timer1Timer();
    QCOMPARE(host.bar, 50);
    QCOMPARE(host.status, std::string("12.35"));
}

void TestBalanceRules::lossAtEitherEnd_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("lost");
    QTest::addColumn<int>("to");
    // The ends themselves count as lost, so 0 and 100 lose while 1 and 99 play on. Steps past an
    // end are clamped onto it and lose as well.
    QTest::newRow("2 - 2 reaches 0") << 2 << -2 << true << 0;
    QTest::newRow("1 - 2 clamps to 0") << 1 << -2 << true << 0;
    QTest::newRow("3 - 2 stays in") << 3 << -2 << false << 1;
    QTest::newRow("98 + 2 reaches 100") << 98 << 2 << true << 100;
    QTest::newRow("99 + 2 clamps to 100") << 99 << 2 << true << 100;
    QTest::newRow("97 + 2 stays in") << 97 << 2 << false << 99;
    QTest::newRow("1 - 1 reaches 0") << 1 << -1 << true << 0;
    QTest::newRow("99 + 1 reaches 100") << 99 << 1 << true << 100;
}

void TestBalanceRules::lossAtEitherEnd()
{
    QFETCH(int, from);
    QFETCH(int, direction);
    QFETCH(bool, lost);
    QFETCH(int, to);
    FakeBalanceHost host;
    BalanceRules rules(host);
    rules.Button1Click();
    // Set after the new game, which would put the bar back to 50 and the drift to 0.
    host.bar = from;
    rules.Direction = direction;
    rules.Timer1Timer();
    QCOMPARE(host.bar, to);
    QCOMPARE(host.left, std::string(lost ? "DEA" : ""));
    QCOMPARE(host.right, std::string(lost ? "TH" : ""));
    QVERIFY(host.ticker); // only the tick after the loss stops it
}

void TestBalanceRules::tickAfterLossStopsTickerButMovesTheBar()
{
    FakeBalanceHost host;
    BalanceRules rules(host);
    rules.Button1Click();
    host.now = 100;
    rules.Label2MouseMove();
    // One step of -2 from the left end, so the next tick loses.
    host.bar = 2;
    rules.Timer1Timer();
    QCOMPARE(host.right, std::string("TH"));

    // The pointer crosses over before the next tick.
    rules.Label1MouseMove();
    host.now = 2100;
    rules.Timer1Timer();
    // The tick sees the text on the right half and stops the ticker, yet goes on to move the bar
    // from 0 to 2. That is inside the range again, so it also writes the time, 2100 - 100 = 2000
    // ms, and leaves "DEA" and "TH" in place.
    QVERIFY(!host.ticker);
    QCOMPARE(host.bar, 2);
    QCOMPARE(host.status, std::string("2.00"));
    QCOMPARE(host.left, std::string("DEA"));
    QCOMPARE(host.right, std::string("TH"));
}

void TestBalanceRules::lostTickKeepsTheLastTime()
{
    FakeBalanceHost host;
    BalanceRules rules(host);
    rules.Button1Click();
    // Not 0, which the rules would take for a clock that has not started.
    host.now = 1;
    rules.Label2MouseMove();
    host.bar = 4;
    host.now = 1001;
    rules.Timer1Timer();
    QCOMPARE(host.status, std::string("1.00"));
    // The first tick went from 4 to 2 and wrote 1.00. This one reaches 0 and returns before the
    // time is written, so 1.50 does not appear.
    host.now = 1501;
    rules.Timer1Timer();
    QCOMPARE(host.bar, 0);
    QCOMPARE(host.status, std::string("1.00"));
}

void TestBalanceRules::pauseAndResume()
{
    FakeBalanceHost host;
    BalanceRules rules(host);
    rules.Button1Click();
    host.now = 1000;
    rules.Label1MouseMove();

    rules.Button3Click();
    QCOMPARE(host.caption, std::string("Start"));
    QVERIFY(!host.ticker);
    QCOMPARE(host.status, std::string(BalanceRules::PausedMessage));
    // Pausing leaves the drift alone; only resuming replaces it with a drawn -1 or +1.
    QCOMPARE(rules.Direction, 2);

    host.draws = {0};
    host.now = 61000; // a minute's pause still counts
    rules.Button3Click();
    QCOMPARE(host.caption, std::string("Pause"));
    QVERIFY(host.ticker);
    // Resuming writes no status text, so the pause message stays until the next tick replaces it
    // with the time.
    QCOMPARE(host.status, std::string(BalanceRules::PausedMessage));
    QCOMPARE(std::abs(rules.Direction), 1);
    QCOMPARE(rules.StartTime, 1000u);
    rules.Timer1Timer();
    QCOMPARE(host.status, std::string("60.00"));
}

void TestBalanceRules::resumeDriftFollowsTheDraw_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("direction");
    QTest::newRow("0") << 0 << -1;
    QTest::newRow("1") << 1 << 1;
}

void TestBalanceRules::resumeDriftFollowsTheDraw()
{
    QFETCH(int, draw);
    QFETCH(int, direction);
    FakeBalanceHost host;
    // Any caption other than "Pause" sends the click down the resume path, even if no game was
    // started.
    host.caption = "Start";
    host.draws = {draw};
    BalanceRules rules(host);
    rules.Button3Click();
    QCOMPARE(rules.Direction, direction);
    rules.Timer1Timer();
    QCOMPARE(host.bar, 50 + direction);
    // The clock has not started, so the status keeps its message.
    QCOMPARE(host.status, std::string(BalanceRules::StartMessage));
}

void TestBalanceRules::newGameWhilePausedKeepsStartCaption()
{
    FakeBalanceHost host;
    BalanceRules rules(host);
    rules.Button1Click();
    rules.Button3Click(); // pause
    // A new game starts the ticker but does not touch the caption, so the button still says
    // "Start" while the bar is live. The next click therefore goes by the caption and resumes,
    // with a fresh draw.
    rules.Button1Click();
    QCOMPARE(host.caption, std::string("Start"));
    QVERIFY(host.ticker);

    host.draws = {1};
    rules.Button3Click(); // resumes rather than pauses
    QCOMPARE(host.caption, std::string("Pause"));
    QVERIFY(host.ticker);
    QCOMPARE(rules.Direction, 1);
}

void TestBalanceRules::pointerBeforeFirstGameIsClearedByNewGame()
{
    FakeBalanceHost host;
    BalanceRules rules(host);
    host.now = 777;
    // Pointer moves are taken even while the ticker is off, so drift and clock can be set before
    // any game. The new game has to clear both, or its time would count from 777.
    rules.Label2MouseMove();
    QCOMPARE(rules.Direction, -2);
    QCOMPARE(rules.StartTime, 777u);
    QVERIFY(!host.ticker);
    rules.Button1Click();
    QCOMPARE(rules.Direction, 0);
    QCOMPARE(rules.StartTime, 0u);
}

void TestBalanceRules::resumeAfterLossIsStoppedByTheNextTick()
{
    FakeBalanceHost host;
    BalanceRules rules(host);
    rules.Button1Click();
    host.bar = 1;
    rules.Direction = -1;
    rules.Timer1Timer();
    // The first tick goes from 1 to 0 and loses; this second one finds "TH" and stops the ticker.
    rules.Timer1Timer();
    QVERIFY(!host.ticker);

    // The loss did not change the caption, so it takes two clicks to get to a resume. Resuming
    // does not clear the halves, and the next tick finds "TH" again and stops the ticker once
    // more.
    rules.Button3Click(); // pause
    host.draws = {1};
    rules.Button3Click(); // resume
    QVERIFY(host.ticker);
    rules.Timer1Timer();
    QVERIFY(!host.ticker);
    QCOMPARE(host.left, std::string("DEA"));
    QCOMPARE(host.right, std::string("TH"));
}

void TestBalanceRules::elapsedTimeIsExactAndSurvivesTheWrap_data()
{
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("now");
    QTest::addColumn<QString>("status");
    // 1005 ms lies halfway between two hundredths and is rounded up to 1.01.
    QTest::newRow("small") << 1u << 1006u << "1.01";
    // Beyond 2^24 ms a single float would have lost the last milliseconds.
    QTest::newRow("after 12 days up") << 1073741887u << 1073742887u << "1.00";
    // As signed 32-bit numbers these two readings would have opposite signs; unsigned, they are
    // 1000 ms apart.
    QTest::newRow("across 2^31") << 2147483000u << 2147484000u << "1.00";
    // 296 ms up to the wrap and 704 after it make 1000; the unsigned subtraction gives this
    // without a special case.
    QTest::newRow("across the wrap") << 4294967000u << 704u << "1.00";
    QTest::newRow("start at the last ms") << 4294967295u << 9u << "0.01";
}

void TestBalanceRules::elapsedTimeIsExactAndSurvivesTheWrap()
{
    QFETCH(uint, start);
    QFETCH(uint, now);
    QFETCH(QString, status);
    FakeBalanceHost host;
    BalanceRules rules(host);
    rules.Button1Click();
    host.now = start;
    rules.Label1MouseMove();
    QCOMPARE(rules.StartTime, start);
    host.now = now;
    rules.Timer1Timer();
    QCOMPARE(QString::fromStdString(host.status), status);
}

void TestBalanceRules::tickerFailureEndsTheOperation()
{
    FakeBalanceHost host;
    // The fake's ticker is off at first, so every attempt to switch it on throws.
    host.tickerFails = true;
    host.caption = "Start";
    BalanceRules rules(host);
    rules.Direction = -2;
    host.draws = {1};
    // The draw comes after the ticker is switched on, so the exception leaves the scripted 1
    // unused.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, rules.Button3Click());
    // The drift stays as it was; the caption was written before the ticker.
    QCOMPARE(rules.Direction, -2);
    QCOMPARE(host.caption, std::string("Pause"));

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, rules.Button1Click());
    // Button1Click() switches the ticker on last, so the message and the cleared drift are already
    // in place when it throws.
    QCOMPARE(host.status, std::string(BalanceRules::MoveMessage));
    QCOMPARE(rules.Direction, 0);
}

// No application object is needed, since neither the rules nor the fake use widgets or an event
// loop.
QTEST_APPLESS_MAIN(TestBalanceRules)
#include "tst_balancerules.moc"
