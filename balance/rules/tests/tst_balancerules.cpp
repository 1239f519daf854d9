/*
 * Drives the balance rules through their event handlers against a fake host and checks the bar,
 * texts, ticker and clock after each step. No real time passes: a test sets host.now, calls
 * Timer1Timer() itself and compares the outcome. Most cases begin with Button1Click(), which
 * centres the bar and clears the drift and the clock; some then write the bar or Direction
 * directly to reach an edge in one tick. The define makes doctest supply main(), so only one
 * source file of the test program may carry it.
 */
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>

#include "balancerules.h"
#include "fakebalancehost.h"

#include <cstdlib>
#include <string>

using wippbalken::BalanceRules;

TEST_CASE("new game waits for the pointer")
{
    // The fields start with the leftovers of a lost game, so the checks show that each one is
    // really reset.
    FakeBalanceHost host;
    host.bar = 7;
    host.left = "DEA";
    host.right = "TH";
    BalanceRules rules(host, host.services());
    rules.Direction = 2;
    rules.StartTime = 99;

    rules.Button1Click();
    CHECK(host.reseeds == 1);
    CHECK(host.bar == 50);
    CHECK(host.left == std::string());
    CHECK(host.right == std::string());
    CHECK(host.status == std::string(BalanceRules::MoveMessage));
    CHECK(rules.Direction == 0);
    CHECK(rules.StartTime == 0u);
    CHECK(host.ticker);

    // Even with the counter at 5000, StartTime is 0, so no tick writes a time; Direction is 0, so
    // ten ticks leave the bar at 50.
    host.now = 5000;
    for (int i = 0; i < 10; ++i)
        rules.Timer1Timer();
    CHECK(host.bar == 50);
    CHECK(host.status == std::string(BalanceRules::MoveMessage));
}

TEST_CASE("pointer sets drift and starts the clock once")
{
    FakeBalanceHost host;
    BalanceRules rules(host, host.services());
    rules.Button1Click();

    host.now = 1000;
    rules.Label2MouseMove(); // left half
    CHECK(rules.Direction == -2);
    CHECK(rules.StartTime == 1000u);
    rules.Timer1Timer();
    CHECK(host.bar == 48);
    // The counter has not moved since the pointer arrived, so the elapsed time is 0 ms.
    CHECK(host.status == std::string("0.00"));

    // The second movement changes the drift but not StartTime: 13345 - 1000 = 12345 ms, shown
    // rounded as 12.35, while the bar goes from 48 back to 50.
    host.now = 13345;
    rules.Label1MouseMove(); // right half
    CHECK(rules.Direction == 2);
    CHECK(rules.StartTime == 1000u);
    rules.Timer1Timer();
    CHECK(host.bar == 50);
    CHECK(host.status == std::string("12.35"));
}

TEST_CASE("loss at either end")
{
    struct Case {
        const char *row;
        int from;
        int direction;
        bool lost;
        int to;
    };
    const Case cases[] = {
        {"2 - 2 reaches 0", 2, -2, true, 0},
        {"1 - 2 clamps to 0", 1, -2, true, 0},
        {"3 - 2 stays in", 3, -2, false, 1},
        {"98 + 2 reaches 100", 98, 2, true, 100},
        {"99 + 2 clamps to 100", 99, 2, true, 100},
        {"97 + 2 stays in", 97, 2, false, 99},
        {"1 - 1 reaches 0", 1, -1, true, 0},
        {"99 + 1 reaches 100", 99, 1, true, 100},
    };
    for (const Case &c : cases) {
        INFO(c.row);
        const auto &[row, from, direction, lost, to] = c;
        FakeBalanceHost host;
        BalanceRules rules(host, host.services());
        rules.Button1Click();
        // Set after the new game, which would otherwise put the bar back to 50 and the drift to 0.
        // The clock stays unstarted, since no pointer handler runs.
        host.bar = from;
        rules.Direction = direction;
        rules.Timer1Timer();
        CHECK(host.bar == to);
        CHECK(host.left == std::string(lost ? "DEA" : ""));
        CHECK(host.right == std::string(lost ? "TH" : ""));
        CHECK(host.ticker); // only the tick after the loss stops it
    }
}

TEST_CASE("tick after loss stops ticker but moves the bar")
{
    FakeBalanceHost host;
    BalanceRules rules(host, host.services());
    rules.Button1Click();
    host.now = 100;
    rules.Label2MouseMove();
    // With the drift at -2, this tick brings the bar to exactly 0 and loses the game.
    host.bar = 2;
    rules.Timer1Timer();
    CHECK(host.right == std::string("TH"));

    // The pointer crosses over before the next tick.
    rules.Label1MouseMove();
    host.now = 2100;
    // The loss texts stop the ticker first, then the bar moves 0 + 2 = 2. That is inside the field
    // again, so the tick goes on to write the time: 2100 - 100 = 2000 ms. The loss texts stay,
    // because only a new game clears them.
    rules.Timer1Timer();
    CHECK(!host.ticker);
    CHECK(host.bar == 2);
    CHECK(host.status == std::string("2.00"));
    CHECK(host.left == std::string("DEA"));
    CHECK(host.right == std::string("TH"));
}

TEST_CASE("lost tick keeps the last time")
{
    FakeBalanceHost host;
    BalanceRules rules(host, host.services());
    rules.Button1Click();
    // Starts at 1 rather than 0, because a StartTime of 0 counts as a clock not yet started.
    host.now = 1;
    rules.Label2MouseMove();
    // The first tick ends at 2 and writes 1001 - 1 = 1000 ms. The second reaches 0 and returns
    // before the status is written, so 1.50 never appears.
    host.bar = 4;
    host.now = 1001;
    rules.Timer1Timer();
    CHECK(host.status == std::string("1.00"));
    host.now = 1501;
    rules.Timer1Timer();
    CHECK(host.bar == 0);
    CHECK(host.status == std::string("1.00"));
}

TEST_CASE("pause and resume")
{
    FakeBalanceHost host;
    BalanceRules rules(host, host.services());
    rules.Button1Click();
    host.now = 1000;
    rules.Label1MouseMove();

    rules.Button3Click();
    CHECK(host.caption == std::string("Start"));
    CHECK(!host.ticker);
    CHECK(host.status == std::string(BalanceRules::PausedMessage));
    // Pausing leaves the drift alone; it is the resume that replaces it with a drawn one.
    CHECK(rules.Direction == 2);

    host.draws = {0};
    host.now = 61000; // a minute's pause still counts
    rules.Button3Click();
    CHECK(host.caption == std::string("Pause"));
    CHECK(host.ticker);
    // Resuming writes no status, so the pause message stays until the next tick replaces it with
    // the time.
    CHECK(host.status == std::string(BalanceRules::PausedMessage));
    CHECK(std::abs(rules.Direction) == 1);
    CHECK(rules.StartTime == 1000u);
    // StartTime was not shifted by the pause, so the tick shows 61000 - 1000 = 60000 ms.
    rules.Timer1Timer();
    CHECK(host.status == std::string("60.00"));
}

TEST_CASE("resume drift follows the draw")
{
    struct Case {
        const char *row;
        int draw;
        int direction;
    };
    const Case cases[] = {
        {"0", 0, -1},
        {"1", 1, 1},
    };
    for (const Case &c : cases) {
        INFO(c.row);
        const auto &[row, draw, direction] = c;
        FakeBalanceHost host;
        // The caption alone decides which branch Button3Click() takes, so setting it is enough to
        // begin in the paused state without a game.
        host.caption = "Start";
        host.draws = {draw};
        BalanceRules rules(host, host.services());
        rules.Button3Click();
        CHECK(rules.Direction == direction);
        rules.Timer1Timer();
        CHECK(host.bar == 50 + direction);
        // The clock has not started, so the status keeps its message.
        CHECK(host.status == std::string(BalanceRules::StartMessage));
    }
}

TEST_CASE("new game while paused keeps start caption")
{
    FakeBalanceHost host;
    BalanceRules rules(host, host.services());
    rules.Button1Click();
    rules.Button3Click(); // pause
    // A new game switches the ticker on but does not touch the caption. The game therefore runs
    // while the button still reads "Start", and the next click takes the resume branch and needs a
    // queued draw.
    rules.Button1Click();
    CHECK(host.caption == std::string("Start"));
    CHECK(host.ticker);

    host.draws = {1};
    rules.Button3Click(); // resumes rather than pauses
    CHECK(host.caption == std::string("Pause"));
    CHECK(host.ticker);
    CHECK(rules.Direction == 1);
}

TEST_CASE("pointer before first game is cleared by new game")
{
    FakeBalanceHost host;
    BalanceRules rules(host, host.services());
    // The pointer handlers do not ask whether a game is running, so they set the drift and start
    // the clock with the ticker still off.
    host.now = 777;
    rules.Label2MouseMove();
    CHECK(rules.Direction == -2);
    CHECK(rules.StartTime == 777u);
    CHECK(!host.ticker);
    rules.Button1Click();
    CHECK(rules.Direction == 0);
    CHECK(rules.StartTime == 0u);
}

TEST_CASE("resume after loss is stopped by the next tick")
{
    FakeBalanceHost host;
    BalanceRules rules(host, host.services());
    rules.Button1Click();
    host.bar = 1;
    rules.Direction = -1;
    // This tick loses at 1 - 1 = 0; the one after it finds the right text set and stops the
    // ticker.
    rules.Timer1Timer();
    rules.Timer1Timer();
    CHECK(!host.ticker);

    // The loss left the caption at "Pause", so this click pauses although the ticker is already
    // off. It takes a second click to switch the ticker on again.
    rules.Button3Click(); // pause
    host.draws = {1};
    rules.Button3Click(); // resume
    CHECK(host.ticker);
    // The right text still reads "TH", so a single tick stops the resumed ticker.
    rules.Timer1Timer();
    CHECK(!host.ticker);
    CHECK(host.left == std::string("DEA"));
    CHECK(host.right == std::string("TH"));
}

TEST_CASE("elapsed time is exact and survives the wrap")
{
    // In the wrap row, 4294967000 is 296 ms short of 2^32, and 296 + 704 gives 1000 ms. In the
    // last row the counter wraps after 1 ms, so the result is 1 + 9 = 10 ms, shown as 0.01.
    struct Case {
        const char *row;
        unsigned start;
        unsigned now;
        std::string status;
    };
    // Beyond 2^24 ms a single float would have lost the last milliseconds.
    const Case cases[] = {
        {"small", 1u, 1006u, "1.01"},
        {"after 12 days up", 1073741887u, 1073742887u, "1.00"},
        {"across 2^31", 2147483000u, 2147484000u, "1.00"},
        {"across the wrap", 4294967000u, 704u, "1.00"},
        {"start at the last ms", 4294967295u, 9u, "0.01"},
    };
    for (const Case &c : cases) {
        INFO(c.row);
        const auto &[row, start, now, status] = c;
        FakeBalanceHost host;
        BalanceRules rules(host, host.services());
        rules.Button1Click();
        host.now = start;
        rules.Label1MouseMove();
        CHECK(rules.StartTime == start);
        host.now = now;
        rules.Timer1Timer();
        CHECK(host.status == status);
    }
}

TEST_CASE("ticker failure ends the operation")
{
    FakeBalanceHost host;
    // The fake's ticker starts off and a failed switch leaves it off, so both calls below throw.
    host.tickerFails = true;
    host.caption = "Start";
    BalanceRules rules(host, host.services());
    rules.Direction = -2;
    // Stays unused: the ticker throws before the drift is drawn.
    host.draws = {1};
    CHECK_THROWS_AS(rules.Button3Click(), std::runtime_error);
    // The drift stays as it was; the caption was written before the ticker.
    CHECK(rules.Direction == -2);
    CHECK(host.caption == std::string("Pause"));

    // The new game switches the ticker on as its last step, so the message and the cleared drift
    // are in place when the exception leaves.
    CHECK_THROWS_AS(rules.Button1Click(), std::runtime_error);
    CHECK(host.status == std::string(BalanceRules::MoveMessage));
    CHECK(rules.Direction == 0);
}

