/*
 * Plays whole games against KeyRules with no window, clock or real randomness. One fake serves as
 * both window and random source: it keeps the last text written to each item and hands out the
 * draws a test has lined up. A draw must be lined up before the call that leads to NewKey, because
 * an empty queue throws. The checks then compare the rules' state with what the fake window shows.
 * Tests of whole strokes send the key-down before the character, since the mark left by the first
 * decides whether the second is judged.
 */
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>

#include "keyrules.h"

#include <string>
#include <vector>

#include <deque>
#include <stdexcept>

using namespace tippjagd;

namespace {

// Virtual key codes the tests press.
constexpr std::uint16_t KeySpace = 0x20;
// 0x30 is 48, the code FormKeyDown subtracts, so Key0 + 3 comes out as digit 3.
constexpr std::uint16_t Key0 = 0x30;
// 57 - 48 is 9, one above the highest digit that can be drawn.
constexpr std::uint16_t Key9 = 0x39;
constexpr std::uint16_t KeyQ = 0x51;
// 96 - 48 is 48, far above digit 8, so no keypad digit can equal a target.
constexpr std::uint16_t KeyNumpad0 = 0x60;

// Both interfaces sit in one object, so a test lines up draws and reads the resulting texts in the
// same place. The rules keep two references to it.
class FakeHost : public KeyGameHost, public platform::RandomSource
{
public:
    // The window's design captions, so emptying them shows.
    std::string target = "[Taste]";
    std::string time = "[Zeit]";
    std::string points = "[Mal]";
    std::string caption = "Start";
    // Counts writes, not changes: rewriting the same text shows here even though the text itself
    // looks untouched.
    int targetWrites = 0;
    int pointsWrites = 0;

    // The rules ask for both options at the moment they need them, so a test may flip them in the
    // middle of a game.
    bool letters = true;
    bool deduction = true;

    bool ticker = false;
    // Counts successful switch-ons only; a start that throws is not included.
    int tickerStarts = 0;
    bool noTimerLeft = false;
    int focusRequests = 0;

    void setTargetText(const std::string &text) override
    {
        target = text;
        ++targetWrites;
    }
    void setTimeText(const std::string &text) override { time = text; }
    void setPointsText(const std::string &text) override
    {
        points = text;
        ++pointsWrites;
    }
    void setButtonCaption(const std::string &text) override { caption = text; }
    bool lettersChosen() const override { return letters; }
    bool deductionChosen() const override { return deduction; }
    void setTickerEnabled(bool on) override
    {
        // Throws before the counter and the ticker are touched, so a failed start leaves both as
        // they were. Switching off works even with no timer left.
        if (on && noTimerLeft)
            throw std::runtime_error("Nicht genügend Timer verfügbar");
        if (on)
            ++tickerStarts;
        ticker = on;
    }
    void requestFocus() override { ++focusRequests; }

    // Hands out the draws a test has lined up and records the ranges asked for.
    std::deque<int> script;
    // The range is noted before the draw can fail, so it is on record even when draw throws.
    std::vector<int> ranges;
    int reseeds = 0;

    void reseed() override { ++reseeds; }
    int draw(int n) override
    {
        ranges.push_back(n);
        // A draw nobody planned fails the test loudly instead of passing with some default target.
        if (script.empty())
            throw std::logic_error("no draw lined up");
        const int r = script.front();
        script.pop_front();
        // Valid draws are 0 to n - 1. Index 16 for the letter q, drawn while digits are chosen
        // (range 9), throws here and exposes a draw made under the wrong option.
        if (r < 0 || r >= n)
            throw std::logic_error("lined-up draw outside the range asked for");
        return r;
    }
};

// Gives a lower-case letter's place in LetterTable, so 'k' is 10. An upper-case letter would give
// a negative index, which draw rejects.
int letterIndex(char c)
{
    return c - 'a';
}

// A window with its rules, created as at program start.
struct Game
{
    // Declared before the rules, which refer to it: members are built in this order and destroyed
    // in reverse.
    FakeHost host;
    KeyRules rules{host, host};

    Game() { rules.FormCreate(); }

    // Starts a game whose first target is the given letter.
    void startWithLetter(char letter)
    {
        // The option and the draw must be in place before the click, which draws the first target
        // at once. The game must be stopped; on a running one the click would stop it and leave
        // the draw in the queue.
        host.letters = true;
        host.script.push_back(letterIndex(letter));
        rules.Button1Click();
    }

    // Takes 0 to 8; a 9 falls outside the range and throws. Letters stay switched off afterwards,
    // so later hits draw digits until the test changes the option.
    void startWithDigit(int digit)
    {
        host.letters = false;
        host.script.push_back(digit);
        rules.Button1Click();
    }

    // Types the letter on show `hits` times; each hit draws `next`.
    void hitLetters(int hits, char next)
    {
        // KeyChar is read again in each round because a hit replaces it. From target a, three hits
        // with next b type a, b, b and end with 3 points and B on show. This needs a running game
        // with a letter as target.
        for (int i = 0; i < hits; ++i) {
            host.script.push_back(letterIndex(next));
            rules.Button1KeyPress(rules.state().KeyChar);
        }
    }

    // The ticker must run exactly while a game does. Timer1Timer does not look at Stopped, so a
    // ticker left on would count TimeLeft below zero.
    bool tickerMatchesState() const { return host.ticker == !rules.state().Stopped; }
};

} // namespace

// No draw is lined up, so a target drawn during creation would throw out of Game's constructor.
// The caption stays the fake's own, as FormCreate does not write it.
TEST_CASE("creation empties texts and reseeds")
{
    Game g;
    CHECK(g.host.reseeds == 1);
    CHECK(g.host.target == std::string());
    CHECK(g.host.time == std::string());
    CHECK(g.host.points == std::string());
    CHECK(g.host.caption == std::string("Start"));
    CHECK(g.rules.state().Stopped);
    CHECK(!g.host.ticker);
    CHECK(g.host.tickerStarts == 0);
    CHECK(g.host.ranges.empty());
}

// The label shows the letter in upper case while KeyChar keeps the lower-case form that typed
// characters are compared with. The reseed count stays at 1, because only creation reseeds, not a
// start.
TEST_CASE("start shows fresh game")
{
    Game g;
    g.startWithLetter('k');

    const auto &s = g.rules.state();
    CHECK(!s.Stopped);
    CHECK(s.TimeLeft == 10);
    CHECK(s.Points == 0);
    CHECK(s.KeyChar == 'k');
    CHECK(g.host.target == std::string("K"));
    CHECK(g.host.time == std::string("10"));
    CHECK(g.host.points == std::string("0"));
    CHECK(g.host.caption == std::string("Stop"));
    CHECK(g.host.tickerStarts == 1);
    CHECK(g.tickerMatchesState());
    CHECK(g.host.focusRequests == 1);
    CHECK(g.host.reseeds == 1);
}

TEST_CASE("new target follows option")
{
    struct Case {
        const char *row;
        bool letters;
        int draw;
        int range;
        std::string shown;
        char keyChar;
        int keyDigit;
    };
    const Case cases[] = {
        {"first letter", true, 0, 26, std::string("A"), 'a', 0},
        {"Q", true, 16, 26, std::string("Q"), 'q', 0},
        {"last letter", true, 25, 26, std::string("Z"), 'z', 0},
        {"digit 0", false, 0, 9, std::string("0"), ' ', 0},
        {"digit 5", false, 5, 9, std::string("5"), ' ', 5},
        {"digit 8 is the highest", false, 8, 9, std::string("8"), ' ', 8},
    };
    for (const Case &c : cases) {
        INFO(c.row);
        const auto &[row, letters, draw, range, shown, keyChar, keyDigit] = c;

        Game g;
        // A digit target left over must not leak into a letter and the reverse.
        g.startWithDigit(7);
        g.host.letters = !letters;
        // 2 lies within both ranges. Rows that end on a letter first leave digit 2 behind, rows
        // that end on a digit first leave the letter c, and the last draw has to replace either.
        g.host.script.push_back(2);
        g.rules.NewKey();

        g.host.letters = letters;
        g.host.script.push_back(draw);
        // Forgets the two draws of the setup, so the check sees only the range of the draw under
        // test.
        g.host.ranges.clear();
        g.rules.NewKey();

        CHECK(g.host.ranges == std::vector<int>{range});
        CHECK(g.host.target == shown);
        CHECK(g.rules.state().KeyChar == keyChar);
        CHECK(g.rules.state().KeyDigit == keyDigit);
    }
}

TEST_CASE("ten ticks end the game")
{
    Game g;
    g.startWithLetter('a');
    g.hitLetters(3, 'b');

    // Nine ticks show 9 down to 1. B stays on show throughout, since a tick draws no target.
    for (int second = 1; second <= 9; ++second) {
        g.rules.Timer1Timer();
        CHECK(g.host.time == std::to_string(10 - second));
        CHECK(!g.rules.state().Stopped);
        CHECK(g.host.caption == std::string("Stop"));
        CHECK(g.host.target == std::string("B"));
        CHECK(g.tickerMatchesState());
    }

    // The tenth tick takes TimeLeft to 0, which is below 1, so stop() runs. The time text is
    // written after that and therefore still shows 0.
    g.rules.Timer1Timer();
    CHECK(g.rules.state().Stopped);
    CHECK(g.host.time == std::string("0"));
    CHECK(g.host.target == std::string());
    CHECK(g.host.caption == std::string("Start"));
    CHECK(g.host.points == std::string("3"));
    CHECK(g.tickerMatchesState());

    // The target of the ended game scores nothing any more.
    g.rules.Button1KeyPress('b');
    CHECK(g.rules.state().Points == 3);
}

TEST_CASE("stop keeps time and points")
{
    Game g;
    g.startWithLetter('a');
    g.hitLetters(2, 'c');
    g.rules.Timer1Timer();
    g.rules.Timer1Timer();
    g.rules.Timer1Timer();

    // On a running game the click takes the stop branch, which clears the target and resets the
    // caption only. The time stays at 10 - 3 = 7 and the score at 2, and the focus is not
    // requested a second time.
    g.rules.Button1Click();

    CHECK(g.rules.state().Stopped);
    CHECK(g.tickerMatchesState());
    CHECK(g.host.target == std::string());
    CHECK(g.host.caption == std::string("Start"));
    CHECK(g.host.time == std::string("7"));
    CHECK(g.host.points == std::string("2"));
    CHECK(g.host.focusRequests == 1);
}

TEST_CASE("menu starts and stops like button")
{
    Game g;
    g.host.script.push_back(letterIndex('m'));
    g.rules.StartMenuClick();
    CHECK(!g.rules.state().Stopped);
    CHECK(g.host.caption == std::string("Stop"));
    CHECK(g.host.target == std::string("M"));
    CHECK(g.host.focusRequests == 1);

    // Stopping needs no draw, and none is lined up: if this click started a game instead, it would
    // throw.
    g.rules.StartMenuClick();
    CHECK(g.rules.state().Stopped);
    CHECK(g.host.caption == std::string("Start"));
    CHECK(g.host.target == std::string());
    CHECK(g.tickerMatchesState());
}

TEST_CASE("restart resets game")
{
    Game g;
    g.startWithLetter('a');
    g.hitLetters(4, 'a');
    g.rules.Timer1Timer();
    g.rules.Button1Click();

    // The ended game leaves 4 points and 9 seconds behind, so a start that missed either reset
    // would be seen below.
    g.startWithLetter('x');

    CHECK(g.rules.state().TimeLeft == 10);
    CHECK(g.rules.state().Points == 0);
    CHECK(g.host.time == std::string("10"));
    CHECK(g.host.points == std::string("0"));
    CHECK(g.host.target == std::string("X"));
    CHECK(g.host.caption == std::string("Stop"));
    // Each start switches the ticker on anew, which starts a fresh second.
    CHECK(g.host.tickerStarts == 2);
    CHECK(g.tickerMatchesState());
    CHECK(g.host.focusRequests == 2);
}

TEST_CASE("no timer left leaves game stopped")
{
    Game g;
    g.startWithLetter('a');
    g.hitLetters(2, 'a');
    g.rules.Timer1Timer();
    g.rules.Button1Click();
    const int targetWrites = g.host.targetWrites;

    g.host.noTimerLeft = true;
    // This draw has to stay in the queue. The ticker is switched on before anything else in a
    // start, so the exception comes before NewKey runs; the size check at the end confirms it.
    g.host.script.push_back(0);
    CHECK_THROWS_AS(g.rules.Button1Click(), std::runtime_error);

    CHECK(g.rules.state().Stopped);
    // 9 and 2 are what the ended game left after one tick and two hits. A start that reset them
    // before the ticker was on would show 10 and 0.
    CHECK(g.rules.state().TimeLeft == 9);
    CHECK(g.rules.state().Points == 2);
    CHECK(g.host.targetWrites == targetWrites);
    CHECK(g.host.time == std::string("9"));
    CHECK(g.host.points == std::string("2"));
    CHECK(g.host.caption == std::string("Start"));
    CHECK(g.host.focusRequests == 1);
    CHECK(g.host.script.size() == std::size_t(1));
}

// The two 8-bit rows are Q and q with the top bit set, for instance 0x51 | 0x80 = 0xD1. A
// comparison on seven bits would score them, whereas the rules must count them as wrong
// characters.
TEST_CASE("character judgement")
{
    struct Case {
        const char *row;
        int pointsBefore;
        bool deduction;
        char typed;
        int pointsAfter;
        bool hit;
        char target;
    };
    // Q, and the first and the last letter, where case folding ends.
    const Case cases[] = {
        {"upper case hits", 0, true, 'Q', 1, true, 'q'},
        {"lower case hits", 2, true, 'q', 3, true, 'q'},
        {"hit without deduction", 0, false, 'q', 1, true, 'q'},
        {"wrong letter costs a point", 2, true, 'w', 1, false, 'q'},
        {"wrong upper case letter", 1, true, 'P', 0, false, 'q'},
        {"space bar is a wrong key", 1, true, ' ', 0, false, 'q'},
        {"digit character is a wrong key", 1, true, '1', 0, false, 'q'},
        {"8-bit character is not folded", 1, true, '\xD1', 0, false, 'q'},
        {"high-bit twin of q", 1, true, static_cast<char>('q' | 0x80), 0, false, 'q'},
        {"wrong key at 0 stays at 0", 0, true, 'w', 0, false, 'q'},
        {"wrong key free without deduction", 2, false, 'w', 2, false, 'q'},
        {"first letter, upper case", 1, true, 'A', 2, true, 'a'},
        {"first letter, lower case", 1, true, 'a', 2, true, 'a'},
        {"last letter, upper case", 1, true, 'Z', 2, true, 'z'},
        {"last letter, lower case", 1, true, 'z', 2, true, 'z'},
        {"character before A", 1, true, '@', 0, false, 'a'},
        {"character after Z", 1, true, '[', 0, false, 'z'},
    };
    for (const Case &c : cases) {
        INFO(c.row);
        const auto &[row, pointsBefore, deduction, typed, pointsAfter, hit, target] = c;
        // The next target always differs from the current one, so a hit can be told from a miss by
        // the label and KeyChar, not just by the score.
        const char next = target == 'm' ? 'n' : 'm';
        const std::string shown(1, char(target - 'a' + 'A')), nextShown(1, char(next - 'a' + 'A'));

        Game g;
        // Brings score and target into place together. For 2 points and target q the game starts
        // on b, then b and q are typed, each hit drawing q. With no points wanted, the target is
        // simply the first draw.
        g.startWithLetter(pointsBefore > 0 ? 'b' : target);
        g.hitLetters(pointsBefore, target);
        CHECK(g.host.target == shown);

        g.host.deduction = deduction;
        // Lined up for every row, though only a hit takes it; after a miss it stays in the queue.
        g.host.script.push_back(letterIndex(next));
        g.rules.Button1KeyPress(typed);

        CHECK(g.rules.state().Points == pointsAfter);
        CHECK(g.host.points == std::to_string(pointsAfter));
        CHECK(g.host.target == (hit ? nextShown : shown));
        CHECK(g.rules.state().KeyChar == (hit ? next : target));
        CHECK(!g.rules.state().Stopped);
    }
}

// FormKeyPress rewrites the score whether or not a game runs, so a key typed before the first game
// turns the empty label into 0. Nothing else may change.
TEST_CASE("typing while stopped only rewrites points")
{
    struct Case {
        const char *row;
        int hitsBeforeStop;
        char typed;
        std::string pointsShown;
    };
    const Case cases[] = {
        {"before the first game", -1, 'a', std::string("0")},
        {"the last target", 3, 'a', std::string("3")},
        {"a wrong key", 3, 'w', std::string("3")},
    };
    for (const Case &c : cases) {
        INFO(c.row);
        const auto &[row, hitsBeforeStop, typed, pointsShown] = c;

        Game g;
        // -1 stands for no game at all, which is not the same as 0, a game stopped without a hit.
        if (hitsBeforeStop >= 0) {
            g.startWithLetter('a');
            g.hitLetters(hitsBeforeStop, 'a');
            g.rules.Button1Click();
        }
        const std::string time = g.host.time;
        const int targetWrites = g.host.targetWrites;

        g.rules.FormKeyPress(typed);

        CHECK(g.host.points == pointsShown);
        CHECK(g.rules.state().Points == std::stoi(pointsShown));
        CHECK(g.host.time == time);
        CHECK(g.host.target == std::string());
        CHECK(g.host.targetWrites == targetWrites);
        CHECK(g.host.caption == std::string("Start"));
        CHECK(g.rules.state().Stopped);
        CHECK(!g.host.ticker);
    }
}

// NewKey draws without regard to the last target, so the same letter may follow itself and each
// hit still scores.
TEST_CASE("same target can come again")
{
    Game g;
    g.startWithLetter('q');
    g.hitLetters(2, 'q');

    CHECK(g.host.target == std::string("Q"));
    CHECK(g.host.points == std::string("2"));
    CHECK(g.rules.state().KeyChar == 'q');
}

TEST_CASE("held letter key is judged at every repeat")
{
    Game g;
    g.startWithLetter('a');
    g.hitLetters(2, 'q');
    g.host.script.push_back(letterIndex('w'));

    // The score stands at 2 with Q on show. The first q makes it 3 and draws W; each repeat is
    // then a wrong character and costs a point, until the score rests at 0.
    const std::vector<int> expected{3, 2, 1, 0, 0};
    for (int points : expected) {
        g.rules.Button1KeyDown(KeyQ, 0);
        g.rules.Button1KeyPress('q');
        CHECK(g.rules.state().Points == points);
    }
    CHECK(g.host.target == std::string("W"));
}

// Only the key code counts: modifiers neither help nor hinder a hit. The highest code gives 65535
// - 48 = 65487, which stays a large number because the subtraction is done in 32 bits, and so
// matches no digit.
TEST_CASE("key down judgement")
{
    struct Case {
        const char *row;
        int digit;
        int key;
        unsigned shift;
        bool hit;
    };
    const Case cases[] = {
        {"0 on the main row", 0, int(Key0), 0u, true},
        {"3 on the main row", 3, int(Key0 + 3), 0u, true},
        {"8 on the main row", 8, int(Key0 + 8), 0u, true},
        {"with Shift", 3, int(Key0 + 3), unsigned(ssShift), true},
        {"with Ctrl", 3, int(Key0 + 3), unsigned(ssCtrl), true},
        {"with Shift, Ctrl and Alt", 3, int(Key0 + 3), unsigned(ssShift | ssCtrl | ssAlt), true},
        {"keypad 3", 3, int(KeyNumpad0 + 3), 0u, false},
        {"keypad 0", 0, int(KeyNumpad0), 0u, false},
        {"neighbouring digit", 3, int(Key0 + 4), 0u, false},
        {"9 is never a target", 8, int(Key9), 0u, false},
        {"letter key", 1, int(KeyQ), 0u, false},
        {"space bar", 0, int(KeySpace), 0u, false},
        {"highest key code", 8, 0xFFFF, 0u, false},
    };
    for (const Case &c : cases) {
        INFO(c.row);
        const auto &[row, digit, key, shift, hit] = c;

        Game g;
        // One point first, so a wrong key could show a deduction.
        g.startWithDigit(6);
        g.host.script.push_back(digit);
        // Scores the 6 and draws the row's own digit as the target.
        g.rules.Button1KeyDown(Key0 + 6, 0);
        CHECK(g.rules.state().Points == 1);
        const int pointsWrites = g.host.pointsWrites;

        // 7 is not the digit of any row, so a hit always changes KeyDigit and the label visibly.
        // After a miss this draw stays unused.
        g.host.script.push_back(7);
        g.rules.FormKeyDown(static_cast<std::uint16_t>(key), shift);

        CHECK(g.rules.state().Points == (hit ? 2 : 1));
        CHECK(g.host.points == std::string(hit ? "2" : "1"));
        // A key that misses writes no text at all, because FormKeyDown returns before showPoints.
        // FormKeyPress, by contrast, writes the score on every call.
        CHECK(g.host.pointsWrites == pointsWrites + (hit ? 1 : 0));
        CHECK(g.rules.state().KeyDigit == (hit ? 7 : digit));
        CHECK(g.host.target == std::to_string(hit ? 7 : digit));
    }
}

TEST_CASE("key down ignored while letter or stopped")
{
    Game g;
    // A letter target leaves KeyDigit at 0; the 0 key must not score it.
    g.startWithLetter('q');
    g.rules.Button1KeyDown(Key0, 0);
    CHECK(g.rules.state().Points == 0);
    CHECK(g.host.target == std::string("Q"));

    // Ends the letter game first, since startWithDigit needs a stopped one.
    g.rules.Button1Click();
    g.startWithDigit(4);
    g.rules.Button1Click();
    const int pointsWrites = g.host.pointsWrites;
    // Stopping leaves the digit marker and the 4 in the state, so this key would still match. The
    // Stopped check alone keeps it from scoring.
    g.rules.Button1KeyDown(Key0 + 4, 0);
    CHECK(g.rules.state().Points == 0);
    CHECK(g.host.pointsWrites == pointsWrites);
    CHECK(g.host.target == std::string());
}

TEST_CASE("character of digit stroke stands aside")
{
    Game g;
    g.startWithDigit(3);
    g.host.deduction = true;

    // A whole stroke of the right digit key: key-down scores, and its
    // character must not take the point back.
    g.host.script.push_back(5);
    g.rules.Button1KeyDown(Key0 + 3, 0);
    g.rules.Button1KeyPress('3');
    CHECK(g.rules.state().Points == 1);
    CHECK(g.host.target == std::string("5"));

    // The space bar matches the digit marker, but is no hit.
    g.rules.Button1KeyDown(KeySpace, 0);
    g.rules.Button1KeyPress(' ');
    CHECK(g.rules.state().Points == 1);
    CHECK(g.host.target == std::string("5"));

    // A wrong character costs nothing while a digit is the target.
    g.rules.Button1KeyPress('x');
    // This character came without a key-down and with the scored mark already cleared, so it is
    // the digit marker in KeyChar that protects the point.
    CHECK(g.rules.state().Points == 1);
    CHECK(g.host.points == std::string("1"));
}

TEST_CASE("option change applies to next target")
{
    Game g;
    g.startWithLetter('f');
    const int targetWrites = g.host.targetWrites;

    // Ticks, wrong keys and key-downs after the change leave the target on
    // show as it is.
    g.host.letters = false;
    g.rules.Timer1Timer();
    // KeyChar is still f, so the key-down handler returns without comparing the digit, whatever
    // the option now says.
    g.rules.Button1KeyDown(Key0 + 2, 0);
    g.rules.Button1KeyPress('x');
    CHECK(g.host.targetWrites == targetWrites);
    CHECK(g.host.target == std::string("F"));
    CHECK(g.rules.state().KeyChar == 'f');
    CHECK(g.rules.state().Points == 0);

    g.host.script.push_back(2);
    g.rules.Button1KeyPress('F');
    // The option is read when the hit draws, so this is the first draw to use the digit range of
    // 9.
    CHECK(g.host.ranges.back() == 9);
    CHECK(g.host.target == std::string("2"));
    CHECK(g.rules.state().Points == 1);

    // Back to letters with the digit still on show: the digit key scores
    // and draws a letter, and its own character, which comes next, is not
    // judged against that letter, so it costs nothing.
    g.host.letters = true;
    g.host.deduction = true;
    g.host.script.push_back(letterIndex('h'));
    g.rules.Button1KeyDown(Key0 + 2, 0);
    CHECK(g.host.ranges.back() == 26);
    CHECK(g.host.target == std::string("H"));
    CHECK(g.rules.state().KeyChar == 'h');
    CHECK(g.rules.state().KeyDigit == 0);
    CHECK(g.rules.state().Points == 2);
    g.rules.Button1KeyPress('2');
    CHECK(g.rules.state().Points == 2);
    CHECK(g.host.points == std::string("2"));
    CHECK(g.host.target == std::string("H"));

    // Only that one character stands aside: the next stroke is judged.
    g.rules.Button1KeyDown(Key0 + 2, 0);
    // The 2 is now an ordinary wrong character against H and takes the score from 2 to 1.
    g.rules.Button1KeyPress('2');
    CHECK(g.rules.state().Points == 1);
    g.host.script.push_back(letterIndex('k'));
    // The virtual key codes of the letter keys equal the upper-case ASCII codes, so 'H' can serve
    // as one.
    g.rules.Button1KeyDown(std::uint16_t('H'), 0);
    g.rules.Button1KeyPress('h');
    CHECK(g.rules.state().Points == 2);
    CHECK(g.host.target == std::string("K"));
}

TEST_CASE("digit stroke without character leaves next judged")
{
    // Ctrl or Alt held: the digit key scores, but the stroke brings no
    // character to clear the mark it left. The next stroke's key-down must
    // clear it, or that stroke's character goes unjudged.
    Game g;
    g.startWithDigit(4);
    g.host.deduction = true;
    // Letters are chosen so that the digit hit draws a letter. With another digit as target no
    // character would be judged anyway, and a mark left standing would go unnoticed.
    g.host.letters = true;
    g.host.script.push_back(letterIndex('m'));
    g.rules.Button1KeyDown(Key0 + 4, ssCtrl);
    CHECK(g.rules.state().Points == 1);
    CHECK(g.host.target == std::string("M"));

    g.host.script.push_back(letterIndex('b'));
    g.rules.Button1KeyDown(std::uint16_t('M'), 0);
    g.rules.Button1KeyPress('m');
    CHECK(g.rules.state().Points == 2);
    CHECK(g.host.target == std::string("B"));

    // A wrong letter after such a stroke costs its point.
    Game w;
    w.startWithDigit(7);
    w.host.deduction = true;
    w.host.letters = true;
    w.host.script.push_back(letterIndex('q'));
    w.rules.Button1KeyDown(Key0 + 7, ssAlt);
    CHECK(w.rules.state().Points == 1);
    w.rules.Button1KeyDown(std::uint16_t('X'), 0);
    w.rules.Button1KeyPress('x');
    // The key-down of X cleared the mark, so x is judged against Q and takes the only point. Had
    // the mark survived, the score would still be 1.
    CHECK(w.rules.state().Points == 0);
    CHECK(w.host.points == std::string("0"));
}

