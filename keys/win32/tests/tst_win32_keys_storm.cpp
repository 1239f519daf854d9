/*
 * Runs the built program as a separate process and gives Storm a set of keyboard and message
 * actions to mix at random, along with a check of what both windows show. The check reads the
 * windows' texts from outside and returns a description of the first thing that does not fit, or
 * an empty string. After a storm without failure the program must still close normally with status
 * 0.
 */
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include "harness.h"
#include "storm.h"
#include "keys/layout/tastenlayout.h"

#include <regex>
#include <string>

using namespace wintest;
namespace layout = tippjagd::layout;

namespace {

// Test cases take no arguments, so main fills these two before doctest runs.
std::string programPath;
StormSettings settings;

// What both windows show, read until two readings agree, so that a tick
// between two reads does not mix two moments.
struct Shown {
    // Index 0 holds the window's caption; the controls follow in layout order, so control i is
    // found at i + 1.
    std::vector<std::string> main, board;
    bool operator==(const Shown &o) const { return main == o.main && board == o.board; }
};

Shown read(HWND form, HWND board)
{
    Shown s;
    s.main.push_back(windowText(form));
    for (const auto &c : layout::Controls)
        s.main.push_back(windowText(GetDlgItem(form, c.id)));
    s.board.push_back(windowText(board));
    for (const auto &c : layout::HighControls)
        s.board.push_back(windowText(GetDlgItem(board, c.id)));
    return s;
}

std::string check(HWND form, HWND board)
{
    Shown s = read(form, board);
    // At most five further readings are made. If no two in a row agree, the last one is judged as
    // it stands, so constant change cannot hold the check up for ever.
    for (int i = 0; i < 5; ++i) {
        const Shown again = read(form, board);
        if (again == s)
            break;
        s = again;
    }
    if (s.main[0] != "Fingerjagd")
        return "the caption reads '" + s.main[0] + "'";
    std::string button, target, time, points;
    for (std::size_t i = 0; i < std::size(layout::Controls); ++i) {
        const auto &c = layout::Controls[i];
        const std::string &text = s.main[i + 1];
        switch (c.id) {
        case layout::IdButton1: button = text; break;
        case layout::IdLabel1: target = text; break;
        case layout::IdLabel2: time = text; break;
        case layout::IdLabel3: points = text; break;
        // These four change during a game and are judged by pattern below; every other control
        // must keep its design text.
        default:
            if (text != c.text)
                return std::string(c.name) + " reads '" + text + "'";
        }
    }
    // Each pattern also takes an empty text. The time may be 10 but not 11 or 05, and the points
    // may be 0 or 10 but not 010.
    static const std::regex letterOrDigit("[A-Z0-9]?");
    static const std::regex secondsLeft("(|[0-9]|10)");
    static const std::regex count("(|0|[1-9][0-9]*)");
    if (button != "Start" && button != "Stop")
        return "the button reads '" + button + "'";
    if (!std::regex_match(target, letterOrDigit))
        return "the target reads '" + target + "'";
    if (!std::regex_match(time, secondsLeft))
        return "the time reads '" + time + "'";
    if (!std::regex_match(points, count))
        return "the points read '" + points + "'";
    // A running game shows a target and a stopped one shows none: "Stop" with an empty target
    // fails, and so does "Start" with a letter.
    if ((button == "Stop") != !target.empty())
        return "the button reads '" + button + "' with the target '" + target + "'";
    if (s.board[0] != "HighScore")
        return "the board's caption reads '" + s.board[0] + "'";
    for (std::size_t i = 0; i < std::size(layout::HighControls); ++i)
        if (s.board[i + 1] != layout::HighControls[i].text)
            return std::string("the board's ") + layout::HighControls[i].name + " reads '"
                   + s.board[i + 1] + "'";
    return {};
}

void taps(std::initializer_list<WORD> keys)
{
    for (WORD vk : keys)
        tap(vk);
}

} // namespace

TEST_CASE("tippjagd.exe lives through a storm of input that chooses no ending")
{
    REQUIRE_FALSE(programPath.empty());
    mouseTo(POINT{0, 0});
    StartedProgram program(programPath);
    HWND form = program.waitForWindow(L"TForm1", "Fingerjagd");
    REQUIRE(form);
    HWND board = program.window(L"THighForm");
    REQUIRE(board);
    REQUIRE(program.waitUntil([&] { return GetForegroundWindow() == form; }));

    Storm storm(program, form, settings);
    // The menus by keyboard. "Spiel" opens on its first item or on none,
    // so one Down at most never reaches "Beenden", its third; the other
    // menus hold no ending.
    storm.addAction("Spiel by keyboard: Starten or HighScore", [](std::mt19937 &random) {
        taps({VK_F10, VK_DOWN});
        if (random() % 2)
            tap(VK_DOWN);
        tap(VK_RETURN);
    });
    storm.addAction("Optionen by keyboard", [](std::mt19937 &random) {
        taps({VK_F10, VK_RIGHT, VK_DOWN});
        // The first Down opens the menu; none to three more move the choice on from there.
        for (unsigned i = random() % 4; i > 0; --i)
            tap(VK_DOWN);
        tap(VK_RETURN);
    });
    storm.addAction("Hilfe, Info by keyboard", [](std::mt19937 &) {
        taps({VK_F10, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN});
    });
    storm.addAction("HighScore chosen", [&](std::mt19937 &) {
        // A zero high word marks the command as coming from a menu.
        PostMessageW(form, WM_COMMAND, MAKEWPARAM(layout::IdHighScoreMenu, 0), 0);
    });
    storm.addAction("the board closed by its close box's command", [&](std::mt19937 &) {
        // The check goes on reading the board afterwards, so closing must leave the window and its
        // labels in existence.
        PostMessageW(board, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    storm.addAction("the board minimised or restored", [&](std::mt19937 &random) {
        PostMessageW(board, WM_SYSCOMMAND, random() % 2 ? SC_MINIMIZE : SC_RESTORE, 0);
    });
    storm.setCheck([&] { return check(form, board); });
    const std::string failure = storm.run("ctest -R tst_win32_keys_storm");
    // Reported after a good run as well, so that its seed is known too.
    MESSAGE("seed " << settings.seed << ": " << storm.stepsDone() << " steps");
    INFO(failure);
    CHECK(failure.empty());
    // CHECK lets the test case go on after a failure, so the return is what skips the closing
    // steps.
    if (!failure.empty())
        return;

    PostMessageW(form, WM_CLOSE, 0, 0);
    const std::optional<DWORD> status = program.waitForExit();
    REQUIRE(status.has_value());
    CHECK(*status == 0);
}

int main(int argc, char **argv)
{
    programPath = takeOption(argc, argv, "program");
    settings = StormSettings::from(argc, argv);
    return doctest::Context(argc, argv).run();
}
