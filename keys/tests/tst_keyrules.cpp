/*
 * Drives KeyRules through its event handlers without a window, a clock or chance, and compares the
 * rules' state with what reached the host. FakeHost keeps the texts, counts calls and hands out
 * random draws that a test has lined up beforehand. Game joins such a host with its rules and
 * offers shortcuts into a running game. A draw must be lined up before the event that uses it,
 * because an unexpected draw throws. Time passes only when a test calls Timer1Timer.
 */
#include "keyrules.h"

#include <QByteArray>
#include <QList>
#include <QTest>

#include <deque>
#include <stdexcept>

using namespace tippjagd;

namespace {

// Virtual key codes the tests press.
constexpr std::uint16_t VK_SPACE = 0x20;
constexpr std::uint16_t VK_0 = 0x30;
constexpr std::uint16_t VK_9 = 0x39;
constexpr std::uint16_t VK_Q = 0x51;
constexpr std::uint16_t VK_NUMPAD0 = 0x60;

// Plays the window for the rules. It keeps the last text written to each place, and the counters
// tell a repeated write of the same text from no write at all. The options are plain fields that a
// test may change in the middle of a game.
class FakeHost : public KeyGameHost
{
public:
    // The window's design captions, so emptying them shows.
    QByteArray target = "[Taste]";
    QByteArray time = "[Zeit]";
    QByteArray points = "[Mal]";
    QByteArray caption = "Start";
    int targetWrites = 0;
    int pointsWrites = 0;

    bool letters = true;
    bool deduction = true;

    // Whether the ticker runs now; tickerStarts counts every switch-on, including one while it is
    // already running.
    bool ticker = false;
    int tickerStarts = 0;
    // When set, switching the ticker on throws; switching it off still works.
    bool noTimerLeft = false;
    int focusRequests = 0;

    void setTargetText(const std::string &text) override
    {
        target = QByteArray::fromStdString(text);
        ++targetWrites;
    }
    void setTimeText(const std::string &text) override { time = QByteArray::fromStdString(text); }
    void setPointsText(const std::string &text) override
    {
        points = QByteArray::fromStdString(text);
        ++pointsWrites;
    }
    void setButtonCaption(const std::string &text) override { caption = QByteArray::fromStdString(text); }
    bool lettersChosen() const override { return letters; }
    bool deductionChosen() const override { return deduction; }
    void setTickerEnabled(bool on) override
    {
        // Throws before the count and the flag change, so a failed start leaves both as they were.
        if (on && noTimerLeft)
            throw std::runtime_error("Nicht genügend Timer verfügbar");
        if (on)
            ++tickerStarts;
        ticker = on;
    }
    void requestFocus() override { ++focusRequests; }

    // Hands out the draws a test has lined up and records the ranges asked for.
    std::deque<int> script;
    // The upper bounds asked for, oldest first. They show which kind of target was drawn: 26 for a
    // letter, 9 for a digit.
    QList<int> ranges;
    int reseeds = 0;

    void reseedRandom() override { ++reseeds; }
    int random(int n) override
    {
        // Noted before the checks, so a draw that throws is on record too.
        ranges.push_back(n);
        if (script.empty())
            throw std::logic_error("no draw lined up");
        const int r = script.front();
        script.pop_front();
        // Catches a test that lines up the wrong kind of draw: index 16 for the letter q fails
        // when the rules ask for a digit below 9.
        if (r < 0 || r >= n)
            throw std::logic_error("lined-up draw outside the range asked for");
        return r;
    }
};

// Takes a lower case letter and gives the draw that selects it: 'a' is 0, 'q' is 16, 'z' is 25.
int letterIndex(char c)
{
    return c - 'a';
}

// A window with its rules, created as at program start.
struct Game
{
    // Declared before the rules, which are built with a reference to it: members are created in
    // this order and destroyed in reverse.
    FakeHost host;
    KeyRules rules{host};

    Game() { rules.FormCreate(); }

    // Starts a game whose first target is the given letter.
    void startWithLetter(char letter)
    {
        // The options stay as set here after the start, so later hits draw letters too until a
        // test changes them.
        host.letters = true;
        host.script.push_back(letterIndex(letter));
        // The button toggles, so this helper needs a stopped game. In a running one the click
        // would stop it and leave the draw in the queue for some later event.
        rules.Button1Click();
    }

    // Takes 0 to 8. A 9 would make FakeHost throw, as digits are drawn below 9. Like
    // startWithLetter, it needs a stopped game.
    void startWithDigit(int digit)
    {
        host.letters = false;
        host.script.push_back(digit);
        rules.Button1Click();
    }

    // Types the letter on show `hits` times; each hit draws `next`.
    void hitLetters(int hits, char next)
    {
        // The target is read anew in every round, because each hit replaces it. With 'a' on show,
        // hitLetters(3, 'b') types a, b, b and leaves b on show with three more points. Zero hits
        // leave everything as it is.
        for (int i = 0; i < hits; ++i) {
            host.script.push_back(letterIndex(next));
            rules.Button1KeyPress(rules.state().KeyChar);
        }
    }

    // The ticker has to run exactly while a game does; a mismatch either way fails.
    bool tickerMatchesState() const { return host.ticker == !rules.state().Stopped; }
};

} // namespace

// Qt Test runs the private slots as tests and calls a slot once for every row of its _data
// partner. Every test builds its own Game, so no state passes from one to another.
class TestKeyRules : public QObject
{
    Q_OBJECT

private slots:
    void creationEmptiesTextsAndReseeds();
    void startShowsFreshGame();
    void newTargetFollowsOption_data();
    void newTargetFollowsOption();
    void tenTicksEndTheGame();
    void stopKeepsTimeAndPoints();
    void menuStartsAndStopsLikeButton();
    void restartResetsGame();
    void noTimerLeftLeavesGameStopped();
    void characterJudgement_data();
    void characterJudgement();
    void typingWhileStoppedOnlyRewritesPoints_data();
    void typingWhileStoppedOnlyRewritesPoints();
    void sameTargetCanComeAgain();
    void heldLetterKeyIsJudgedAtEveryRepeat();
    void keyDownJudgement_data();
    void keyDownJudgement();
    void keyDownIgnoredWhileLetterOrStopped();
    void characterOfDigitStrokeStandsAside();
    void optionChangeAppliesToNextTarget();
    void digitStrokeWithoutCharacterLeavesNextJudged();
};

// The fake starts with bracketed texts, so empty ones prove that FormCreate wrote them. No draw is
// lined up and no range is on record: the first target waits for the start.
void TestKeyRules::creationEmptiesTextsAndReseeds()
{
    Game g;
    QCOMPARE(g.host.reseeds, 1);
    QCOMPARE(g.host.target, QByteArray());
    QCOMPARE(g.host.time, QByteArray());
    QCOMPARE(g.host.points, QByteArray());
    QCOMPARE(g.host.caption, QByteArray("Start"));
    QVERIFY(g.rules.state().Stopped);
    QVERIFY(!g.host.ticker);
    QCOMPARE(g.host.tickerStarts, 0);
    QVERIFY(g.host.ranges.isEmpty());
}

// The target is shown in upper case while KeyChar holds the lower case letter. The count of
// reseeds stays at the one from creation, so a start does not reseed.
void TestKeyRules::startShowsFreshGame()
{
    Game g;
    g.startWithLetter('k');

    const auto &s = g.rules.state();
    QVERIFY(!s.Stopped);
    QCOMPARE(s.TimeLeft, 10);
    QCOMPARE(s.Points, 0);
    QCOMPARE(s.KeyChar, 'k');
    QCOMPARE(g.host.target, QByteArray("K"));
    QCOMPARE(g.host.time, QByteArray("10"));
    QCOMPARE(g.host.points, QByteArray("0"));
    QCOMPARE(g.host.caption, QByteArray("Stop"));
    QCOMPARE(g.host.tickerStarts, 1);
    QVERIFY(g.tickerMatchesState());
    QCOMPARE(g.host.focusRequests, 1);
    QCOMPARE(g.host.reseeds, 1);
}

// Letters are drawn below 26 and digits below 9, which makes 8 the highest digit. The field that
// is not in use gets a neutral value: KeyDigit is 0 for a letter, KeyChar is a blank for a digit.
void TestKeyRules::newTargetFollowsOption_data()
{
    QTest::addColumn<bool>("letters");
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("range");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<char>("keyChar");
    QTest::addColumn<int>("keyDigit");

    QTest::newRow("first letter") << true << 0 << 26 << QByteArray("A") << 'a' << 0;
    QTest::newRow("Q") << true << 16 << 26 << QByteArray("Q") << 'q' << 0;
    QTest::newRow("last letter") << true << 25 << 26 << QByteArray("Z") << 'z' << 0;
    QTest::newRow("digit 0") << false << 0 << 9 << QByteArray("0") << ' ' << 0;
    QTest::newRow("digit 5") << false << 5 << 9 << QByteArray("5") << ' ' << 5;
    QTest::newRow("digit 8 is the highest") << false << 8 << 9 << QByteArray("8") << ' ' << 8;
}

void TestKeyRules::newTargetFollowsOption()
{
    QFETCH(bool, letters);
    QFETCH(int, draw);
    QFETCH(int, range);
    QFETCH(QByteArray, shown);
    QFETCH(char, keyChar);
    QFETCH(int, keyDigit);

    Game g;
    // A digit target left over must not leak into a letter and the reverse.
    g.startWithDigit(7);
    // Draws a target of the other kind first: for a letter row the digit 2, for a digit row the
    // letter c. The draw under test then has leftovers to clear.
    g.host.letters = !letters;
    g.host.script.push_back(2);
    g.rules.NewKey();

    g.host.letters = letters;
    g.host.script.push_back(draw);
    // Forgets the ranges of the two earlier draws, so the comparison below sees the last one
    // alone.
    g.host.ranges.clear();
    g.rules.NewKey();

    QCOMPARE(g.host.ranges, QList<int>{range});
    QCOMPARE(g.host.target, shown);
    QCOMPARE(g.rules.state().KeyChar, keyChar);
    QCOMPARE(g.rules.state().KeyDigit, keyDigit);
}

void TestKeyRules::tenTicksEndTheGame()
{
    Game g;
    g.startWithLetter('a');
    // Types a, b, b: three points, and b stays on show for the ticks that follow.
    g.hitLetters(3, 'b');

    // The first nine ticks count from 9 down to 1 and change nothing but the time.
    for (int second = 1; second <= 9; ++second) {
        g.rules.Timer1Timer();
        QCOMPARE(g.host.time, QByteArray::number(10 - second));
        QVERIFY(!g.rules.state().Stopped);
        QCOMPARE(g.host.caption, QByteArray("Stop"));
        QCOMPARE(g.host.target, QByteArray("B"));
        QVERIFY(g.tickerMatchesState());
    }

    // The tenth tick brings the time to 0 and ends the game in the same call, without waiting for
    // another tick. The target goes, the points stay.
    g.rules.Timer1Timer();
    QVERIFY(g.rules.state().Stopped);
    QCOMPARE(g.host.time, QByteArray("0"));
    QCOMPARE(g.host.target, QByteArray());
    QCOMPARE(g.host.caption, QByteArray("Start"));
    QCOMPARE(g.host.points, QByteArray("3"));
    QVERIFY(g.tickerMatchesState());

    // The target of the ended game scores nothing any more.
    g.rules.Button1KeyPress('b');
    QCOMPARE(g.rules.state().Points, 3);
}

// Stopping by hand clears the target but leaves the result readable: after three ticks 7 seconds,
// after two hits 2 points.
void TestKeyRules::stopKeepsTimeAndPoints()
{
    Game g;
    g.startWithLetter('a');
    g.hitLetters(2, 'c');
    g.rules.Timer1Timer();
    g.rules.Timer1Timer();
    g.rules.Timer1Timer();

    g.rules.Button1Click();

    QVERIFY(g.rules.state().Stopped);
    QVERIFY(g.tickerMatchesState());
    QCOMPARE(g.host.target, QByteArray());
    QCOMPARE(g.host.caption, QByteArray("Start"));
    QCOMPARE(g.host.time, QByteArray("7"));
    QCOMPARE(g.host.points, QByteArray("2"));
    // Still the one request from the start, so stopping does not ask for the focus.
    QCOMPARE(g.host.focusRequests, 1);
}

// The menu item toggles the game as the button does, down to the focus request. No second draw is
// lined up, so a stop that drew a target would throw.
void TestKeyRules::menuStartsAndStopsLikeButton()
{
    Game g;
    g.host.script.push_back(letterIndex('m'));
    g.rules.StartMenuClick();
    QVERIFY(!g.rules.state().Stopped);
    QCOMPARE(g.host.caption, QByteArray("Stop"));
    QCOMPARE(g.host.target, QByteArray("M"));
    QCOMPARE(g.host.focusRequests, 1);

    g.rules.StartMenuClick();
    QVERIFY(g.rules.state().Stopped);
    QCOMPARE(g.host.caption, QByteArray("Start"));
    QCOMPARE(g.host.target, QByteArray());
    QVERIFY(g.tickerMatchesState());
}

void TestKeyRules::restartResetsGame()
{
    Game g;
    g.startWithLetter('a');
    // Leaves 4 points, and the tick below leaves 9 seconds, so both values have something to
    // reset.
    g.hitLetters(4, 'a');
    g.rules.Timer1Timer();
    g.rules.Button1Click();

    g.startWithLetter('x');

    QCOMPARE(g.rules.state().TimeLeft, 10);
    QCOMPARE(g.rules.state().Points, 0);
    QCOMPARE(g.host.time, QByteArray("10"));
    QCOMPARE(g.host.points, QByteArray("0"));
    QCOMPARE(g.host.target, QByteArray("X"));
    QCOMPARE(g.host.caption, QByteArray("Stop"));
    // Each start switches the ticker on anew, which starts a fresh second.
    QCOMPARE(g.host.tickerStarts, 2);
    QVERIFY(g.tickerMatchesState());
    QCOMPARE(g.host.focusRequests, 2);
}

// A start that gets no timer must leave the last game's result as it was. The rules therefore have
// to switch the ticker on before they change the state, draw a target or write a text.
void TestKeyRules::noTimerLeftLeavesGameStopped()
{
    Game g;
    g.startWithLetter('a');
    g.hitLetters(2, 'a');
    g.rules.Timer1Timer();
    g.rules.Button1Click();
    // Compared after the failed start: the empty target must not even be written again.
    const int targetWrites = g.host.targetWrites;

    g.host.noTimerLeft = true;
    g.host.script.push_back(0);
    // The rules let the host's exception through to their caller; they do not swallow it.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, g.rules.Button1Click());

    QVERIFY(g.rules.state().Stopped);
    QCOMPARE(g.rules.state().TimeLeft, 9);
    QCOMPARE(g.rules.state().Points, 2);
    QCOMPARE(g.host.targetWrites, targetWrites);
    QCOMPARE(g.host.time, QByteArray("9"));
    QCOMPARE(g.host.points, QByteArray("2"));
    QCOMPARE(g.host.caption, QByteArray("Start"));
    QCOMPARE(g.host.focusRequests, 1);
    // The lined-up draw is still waiting, so the failure came before the new target was drawn.
    QCOMPARE(g.host.script.size(), std::size_t(1));
}

// The columns give the points before, the deduction option, the typed character, the points after,
// whether it hit, and the target. A hit adds one point. A miss takes one if deduction is on, but
// never goes below 0.
void TestKeyRules::characterJudgement_data()
{
    QTest::addColumn<int>("pointsBefore");
    QTest::addColumn<bool>("deduction");
    QTest::addColumn<char>("typed");
    QTest::addColumn<int>("pointsAfter");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<char>("target");

    // Q, and the first and the last letter, where case folding ends.
    QTest::newRow("upper case hits") << 0 << true << 'Q' << 1 << true << 'q';
    QTest::newRow("lower case hits") << 2 << true << 'q' << 3 << true << 'q';
    QTest::newRow("hit without deduction") << 0 << false << 'q' << 1 << true << 'q';
    QTest::newRow("wrong letter costs a point") << 2 << true << 'w' << 1 << false << 'q';
    QTest::newRow("wrong upper case letter") << 1 << true << 'P' << 0 << false << 'q';
    QTest::newRow("space bar is a wrong key") << 1 << true << ' ' << 0 << false << 'q';
    QTest::newRow("digit character is a wrong key") << 1 << true << '1' << 0 << false << 'q';
    // 0xD1 is 'Q' (0x51) with the high bit set, and the next row does the same to 'q'. Neither may
    // pass for the letter when case is folded.
    QTest::newRow("8-bit character is not folded") << 1 << true << '\xD1' << 0 << false << 'q';
    QTest::newRow("high-bit twin of q") << 1 << true << static_cast<char>('q' | 0x80) << 0 << false << 'q';
    QTest::newRow("wrong key at 0 stays at 0") << 0 << true << 'w' << 0 << false << 'q';
    QTest::newRow("wrong key free without deduction") << 2 << false << 'w' << 2 << false << 'q';
    QTest::newRow("first letter, upper case") << 1 << true << 'A' << 2 << true << 'a';
    QTest::newRow("first letter, lower case") << 1 << true << 'a' << 2 << true << 'a';
    QTest::newRow("last letter, upper case") << 1 << true << 'Z' << 2 << true << 'z';
    QTest::newRow("last letter, lower case") << 1 << true << 'z' << 2 << true << 'z';
    // '@' stands directly before 'A' and '[' directly after 'Z', so these two rows catch a
    // case-folding range that is one too wide at either end.
    QTest::newRow("character before A") << 1 << true << '@' << 0 << false << 'a';
    QTest::newRow("character after Z") << 1 << true << '[' << 0 << false << 'z';
}

void TestKeyRules::characterJudgement()
{
    QFETCH(int, pointsBefore);
    QFETCH(bool, deduction);
    QFETCH(char, typed);
    QFETCH(int, pointsAfter);
    QFETCH(bool, hit);
    QFETCH(char, target);
    // Has to differ from the target, or a hit would not show as a change of target.
    const char next = target == 'm' ? 'n' : 'm';
    const QByteArray shown(1, char(target - 'a' + 'A')), nextShown(1, char(next - 'a' + 'A'));

    Game g;
    // Reaches the wanted points with the wanted target on show. For 2 points and q, the game
    // starts with b, then b and q are typed and both draw q. For 0 points the loop does not run,
    // so the game starts with the target itself.
    g.startWithLetter(pointsBefore > 0 ? 'b' : target);
    g.hitLetters(pointsBefore, target);
    QCOMPARE(g.host.target, shown);

    g.host.deduction = deduction;
    // Used up by a hit alone. After a miss it stays in the queue and the old target stays on show.
    g.host.script.push_back(letterIndex(next));
    g.rules.Button1KeyPress(typed);

    QCOMPARE(g.rules.state().Points, pointsAfter);
    QCOMPARE(g.host.points, QByteArray::number(pointsAfter));
    QCOMPARE(g.host.target, hit ? nextShown : shown);
    QCOMPARE(g.rules.state().KeyChar, hit ? next : target);
    QVERIFY(!g.rules.state().Stopped);
}

// hitsBeforeStop is the number of hits in a game that is then stopped; -1 stands for no game at
// all.
void TestKeyRules::typingWhileStoppedOnlyRewritesPoints_data()
{
    QTest::addColumn<int>("hitsBeforeStop");
    QTest::addColumn<char>("typed");
    QTest::addColumn<QByteArray>("pointsShown");

    QTest::newRow("before the first game") << -1 << 'a' << QByteArray("0");
    QTest::newRow("the last target") << 3 << 'a' << QByteArray("3");
    QTest::newRow("a wrong key") << 3 << 'w' << QByteArray("3");
}

void TestKeyRules::typingWhileStoppedOnlyRewritesPoints()
{
    QFETCH(int, hitsBeforeStop);
    QFETCH(char, typed);
    QFETCH(QByteArray, pointsShown);

    Game g;
    if (hitsBeforeStop >= 0) {
        g.startWithLetter('a');
        g.hitLetters(hitsBeforeStop, 'a');
        g.rules.Button1Click();
    }
    // Empty before the first game, "10" after a game without ticks. Typing must leave either as it
    // is.
    const QByteArray time = g.host.time;
    const int targetWrites = g.host.targetWrites;

    g.rules.FormKeyPress(typed);

    // The points are written although they did not change. Before the first game this turns the
    // empty text into "0".
    QCOMPARE(g.host.points, pointsShown);
    QCOMPARE(g.rules.state().Points, pointsShown.toInt());
    QCOMPARE(g.host.time, time);
    QCOMPARE(g.host.target, QByteArray());
    QCOMPARE(g.host.targetWrites, targetWrites);
    QCOMPARE(g.host.caption, QByteArray("Start"));
    QVERIFY(g.rules.state().Stopped);
    QVERIFY(!g.host.ticker);
}

// Three draws of q give three targets in a row. Rules that drew again to avoid a repeat would find
// the queue empty, and FakeHost would throw.
void TestKeyRules::sameTargetCanComeAgain()
{
    Game g;
    g.startWithLetter('q');
    g.hitLetters(2, 'q');

    QCOMPARE(g.host.target, QByteArray("Q"));
    QCOMPARE(g.host.points, QByteArray("2"));
    QCOMPARE(g.rules.state().KeyChar, 'q');
}

// A held key sends a key-down and a character at every repeat, and the rules do not tell a repeat
// from a new stroke.
void TestKeyRules::heldLetterKeyIsJudgedAtEveryRepeat()
{
    Game g;
    g.startWithLetter('a');
    g.hitLetters(2, 'q');
    g.host.script.push_back(letterIndex('w'));

    // From 2 points the first q hits and brings w. The same key is wrong from then on and costs a
    // point each time, until the count stays at 0.
    const QList<int> expected{3, 2, 1, 0, 0};
    for (int points : expected) {
        g.rules.Button1KeyDown(VK_Q, 0);
        g.rules.Button1KeyPress('q');
        QCOMPARE(g.rules.state().Points, points);
    }
    QCOMPARE(g.host.target, QByteArray("W"));
}

// A digit is judged by the key code of the main row, 0x30 plus the digit, so 3 is 0x33. The
// keypad's 3 has the code 0x63 and misses. Modifiers make no difference, because the key is
// compared and not the character it types.
void TestKeyRules::keyDownJudgement_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<int>("key");
    QTest::addColumn<uint>("shift");
    QTest::addColumn<bool>("hit");

    QTest::newRow("0 on the main row") << 0 << int(VK_0) << 0u << true;
    QTest::newRow("3 on the main row") << 3 << int(VK_0 + 3) << 0u << true;
    QTest::newRow("8 on the main row") << 8 << int(VK_0 + 8) << 0u << true;
    QTest::newRow("with Shift") << 3 << int(VK_0 + 3) << uint(ssShift) << true;
    QTest::newRow("with Ctrl") << 3 << int(VK_0 + 3) << uint(ssCtrl) << true;
    QTest::newRow("with Shift, Ctrl and Alt") << 3 << int(VK_0 + 3) << uint(ssShift | ssCtrl | ssAlt) << true;
    QTest::newRow("keypad 3") << 3 << int(VK_NUMPAD0 + 3) << 0u << false;
    QTest::newRow("keypad 0") << 0 << int(VK_NUMPAD0) << 0u << false;
    QTest::newRow("neighbouring digit") << 3 << int(VK_0 + 4) << 0u << false;
    QTest::newRow("9 is never a target") << 8 << int(VK_9) << 0u << false;
    QTest::newRow("letter key") << 1 << int(VK_Q) << 0u << false;
    QTest::newRow("space bar") << 0 << int(VK_SPACE) << 0u << false;
    // The top of the 16-bit range: a code this far from the digits must not come out as one of
    // them.
    QTest::newRow("highest key code") << 8 << 0xFFFF << 0u << false;
}

void TestKeyRules::keyDownJudgement()
{
    QFETCH(int, digit);
    QFETCH(int, key);
    QFETCH(uint, shift);
    QFETCH(bool, hit);

    Game g;
    // One point first, so a wrong key could show a deduction.
    g.startWithDigit(6);
    // The right key for the opening 6 scores the first point and draws the digit of this row.
    g.host.script.push_back(digit);
    g.rules.Button1KeyDown(VK_0 + 6, 0);
    QCOMPARE(g.rules.state().Points, 1);
    const int pointsWrites = g.host.pointsWrites;

    // No row has 7 as its digit, so a 7 on show afterwards can only come from a hit.
    g.host.script.push_back(7);
    g.rules.FormKeyDown(static_cast<std::uint16_t>(key), shift);

    QCOMPARE(g.rules.state().Points, hit ? 2 : 1);
    QCOMPARE(g.host.points, QByteArray(hit ? "2" : "1"));
    // A wrong key-down writes no points at all. Deduction is on here, yet it costs nothing: while
    // a digit is on show there is a reward but no penalty.
    QCOMPARE(g.host.pointsWrites, pointsWrites + (hit ? 1 : 0));
    QCOMPARE(g.rules.state().KeyDigit, hit ? 7 : digit);
    QCOMPARE(g.host.target, QByteArray::number(hit ? 7 : digit));
}

void TestKeyRules::keyDownIgnoredWhileLetterOrStopped()
{
    Game g;
    // A letter target leaves KeyDigit at 0; the 0 key must not score it.
    g.startWithLetter('q');
    g.rules.Button1KeyDown(VK_0, 0);
    QCOMPARE(g.rules.state().Points, 0);
    QCOMPARE(g.host.target, QByteArray("Q"));

    // Ends the letter game first, since startWithDigit clicks the same button and would otherwise
    // stop the game instead of starting one.
    g.rules.Button1Click();
    g.startWithDigit(4);
    g.rules.Button1Click();
    const int pointsWrites = g.host.pointsWrites;
    // The right key for the last target, but after the stop: no point and no new text.
    g.rules.Button1KeyDown(VK_0 + 4, 0);
    QCOMPARE(g.rules.state().Points, 0);
    QCOMPARE(g.host.pointsWrites, pointsWrites);
    QCOMPARE(g.host.target, QByteArray());
}

// A digit is scored when its key goes down, and the character that follows from the same stroke
// must be ignored. Otherwise the '3' would be judged against the new target and cost the point
// just won.
void TestKeyRules::characterOfDigitStrokeStandsAside()
{
    Game g;
    g.startWithDigit(3);
    g.host.deduction = true;

    // A whole stroke of the right digit key: key-down scores, and its
    // character must not take the point back.
    g.host.script.push_back(5);
    g.rules.Button1KeyDown(VK_0 + 3, 0);
    g.rules.Button1KeyPress('3');
    QCOMPARE(g.rules.state().Points, 1);
    QCOMPARE(g.host.target, QByteArray("5"));

    // The space bar matches the digit marker, but is no hit.
    g.rules.Button1KeyDown(VK_SPACE, 0);
    g.rules.Button1KeyPress(' ');
    QCOMPARE(g.rules.state().Points, 1);
    QCOMPARE(g.host.target, QByteArray("5"));

    // A wrong character costs nothing while a digit is the target.
    g.rules.Button1KeyPress('x');
    QCOMPARE(g.rules.state().Points, 1);
    QCOMPARE(g.host.points, QByteArray("1"));
}

// The option is read when a target is drawn, not when it is changed. The target on show is played
// to its end under the kind it was drawn as.
void TestKeyRules::optionChangeAppliesToNextTarget()
{
    Game g;
    g.startWithLetter('f');
    const int targetWrites = g.host.targetWrites;

    // Ticks, wrong keys and key-downs after the change leave the target on
    // show as it is.
    g.host.letters = false;
    g.rules.Timer1Timer();
    g.rules.Button1KeyDown(VK_0 + 2, 0);
    // A miss at 0 points: the count cannot fall, and a miss draws no new target.
    g.rules.Button1KeyPress('x');
    QCOMPARE(g.host.targetWrites, targetWrites);
    QCOMPARE(g.host.target, QByteArray("F"));
    QCOMPARE(g.rules.state().KeyChar, 'f');
    QCOMPARE(g.rules.state().Points, 0);

    // The hit on F is the first draw after the change, so it asks for a digit, below 9.
    g.host.script.push_back(2);
    g.rules.Button1KeyPress('F');
    QCOMPARE(g.host.ranges.back(), 9);
    QCOMPARE(g.host.target, QByteArray("2"));
    QCOMPARE(g.rules.state().Points, 1);

    // Back to letters with the digit still on show: the digit key scores
    // and draws a letter, and its own character, which comes next, is not
    // judged against that letter, so it costs nothing.
    g.host.letters = true;
    g.host.deduction = true;
    g.host.script.push_back(letterIndex('h'));
    g.rules.Button1KeyDown(VK_0 + 2, 0);
    QCOMPARE(g.host.ranges.back(), 26);
    QCOMPARE(g.host.target, QByteArray("H"));
    QCOMPARE(g.rules.state().KeyChar, 'h');
    QCOMPARE(g.rules.state().KeyDigit, 0);
    QCOMPARE(g.rules.state().Points, 2);
    g.rules.Button1KeyPress('2');
    QCOMPARE(g.rules.state().Points, 2);
    QCOMPARE(g.host.points, QByteArray("2"));
    QCOMPARE(g.host.target, QByteArray("H"));

    // Only that one character stands aside: the next stroke is judged.
    g.rules.Button1KeyDown(VK_0 + 2, 0);
    // Now the '2' is an ordinary wrong character against H and takes the count from 2 to 1.
    g.rules.Button1KeyPress('2');
    QCOMPARE(g.rules.state().Points, 1);
    g.host.script.push_back(letterIndex('k'));
    // With a letter on show the key-down scores nothing; the 'h' below brings the point.
    g.rules.Button1KeyDown(std::uint16_t('H'), 0);
    g.rules.Button1KeyPress('h');
    QCOMPARE(g.rules.state().Points, 2);
    QCOMPARE(g.host.target, QByteArray("K"));
}

void TestKeyRules::digitStrokeWithoutCharacterLeavesNextJudged()
{
    // Ctrl or Alt held: the digit key scores, but the stroke brings no
    // character to clear the mark it left. The next stroke's key-down must
    // clear it, or that stroke's character goes unjudged.
    Game g;
    g.startWithDigit(4);
    g.host.deduction = true;
    g.host.letters = true;
    g.host.script.push_back(letterIndex('m'));
    // The hit draws m, as letters are chosen again. The next event is another key-down, as no
    // character follows this one.
    g.rules.Button1KeyDown(VK_0 + 4, ssCtrl);
    QCOMPARE(g.rules.state().Points, 1);
    QCOMPARE(g.host.target, QByteArray("M"));

    g.host.script.push_back(letterIndex('b'));
    // This key-down ends the digit stroke. If the mark outlived it, the 'm' below would be skipped
    // and the points would stay at 1.
    g.rules.Button1KeyDown(std::uint16_t('M'), 0);
    g.rules.Button1KeyPress('m');
    QCOMPARE(g.rules.state().Points, 2);
    QCOMPARE(g.host.target, QByteArray("B"));

    // A wrong letter after such a stroke costs its point.
    Game w;
    w.startWithDigit(7);
    w.host.deduction = true;
    w.host.letters = true;
    w.host.script.push_back(letterIndex('q'));
    w.rules.Button1KeyDown(VK_0 + 7, ssAlt);
    QCOMPARE(w.rules.state().Points, 1);
    // The same with Alt and a wrong letter: the x is judged against q and takes the count from 1
    // to 0.
    w.rules.Button1KeyDown(std::uint16_t('X'), 0);
    w.rules.Button1KeyPress('x');
    QCOMPARE(w.rules.state().Points, 0);
    QCOMPARE(w.host.points, QByteArray("0"));
}

// Runs the tests without creating an application object, which the rules do not need. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestKeyRules)

#include "tst_keyrules.moc"
