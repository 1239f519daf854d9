/*
 * Plays the game through its real windows: strokes, clicks and posted commands go in, then texts,
 * focus, stacking order and rule state are compared with what is expected. Except for the test of
 * titles made from paths, the test cases build a Game, which shows the main window, waits for the
 * focus and feeds the rules a queue of draws, so that the targets are known. Strokes and posted
 * commands only queue messages, so the queue has to be pumped before their effect can be checked.
 * Doctest reruns a test case from its top for each subcase, so none inherits another's game.
 */
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>

#include "TastenForm.h"
#include "harness.h"
#include "platform/win32/application.h"
#include "platform/win32/menu.h"
#include "platform/win32/widetext.h"
#include "platform/win32/ticker.h"
#include "keys/layout/tastenlayout.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

using namespace wintest;
namespace layout = tippjagd::layout;

namespace {

// Draws what the test queues, then 0.
class QueuedRandom : public platform::RandomSource {
public:
    void reseed() override {}
    // The remainder keeps a queued number inside the range asked for: 16 stays 16 while n is
    // larger, and would become 6 for n = 10. n must not be 0.
    int draw(int n) override
    {
        // An empty queue is no error: the first target of the range comes up, "A" for letters, and
        // several tests below rely on that without queueing anything.
        if (draws.empty())
            return 0;
        const int r = draws.front() % n;
        draws.pop_front();
        return r;
    }
    // Taken from the front, one for each draw. Tests assign the whole queue before they start a
    // game, which also drops what an earlier game left over.
    std::deque<int> draws;
};

// Passes the running test program's own path through the function under test, so the expected
// title holds whatever the test binary is called.
std::string programTitle()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return platform::win32::Application::programTitle(path);
}

// Records the menus that the system's menu loop opens (WM_INITMENU goes to
// the window that owns the menu), and ends a loop still open after a few
// seconds, so that a test fails instead of waiting for ever.
class MenuWatch {
public:
    struct Opened {
        HWND owner;
        HMENU menu;
    };

    MenuWatch()
    {
        // Set before the hook and the timer exist, because both callbacks are static and find
        // their object only through this pointer.
        current = this;
        // Limited to this thread, which is why no module handle is needed. This kind of hook sees
        // a sent message before the window procedure does.
        m_hook = SetWindowsHookExW(WH_CALLWNDPROC, &MenuWatch::hook, nullptr, GetCurrentThreadId());
        // Without a window the system ignores the 0 and returns an id of its own, which KillTimer
        // needs later. A menu's modal loop dispatches timer messages too, so the guard runs even
        // while that loop holds the thread.
        m_timer = SetTimer(nullptr, 0, 5000, &MenuWatch::guard);
    }
    // The callbacks are switched off before the pointer they read is cleared.
    ~MenuWatch()
    {
        KillTimer(nullptr, m_timer);
        UnhookWindowsHookEx(m_hook);
        current = nullptr;
    }
    // A copy would kill the same timer and remove the same hook a second time.
    MenuWatch(const MenuWatch &) = delete;
    MenuWatch &operator=(const MenuWatch &) = delete;

    std::vector<Opened> opened;
    bool endedByForce = false;

private:
    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto *sent = reinterpret_cast<const CWPSTRUCT *>(lParam);
        // lParam describes a message only when the code is HC_ACTION. For WM_INITMENU the
        // receiving window is the menu's owner and wParam is the menu's handle.
        if (code == HC_ACTION && current && sent->message == WM_INITMENU)
            current->opened.push_back({sent->hwnd, HMENU(sent->wParam)});
        // Passed on in each case, since the hook only listens and other hooks may be waiting
        // behind it.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static void CALLBACK guard(HWND, UINT, UINT_PTR, DWORD)
    {
        // GetGUIThreadInfo fails unless cbSize is filled in first.
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        if (current && GetGUIThreadInfo(GetCurrentThreadId(), &info)
            && (info.flags & GUI_INMENUMODE)) {
            // Noted before the loop is ended, so that the test can tell a forced end from one by
            // Escape. The timer repeats, so a menu opened after the first five seconds is caught
            // by a later call.
            current->endedByForce = true;
            EndMenu();
        }
    }

    // One pointer for the whole program, so only one watch may exist at a time; a second would
    // take over the records of the first.
    static inline MenuWatch *current = nullptr;
    HHOOK m_hook;
    UINT_PTR m_timer;
};

// Takes screen coordinates and sends real mouse input, so the point must not be covered by another
// window. Both button events are queued before anything is pumped; a scroll bar's or menu's own
// loop then finds the release waiting.
void clickAt(platform::win32::Application &app, POINT screen)
{
    mouseTo(screen);
    mouseButton(MOUSEEVENTF_LEFTDOWN);
    mouseButton(MOUSEEVENTF_LEFTUP);
    settle(app);
}

// One running program for one test: the application, the main form and the queue of draws. The
// constructor returns only when the start button holds the focus, so a test can type straight
// away.
struct Game {
    Game()
    {
        // With the pointer in the corner of the screen, no menu item or button of the centred
        // window lies under it during the keyboard tests.
        mouseTo(POINT{0, 0});
        app.showMainForm();
        REQUIRE(pumpUntil(app, [this] { return GetFocus() == control("Button1"); }));
        // The window's X focus, and with it the X server's view of the
        // keyboard, may still be on its way: in before a key is held.
        settleDisplay(app);
    }

    HWND control(const char *name) const { return form.control(name); }
    std::string text(const char *name) const { return windowText(control(name)); }
    HWND board() { return form.highForm().handle(); }
    // The tick belongs to the popup that holds the item, not to the menu bar, so that popup is
    // looked up by the item's id first.
    bool ticked(int id) const
    {
        return platform::win32::isTicked(form.menuItemHolder(UINT(id)), UINT(id));
    }
    // A menu choice as the system posts it.
    void choose(int id)
    {
        // A zero high word and a zero lParam mark the command as coming from a menu, not from a
        // control.
        PostMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        // The board may have come up.
        settleDisplay(app);
    }
    void key(WORD vk)
    {
        tap(vk);
        settle(app);
    }
    // The three strokes are queued before the first is handled. The key state follows the messages
    // as they are taken out, so the tapped key is still translated with Shift down.
    void withShift(WORD vk)
    {
        keyDown(VK_SHIFT);
        tap(vk);
        keyUp(VK_SHIFT);
        settle(app);
    }
    // Read from the rules, not from the label, so that tests can check the score and its display
    // against each other.
    int points() const { return form.rules().state().Points; }

    // The order matters: the form is built from the application and the random source, so it comes
    // last and is destroyed first.
    platform::win32::Application app;
    QueuedRandom random;
    TForm1 form{app, &random};
};

} // namespace

TEST_CASE("the main window at 96 dpi: places, texts, fonts, ids and the title")
{
    Game g;
    HWND form = g.form.handle();
    CHECK(windowText(form) == "Fingerjagd");
    CHECK(clientSize(form).cx == 280);
    CHECK(clientSize(form).cy == 50);
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    // The window has a border of fixed size and neither a minimise nor a maximise box, while the
    // system menu, checked next, stays.
    CHECK((style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0);
    CHECK((style & WS_SYSMENU) != 0);
    RECT outer;
    GetWindowRect(form, &outer);
    // One pixel of tolerance, because halving an odd sum in integers drops half a pixel on either
    // side of the comparison.
    CHECK(std::abs((outer.left + outer.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1);
    CHECK(std::abs((outer.top + outer.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1);

    // The task-bar button's title comes from the program file, not from
    // the caption.
    CHECK(windowText(g.app.handle()) == programTitle());
    // Owned by the application's window, the form has no task-bar button of its own; the button
    // shows the owner's title.
    CHECK(GetWindow(form, GW_OWNER) == g.app.handle());

    for (const auto &c : layout::Controls) {
        CAPTURE(c.name);
        HWND w = g.control(c.name);
        // A name missing from the form ends the test here, before a null handle reaches the calls
        // below.
        REQUIRE(w);
        const RECT r = rectInParent(w);
        CHECK(r.left == c.left);
        CHECK(r.top == c.top);
        CHECK(GetDlgCtrlID(w) == c.id);
        const LOGFONTW f = fontOf(w);
        CHECK(std::wstring(f.lfFaceName) == L"MS Sans Serif");
        // A negative height measures the characters themselves, without the leading above them; a
        // positive one would mean the whole cell.
        CHECK(f.lfHeight == -11);
        // Only the button's size is compared with the table, as the labels take theirs from text
        // and font.
        if (c.kind == layout::Kind::Button) {
            CHECK(r.right - r.left == c.width);
            CHECK(r.bottom - r.top == c.height);
        }
    }
    // The headings keep their texts; the values are emptied at creation and
    // keep one line's height.
    CHECK(g.text("Label4") == "Taste:");
    CHECK(g.text("Label5") == "Zeit");
    CHECK(g.text("Label6") == "Punkte:");
    // An empty text could collapse a label to no height, so the heights are compared with Label4,
    // which has a text in the same font.
    for (const char *value : {"Label1", "Label2", "Label3"}) {
        CAPTURE(value);
        CHECK(g.text(value).empty());
        CHECK(rectInParent(g.control(value)).bottom - rectInParent(g.control(value)).top
              == rectInParent(g.control("Label4")).bottom - rectInParent(g.control("Label4")).top);
    }
    CHECK(g.text("Button1") == "Start");
    CHECK(GetFocus() == g.control("Button1"));
    CHECK_FALSE(IsWindowVisible(g.board()));
}

// Measures Label3 empty, with "0" and with "12345": the left edge has to stay put while the right
// edge moves out.
TEST_CASE("labels size themselves to their text with the left edge fixed")
{
    Game g;
    HWND points = g.control("Label3");
    const RECT before = rectInParent(points);
    g.key(VK_RETURN);
    const RECT started = rectInParent(points);
    CHECK(g.text("Label3") == "0");
    CHECK(started.left == before.left);
    // Stops the game again, so that no stroke or tick writes to the points while the label is
    // measured.
    g.key(VK_RETURN);
    // SetWindowTextW goes around the form and only empties the text; the sizing under test is that
    // of setText in the next line.
    SetWindowTextW(points, L"");
    g.form.setText(points, "12345");
    CHECK(rectInParent(points).left == before.left);
    CHECK(rectInParent(points).right - rectInParent(points).left
          > started.right - started.left);
}

TEST_CASE("the menu bar: items, ids, radio pair and ticks")
{
    Game g;
    HMENU bar = GetMenu(g.form.handle());
    REQUIRE(bar);
    REQUIRE(GetMenuItemCount(bar) == 3);
    // The position m walks the real bar and the layout table side by side, so an item out of order
    // shows up as a wrong caption or id.
    for (std::size_t m = 0; m < std::size(layout::MainMenu); ++m) {
        const auto &menu = layout::MainMenu[m];
        CAPTURE(menu.caption);
        wchar_t caption[64] = {};
        // By position, not by id: the entries of the bar open popups and have no command id to
        // look them up by.
        GetMenuStringW(bar, UINT(m), caption, 64, MF_BYPOSITION);
        CHECK(platform::win32::narrow(caption) == menu.caption);
        HMENU popup = GetSubMenu(bar, int(m));
        REQUIRE(GetMenuItemCount(popup) == int(menu.count));
        for (std::size_t i = 0; i < menu.count; ++i) {
            const auto &item = menu.items[i];
            CAPTURE(item.name);
            CHECK(GetMenuItemID(popup, int(i)) == UINT(item.id));
            GetMenuStringW(popup, UINT(i), caption, 64, MF_BYPOSITION);
            CHECK(platform::win32::narrow(caption) == item.caption);
            MENUITEMINFOW info = {};
            info.cbSize = sizeof info;
            // Only the fields named in the mask are filled in, here fType, which carries the radio
            // mark's shape.
            info.fMask = MIIM_FTYPE;
            GetMenuItemInfoW(popup, UINT(i), TRUE, &info);
            CHECK(((info.fType & MFT_RADIOCHECK) != 0) == item.radio);
        }
    }
    // The options at the start: letters as targets, and points taken off for wrong keys. The digit
    // tests therefore have to choose the digits first.
    CHECK_FALSE(g.ticked(layout::IdZahlMenu));
    CHECK(g.ticked(layout::IdCharsMenu));
    CHECK(g.ticked(layout::IdPunktMinusMenu));

    SUBCASE("exactly one of the radio pair, whatever is chosen")
    {
        struct Step {
            int choice;
            bool zahl, chars;
        };
        // Choosing the same item twice in a row tells a radio pair from a toggle, which would lose
        // its tick the second time. The last step shows that the way back from letters to digits
        // works as well.
        const Step steps[] = {
            {layout::IdZahlMenu, true, false},
            {layout::IdZahlMenu, true, false},
            {layout::IdCharsMenu, false, true},
            {layout::IdCharsMenu, false, true},
            {layout::IdZahlMenu, true, false},
        };
        for (const Step &step : steps) {
            g.choose(step.choice);
            CHECK(g.ticked(layout::IdZahlMenu) == step.zahl);
            CHECK(g.ticked(layout::IdCharsMenu) == step.chars);
            // The deduction option sits outside the pair, so no choice in the pair may touch it.
            CHECK(g.ticked(layout::IdPunktMinusMenu));
        }
    }

    SUBCASE("Punkte abziehen flips on every choice; Info does nothing")
    {
        // Two choices in a row lead from ticked to unticked and back, while the letters stay
        // chosen.
        g.choose(layout::IdPunktMinusMenu);
        CHECK_FALSE(g.ticked(layout::IdPunktMinusMenu));
        CHECK(g.ticked(layout::IdCharsMenu));
        g.choose(layout::IdPunktMinusMenu);
        CHECK(g.ticked(layout::IdPunktMinusMenu));
        g.choose(layout::IdInfoMenu);
        CHECK(g.ticked(layout::IdPunktMinusMenu));
        CHECK(g.ticked(layout::IdCharsMenu));
        CHECK(g.text("Button1") == "Start");
        CHECK_FALSE(IsWindowVisible(g.board()));
    }

    SUBCASE("chosen by keyboard through the system's menu loop")
    {
        // Alt opens the bar, Right goes to "Optionen", Down opens it on
        // "Ziffern", Enter chooses.
        for (WORD vk : {WORD(VK_MENU), WORD(VK_RIGHT), WORD(VK_DOWN), WORD(VK_RETURN)})
            tap(vk);
        // The four strokes run through the system's menu loop, which posts the command only when
        // it ends, so the tick is waited for.
        CHECK(pumpUntil(g.app, [&] { return g.ticked(layout::IdZahlMenu); }));
        CHECK_FALSE(g.ticked(layout::IdCharsMenu));
    }
}

TEST_CASE("keys: what the dialog manager takes, and what reaches the rules")
{
    Game g;
    HWND button = g.control("Button1");

    // While a game runs, the focus has to stay on the button and the points text has to stay as it
    // was after the start.
    SUBCASE("Tab, Shift+Tab and the arrows change nothing")
    {
        g.key(VK_RETURN);
        const std::string points = g.text("Label3");
        for (WORD vk : {WORD(VK_TAB), WORD(VK_LEFT), WORD(VK_RIGHT), WORD(VK_UP), WORD(VK_DOWN)}) {
            CAPTURE(vk);
            g.key(vk);
            CHECK(GetFocus() == button);
        }
        g.withShift(VK_TAB);
        CHECK(GetFocus() == button);
        CHECK(g.text("Label3") == points);
        CHECK(g.points() == 0);
    }

    // The first Enter writes the starting time of 10 and 0 points. The second stops the ticker and
    // empties the target but leaves the time standing.
    SUBCASE("Enter starts and stops at once, and is judged as nothing")
    {
        g.key(VK_RETURN);
        CHECK(g.text("Button1") == "Stop");
        CHECK(g.text("Label2") == "10");
        CHECK(g.text("Label3") == "0");
        CHECK(g.form.timer().enabled());
        g.key(VK_RETURN);
        CHECK(g.text("Button1") == "Start");
        CHECK_FALSE(g.form.timer().enabled());
        CHECK(g.text("Label1").empty());
        CHECK(g.text("Label2") == "10");
    }

    // Each case is played from the same position, 2 points with "C" as target, so the outcome
    // tells what became of the stroke: 2 and "Start" for a click, 1 for a wrong character, 2 and
    // "Stop" for a stroke without a character.
    SUBCASE("Enter clicks only alone; with Shift, Ctrl or Alt it is judged and the game goes on")
    {
        struct Case {
            const char *what;
            std::vector<WORD> held;
            const char *caption;
            int points;
        };
        const Case cases[] = {
            {"alone: the click, judged as nothing", {}, "Start", 2},
            {"Shift: a carriage return, a wrong character", {VK_SHIFT}, "Stop", 1},
            {"Ctrl: a line feed, a wrong character", {VK_CONTROL}, "Stop", 1},
            {"Alt: going down only, no character", {VK_MENU}, "Stop", 2},
            {"Shift again: the Alt before left no menu open", {VK_SHIFT}, "Stop", 1},
        };
        for (const Case &c : cases) {
            INFO(std::string(c.what));
            // The cases with a modifier leave their game running. It is stopped first, so that the
            // next Enter is a start.
            if (g.text("Button1") == "Stop")
                g.key(VK_RETURN);
            REQUIRE(g.text("Button1") == "Start");
            // The start draws 0 for "A", the hit on A brings "B", the hit on B brings "C". The 3
            // stays queued for a hit on C.
            g.random.draws = {0, 1, 2, 3};
            g.key(VK_RETURN);
            g.key('A');
            g.key('B');
            REQUIRE(g.points() == 2);
            REQUIRE(g.text("Label1") == "C");

            chord(c.held, VK_RETURN);
            settle(g.app);
            CHECK(g.text("Button1") == std::string(c.caption));
            // The ticker has to agree with the caption: running under "Stop", at rest under
            // "Start".
            CHECK(g.form.timer().enabled() == (std::string(c.caption) == "Stop"));
            CHECK(g.points() == c.points);
            CHECK(g.text("Label3") == std::to_string(c.points));
            // A stop clears the target, while a wrong character leaves the same target to be hit.
            CHECK(g.text("Label1") == (std::string(c.caption) == "Stop" ? "C" : ""));
            CHECK(GetFocus() == button);
        }
        // The game that went on still takes its target.
        g.key('C');
        // The last case cost a point and left 1, so the hit on C makes it 2 again.
        CHECK(g.points() == 2);
    }

    // A button reacts to Space only on the release, so the two halves of the stroke are sent and
    // checked apart.
    SUBCASE("Space is judged going down and clicks on its release")
    {
        keyDown(VK_SPACE);
        settle(g.app);
        // Judged while no game runs: the points text is rewritten.
        CHECK(g.text("Label3") == "0");
        CHECK(g.text("Button1") == "Start");
        keyUp(VK_SPACE);
        settle(g.app);
        CHECK(g.text("Button1") == "Stop");

        // During a game it is a wrong key first, then the stop.
        g.key('A'); // the target is "A"
        REQUIRE(g.points() == 1);
        keyDown(VK_SPACE);
        settle(g.app);
        // The point won by A is gone as soon as Space goes down, while the caption still says
        // "Stop"; the click comes only with the release.
        CHECK(g.points() == 0);
        CHECK(g.text("Button1") == "Stop");
        keyUp(VK_SPACE);
        settle(g.app);
        CHECK(g.text("Button1") == "Start");
    }

    SUBCASE("Escape is a wrong key like any other")
    {
        // One draw for the start and one for the hit on A, so "A" is the target both times.
        g.random.draws = {0, 0};
        g.key(VK_RETURN);
        g.key('A');
        REQUIRE(g.points() == 1);
        g.key(VK_ESCAPE);
        CHECK(g.points() == 0);
        CHECK(g.text("Button1") == "Stop");
    }
}

TEST_CASE("letters: hits by character, with or without Shift, wrong keys cost a point")
{
    Game g;
    // 16 is Q, 3 is D and 25 is never reached. Q comes twice, so the second hit, with Shift, meets
    // the same letter as the first and the next target is D.
    g.random.draws = {16, 16, 3, 25};
    g.key(VK_RETURN);
    REQUIRE(g.text("Label1") == "Q");
    g.key('Q');
    CHECK(g.points() == 1);
    CHECK(g.text("Label1") == "Q");
    g.withShift('Q');
    CHECK(g.points() == 2);
    CHECK(g.text("Label1") == "D");
    // A wrong key takes 2 points down to 1. After the option is switched off in the middle of the
    // game, the same key leaves the 1 alone.
    g.key('X');
    CHECK(g.points() == 1);
    CHECK(g.text("Label3") == "1");
    g.choose(layout::IdPunktMinusMenu);
    g.key('X');
    CHECK(g.points() == 1);
}

TEST_CASE("a character beyond Latin-1 is one wrong key, an emoji's surrogate pair too")
{
    // What one stroke sends: the UTF-16 units of its character, each as a
    // WM_CHAR posted to the focus (as TranslateMessage posts them for a
    // layout's key), or each as a VK_PACKET key (as the touch keyboard and
    // the emoji panel type through SendInput).
    const auto posted = [](HWND focus, const std::wstring &units) {
        // A character beyond the Basic Multilingual Plane arrives as two messages, the high
        // surrogate first, in the order of the string.
        for (wchar_t unit : units)
            PostMessageW(focus, WM_CHAR, WPARAM(unit), 1);
    };
    const auto typedAsPackets = [](HWND, const std::wstring &units) {
        for (wchar_t unit : units)
            for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
                // The virtual key stays 0 and the UTF-16 unit travels in wScan, as
                // KEYEVENTF_UNICODE requires. Each unit is pressed and released before the next.
                INPUT input = {};
                input.type = INPUT_KEYBOARD;
                input.ki.wScan = WORD(unit);
                input.ki.dwFlags = KEYEVENTF_UNICODE | up;
                SendInput(1, &input, sizeof input);
            }
    };
    struct Case {
        const char *what;
        std::wstring units;
    };
    const Case cases[] = {
        {"an emoji, outside the Basic Multilingual Plane", L"\U0001F600"},
        {"a musical symbol, outside it too", L"\U0001D11E"},
        {"the euro sign, inside it but not Latin-1", L"\u20AC"},
        {"a Latin-1 letter that is no target", L"\u00E4"},
    };
    // The plus sign turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the list needs a single one.
    for (const auto &[how, send] : {std::pair{"posted as WM_CHAR", +posted},
                                    std::pair{"typed as VK_PACKET", +typedAsPackets}}) {
        for (const Case &c : cases) {
            const std::string what = std::string(how) + ": " + c.what;
            INFO(what);
            // A new window for each character, so a half pair left behind in one case cannot reach
            // the next.
            Game g;
            // The start and five hits take six of these zeros, so the target is "A" from beginning
            // to end.
            g.random.draws = {0, 0, 0, 0, 0, 0, 0};
            g.key(VK_RETURN);
            for (int i = 0; i < 4; ++i)
                g.key('A');
            REQUIRE(g.points() == 4);
            REQUIRE(g.text("Label1") == "A");

            send(GetFocus(), c.units);
            settle(g.app);
            // From 4 points to 3: one deduction for the whole character. Judging both surrogates
            // would leave 2.
            CHECK(g.points() == 3);
            CHECK(g.text("Label3") == "3");
            CHECK(g.text("Label1") == "A");
            CHECK(g.text("Button1") == "Stop");
            // Nothing of the stroke is left to spoil the next one.
            g.key('A');
            // A high surrogate still waiting for its partner could swallow or spoil this A; the
            // hit has to count and bring the 3 back to 4.
            CHECK(g.points() == 4);
        }
    }
}

// Distinguishes key code from character: the keypad's 4 types a "4" but has a code of its own, and
// Shift+4 has the code of 4 whatever character the layout gives it.
TEST_CASE("digits: main-row keys score by their key code, keypad keys never")
{
    Game g;
    g.choose(layout::IdZahlMenu);
    // The targets are 4, 4 and then 7. The repeated 4 lets the plain and the shifted stroke hit
    // the same digit one after the other.
    g.random.draws = {4, 4, 7, 7};
    g.key(VK_RETURN);
    REQUIRE(g.text("Label1") == "4");
    // The keypad's 4, with Num Lock on so that it types a digit.
    if (!(GetKeyState(VK_NUMLOCK) & 1))
        g.key(VK_NUMLOCK);
    g.key(VK_NUMPAD4);
    // The target was 4 and the keypad typed one, yet nothing is scored.
    CHECK(g.points() == 0);
    g.key('4');
    CHECK(g.points() == 1);
    CHECK(g.text("Label1") == "4");
    // The main row's 4 with Shift still counts as a hit and brings up the 7.
    g.withShift('4');
    CHECK(g.points() == 2);
    CHECK(g.text("Label1") == "7");
    g.key(VK_NUMPAD7);
    // Points are still being taken off for wrong keys here, so the unchanged 2 shows that a keypad
    // key costs nothing either.
    CHECK(g.points() == 2);
    CHECK(g.text("Label3") == "2");
}

TEST_CASE("the score board: shown from the menu, above the main window, hidden on close")
{
    Game g;
    HWND board = g.board();
    HWND form = g.form.handle();
    g.choose(layout::IdHighScoreMenu);
    // Being shown and being active are separate steps, and the checks below need the board to be
    // the active window.
    REQUIRE(pumpUntil(g.app, [&] { return GetActiveWindow() == board; }));

    RECT r;
    GetWindowRect(board, &r);
    CHECK(r.right - r.left == 373);
    CHECK(r.bottom - r.top == 214);
    CHECK(std::abs((r.left + r.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1);
    CHECK(std::abs((r.top + r.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1);
    // The board belongs to the application's window, not to the main form, so the system does not
    // keep it above the form by itself.
    CHECK(GetWindow(board, GW_OWNER) == g.app.handle());
    const LONG style = GetWindowLongW(board, GWL_STYLE);
    CHECK((style & WS_THICKFRAME) != 0);
    CHECK((style & WS_MINIMIZEBOX) != 0);
    CHECK((style & WS_MAXIMIZEBOX) != 0);
    CHECK(windowText(board) == "HighScore");
    for (const auto &c : layout::HighControls) {
        CAPTURE(c.name);
        HWND w = g.form.highForm().control(c.name);
        CHECK(windowText(w) == c.text);
        CHECK(rectInParent(w).left == c.left);
        CHECK(rectInParent(w).top == c.top);
        // A control whose table entry names a font face of its own uses the larger size; the
        // others have the common one.
        CHECK(fontOf(w).lfHeight == (c.font.face ? -19 : -11));
    }
    CHECK(isAbove(board, form));
    // The topmost style is what holds the board above the form while the program is active; a
    // later subcase checks that it goes when another program takes over.
    CHECK((GetWindowLongW(board, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);

    SUBCASE("above the main window also while that is active and a game runs")
    {
        // The board is visible but no longer active, so Enter reaches the start button and not the
        // board.
        SetActiveWindow(form);
        settle(g.app);
        g.key(VK_RETURN);
        CHECK(g.text("Button1") == "Stop");
        CHECK(isAbove(board, form));
    }

    SUBCASE("keys typed on the board reach no rule, and the board keeps the focus")
    {
        // The start and the hit on A each draw 0: "A" is again the target, with 1 point. A stroke
        // leaking through from the board would show, as a hit makes 2, a wrong key 0, and a plain
        // Enter stops the game.
        g.random.draws = {0, 0};
        SetActiveWindow(form);
        g.key(VK_RETURN);
        g.key('A');
        REQUIRE(g.points() == 1);
        g.choose(layout::IdHighScoreMenu);
        // Checked before any stroke: with the form active, the strokes would go into the running
        // game.
        REQUIRE(GetActiveWindow() == board);
        struct Stroke {
            const char *what;
            std::vector<WORD> held;
            WORD vk;
        };
        const Stroke strokes[] = {
            {"the target", {}, 'A'},
            {"a wrong letter", {}, 'X'},
            {"a digit", {}, '0'},
            {"Enter", {}, VK_RETURN},
            {"Shift+Enter", {VK_SHIFT}, VK_RETURN},
            {"Ctrl+Enter", {VK_CONTROL}, VK_RETURN},
            {"Space", {}, VK_SPACE},
            {"Escape", {}, VK_ESCAPE},
            {"Tab", {}, VK_TAB},
            {"Shift+Tab", {VK_SHIFT}, VK_TAB},
            {"Left", {}, VK_LEFT},
            {"Right", {}, VK_RIGHT},
            {"Up", {}, VK_UP},
            {"Down", {}, VK_DOWN},
            {"Alt with a letter", {VK_MENU}, 'X'},
            {"Alt with the first letter of a menu", {VK_MENU}, 'S'},
        };
        for (const Stroke &s : strokes) {
            INFO(std::string(s.what));
            chord(s.held, s.vk);
            settle(g.app);
            CHECK(g.points() == 1);
            CHECK(g.text("Label3") == "1");
            CHECK(g.text("Label1") == "A");
            CHECK(g.text("Button1") == "Stop");
            CHECK(IsWindowVisible(board));
            CHECK(GetActiveWindow() == board);
            // A stroke must not move the focus either, as a Tab into a child control would.
            CHECK(GetFocus() == board);
        }
    }

    SUBCASE("the board holds the focus itself whenever it is active")
    {
        HWND panel = g.form.highForm().control("Panel1");
        CHECK(GetFocus() == board);
        // A click on a child is one way for it to gain the focus; the board has to keep it.
        clickAt(g.app, centreOf(panel));
        CHECK(GetFocus() == board);

        SetActiveWindow(form);
        settle(g.app);
        REQUIRE(GetFocus() == g.control("Button1"));
        g.choose(layout::IdHighScoreMenu);
        CHECK(GetActiveWindow() == board);
        CHECK(GetFocus() == board);

        {
            // The other program's window lives until the end of this block, so the steps after it
            // run without a rival for the foreground.
            OtherProgram other;
            REQUIRE(pumpUntil(g.app, [&] { return GetForegroundWindow() == other.window(); }));
            // GetFocus answers for the calling thread only and gives null while another program
            // holds the keyboard.
            CHECK(GetFocus() == nullptr);
            SetForegroundWindow(board);
            CHECK(pumpUntil(g.app, [&] { return GetActiveWindow() == board; }));
            CHECK(GetFocus() == board);
        }

        SendMessageW(board, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        settle(g.app);
        REQUIRE(IsIconic(board));
        SendMessageW(board, WM_SYSCOMMAND, SC_RESTORE, 0);
        CHECK(pumpUntil(g.app, [&] { return GetActiveWindow() == board; }));
        CHECK(GetFocus() == board);
        // After a restore the focus has to return to the board itself, and not to the panel as its
        // child.
        CHECK(GetFocus() != panel);
    }

    SUBCASE("Alt alone and F10 open the main window's menu bar, Alt+Space the board's own menu")
    {
        struct Opener {
            const char *what;
            std::vector<WORD> held;
            WORD vk;
            HWND owner;
            HMENU menu;
        };
        // Each opener is listed with the window whose menu should open. FALSE asks for the board's
        // present system menu; TRUE would reset it.
        const Opener openers[] = {
            {"Alt alone", {}, VK_MENU, form, GetMenu(form)},
            {"F10", {}, VK_F10, form, GetMenu(form)},
            {"Alt+Space", {VK_MENU}, VK_SPACE, board, GetSystemMenu(board, FALSE)},
        };
        for (const Opener &o : openers) {
            INFO(std::string(o.what));
            // A new watch for each opener, so its list starts empty and the five seconds start
            // again.
            MenuWatch watch;
            chord(o.held, o.vk);
            // Out of the menu again: the first Escape closes what dropped
            // down, the second leaves the bar.
            tap(VK_ESCAPE);
            tap(VK_ESCAPE);
            settle(g.app);
            // Exactly one menu loop; a second entry would mean that one of the Escapes or the Alt
            // release opened another.
            REQUIRE(watch.opened.size() == 1);
            CHECK(watch.opened[0].owner == o.owner);
            // Wine hands its menu loop a bar holding the system menu as its
            // one popup.
            const HMENU opened = watch.opened[0].menu;
            CHECK((opened == o.menu || GetSubMenu(opened, 0) == o.menu));
            CHECK_FALSE(watch.endedByForce);
            CHECK(IsWindowVisible(board));
            CHECK(GetActiveWindow() == board);
            CHECK(GetFocus() == board);
            CHECK(g.text("Button1") == "Start");
            // Even without a game, a judged stroke writes the points text, as Space does in an
            // earlier test. The empty label shows that none of these strokes was judged.
            CHECK(g.text("Label3").empty());
        }
    }

    SUBCASE("closing hides it, gives the activation back, and it returns where it was")
    {
        // A place and size unlike the defaults, so that a board newly centred or reset on its
        // return would be noticed.
        SetWindowPos(board, nullptr, 40, 30, 300, 180, SWP_NOZORDER);
        settle(g.app);
        // Posted like a click on the close box, so that it is handled from the message loop.
        PostMessageW(board, WM_SYSCOMMAND, SC_CLOSE, 0);
        CHECK(pumpUntil(g.app, [&] { return !IsWindowVisible(board); }));
        CHECK(pumpUntil(g.app, [&] { return GetActiveWindow() == form; }));
        CHECK(GetFocus() == g.control("Button1"));
        g.choose(layout::IdHighScoreMenu);
        GetWindowRect(board, &r);
        CHECK(r.left == 40);
        CHECK(r.top == 30);
        CHECK(r.right - r.left == 300);
        CHECK(r.bottom - r.top == 180);
        CHECK(windowText(g.form.highForm().control("Label1")) == "1. ");
    }

    SUBCASE("Alt alone or F10 on the board, then Starten: the game starts in the main window")
    {
        // The second round finds the board active again, because the loop ends by calling it up;
        // each opener therefore starts from the same state.
        for (WORD opener : {WORD(VK_MENU), WORD(VK_F10)}) {
            CAPTURE(opener);
            for (WORD vk : {opener, WORD(VK_DOWN), WORD(VK_RETURN)})
                tap(vk);
            // The opener enters the bar, Down drops its first menu and Enter takes the first item,
            // which starts the game.
            CHECK(pumpUntil(g.app, [&] { return g.text("Button1") == "Stop"; }));
            CHECK(pumpUntil(g.app, [&] { return GetActiveWindow() == form; }));
            CHECK(GetFocus() == g.control("Button1"));
            CHECK(IsWindowVisible(board));
            CHECK(isAbove(board, form));
            // The next stroke is judged at once.
            g.key('A');
            // No draws are queued, so the target is "A" and the stroke scores. The start resets
            // the points, which makes it 1 in the second round too.
            CHECK(g.text("Label3") == "1");
            g.key(VK_RETURN);
            REQUIRE(g.text("Button1") == "Start");
            g.choose(layout::IdHighScoreMenu);
            REQUIRE(GetActiveWindow() == board);
        }
    }

    SUBCASE("closed while another program's window lies between it and the main window")
    {
        struct Way {
            const char *what;
            void (*close)(HWND board);
        };
        // Both ways end in the same close command, one through the keyboard and one through the
        // queue, and are held to the same result.
        const Way ways[] = {
            {"Alt+F4", [](HWND) { chord({VK_MENU}, VK_F4); }},
            {"its system menu's close command",
             [](HWND b) { PostMessageW(b, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        };
        // Reset first, as it outlives a single test; it must still be false after each close,
        // because closing the board may not end the program.
        quitSeen = false;
        for (const Way &way : ways) {
            INFO(std::string(way.what));
            g.choose(layout::IdHighScoreMenu);
            REQUIRE(pumpUntil(g.app, [&] { return GetActiveWindow() == board; }));
            OtherProgram other;
            REQUIRE(pumpUntil(g.app, [&] { return GetForegroundWindow() == other.window(); }));
            SetForegroundWindow(board);
            // The topmost style comes back with the activation, and the stacking order checked
            // below depends on it.
            REQUIRE(pumpUntil(g.app, [&] {
                return GetForegroundWindow() == board
                       && (GetWindowLongW(board, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            }));
            REQUIRE(GetFocus() == board);
            REQUIRE(isAbove(board, other.window()));
            // The order is now board, other program, form. The window next below the closing board
            // is a foreign one, and yet the form has to come to the front.
            REQUIRE(isAbove(other.window(), form));
            settleDisplay(g.app); // Alt is held for Alt+F4

            way.close(board);
            CHECK(pumpUntil(g.app, [&] { return !IsWindowVisible(board); }));
            CHECK(pumpUntil(g.app, [&] { return GetForegroundWindow() == form; }));
            CHECK(GetActiveWindow() == form);
            CHECK(GetFocus() == g.control("Button1"));
            CHECK(IsWindowVisible(form));
            CHECK_FALSE(quitSeen);
            // The keys are the game's again.
            g.key(VK_RETURN);
            CHECK(g.text("Button1") == "Stop");
            // Stops the game, so that the second way starts from an idle one.
            g.key(VK_RETURN);
        }
    }

    SUBCASE("another program active: an ordinary window right above the main one")
    {
        {
            OtherProgram other;
            // The style changes in answer to the switch between programs, so it is waited for
            // rather than read at once.
            CHECK(pumpUntil(g.app, [&] {
                return (GetWindowLongW(board, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0;
            }));
            // GW_HWNDNEXT is the window directly below, so nothing may lie between the board and
            // the form, and both end up under the other program.
            CHECK(GetWindow(board, GW_HWNDNEXT) == form);
            CHECK(isAbove(other.window(), board));
            SetForegroundWindow(form);
            CHECK(pumpUntil(g.app, [&] {
                // Activating the main form is enough to give the board its topmost style back; the
                // board need not be active itself.
                return (GetWindowLongW(board, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            }));
        }
        CHECK(isAbove(board, form));
    }

    SUBCASE("minimised with the application, and back with it")
    {
        // Minimising the application hides both of its windows, in contrast to minimising the
        // board alone, which leaves the form visible.
        g.app.minimize();
        settle(g.app);
        CHECK_FALSE(IsWindowVisible(board));
        CHECK_FALSE(IsWindowVisible(form));
        SendMessageW(g.app.handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        settle(g.app);
        CHECK(IsWindowVisible(board));
        CHECK(IsWindowVisible(form));
    }

    SUBCASE("minimised alone, it stays minimised when asked for again")
    {
        SendMessageW(board, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        settle(g.app);
        CHECK(IsIconic(board));
        CHECK(IsWindowVisible(form));
        // Asking for the board again does not restore it: the menu choice leaves the minimised
        // window as it is.
        g.choose(layout::IdHighScoreMenu);
        CHECK(IsIconic(board));
    }
}

namespace {

struct Bars {
    bool horizontal, vertical;
};

// The system sets these two style bits while a standard scroll bar is shown and clears them when
// it is hidden, so they tell the current state.
Bars barsOf(HWND window)
{
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    return {(style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0};
}

SCROLLINFO scrollInfo(HWND window, int bar)
{
    // The size and the mask have to be filled in before the call; SIF_ALL asks for range, page and
    // position together.
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    return info;
}

// The bar's rectangle comes back in screen coordinates, but the thumb's edges are counted from the
// start of the bar. Code that clicks on the thumb or the trough has to add the two.
SCROLLBARINFO scrollBar(HWND window, LONG which)
{
    SCROLLBARINFO info = {};
    info.cbSize = sizeof info;
    GetScrollBarInfo(window, which, &info);
    return info;
}

// Resizes the board as its border does, to a client area of the given size
// before any scroll bar takes its share.
void setClientSize(platform::win32::Application &app, HWND window, SIZE client)
{
    RECT r = {0, 0, client.cx, client.cy};
    // The bars' style bits are taken out, so the outer size depends only on border and caption and
    // not on the bars shown from the step before.
    const LONG style = GetWindowLongW(window, GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL);
    AdjustWindowRectEx(&r, DWORD(style), FALSE, DWORD(GetWindowLongW(window, GWL_EXSTYLE)));
    // Only the size changes; position, stacking order and activation are left alone.
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    settle(app);
}

} // namespace

TEST_CASE("the score board: scroll bars when smaller than what it holds")
{
    Game g;
    HWND board = g.board();
    THighForm &high = g.form.highForm();
    g.choose(layout::IdHighScoreMenu);
    REQUIRE(pumpUntil(g.app, [&] { return GetActiveWindow() == board; }));

    // At its own size everything fits.
    CHECK_FALSE(barsOf(board).horizontal);
    CHECK_FALSE(barsOf(board).vertical);
    // Measured from the real controls, since the labels' sizes depend on the font: the largest
    // right and bottom edge, counted from the client area's origin.
    SIZE content = {0, 0};
    for (const auto &c : layout::HighControls) {
        const RECT r = rectInParent(high.control(c.name));
        content.cx = std::max(content.cx, r.right);
        content.cy = std::max(content.cy, r.bottom);
    }
    // The width comes from the panel, 32 from the left and 105 wide; the height comes from the
    // last label.
    REQUIRE(content.cx == 32 + 105);
    REQUIRE(content.cy == rectInParent(high.control("Label5")).bottom);

    SUBCASE("each bar where its direction lacks room, the one bringing the other")
    {
        const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
        const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
        struct Case {
            const char *what;
            SIZE client;
            Bars bars;
        };
        // A bar takes room from the other direction. One column short with barHeight rows to
        // spare, the horizontal bar leaves exactly content.cy rows and no second bar is needed;
        // with one row less, the vertical bar has to appear as well.
        const Case cases[] = {
            {"exactly the content", content, {false, false}},
            {"one column short", {content.cx - 1, content.cy + barHeight}, {true, false}},
            {"one column short, the bar taking the last rows",
             {content.cx - 1, content.cy + barHeight - 1}, {true, true}},
            {"one row short", {content.cx + barWidth, content.cy - 1}, {false, true}},
            {"one row short, the bar taking the last columns",
             {content.cx + barWidth - 1, content.cy - 1}, {true, true}},
            {"short both ways", {content.cx - 30, content.cy - 30}, {true, true}},
            {"larger again", {content.cx + 50, content.cy + 50}, {false, false}},
        };
        // The sizes are applied to the same board one after another, so bars have to disappear
        // again as well as appear.
        for (const Case &c : cases) {
            INFO(std::string(c.what));
            setClientSize(g.app, board, c.client);
            const Bars bars = barsOf(board);
            CHECK(bars.horizontal == c.bars.horizontal);
            CHECK(bars.vertical == c.bars.vertical);
            const SIZE client = clientSize(board);
            // A vertical bar narrows the client area and a horizontal one lowers it, hence the
            // crossed conditions.
            CHECK(client.cx == c.client.cx - (c.bars.vertical ? barWidth : 0));
            CHECK(client.cy == c.client.cy - (c.bars.horizontal ? barHeight : 0));
            if (bars.horizontal) {
                const SCROLLINFO h = scrollInfo(board, SB_HORZ);
                CHECK(h.nMin == 0);
                // The range includes both ends, so content.cx columns run from 0 to content.cx -
                // 1. With the page set to the visible width, the last position is content.cx -
                // client.cx.
                CHECK(h.nMax == content.cx - 1);
                CHECK(int(h.nPage) == client.cx);
            }
            if (bars.vertical) {
                const SCROLLINFO v = scrollInfo(board, SB_VERT);
                CHECK(v.nMin == 0);
                CHECK(v.nMax == content.cy - 1);
                CHECK(int(v.nPage) == client.cy);
            }
            // Nothing has moved while nothing was scrolled.
            CHECK(rectInParent(high.control("Label1")).top == 8);
            CHECK(rectInParent(high.control("Panel1")).left == 32);
        }
    }

    SUBCASE("the bars scroll the controls, by arrow, page and thumb")
    {
        // 120 columns are fewer than the 137 needed, and 90 rows end above the last label at 136,
        // so both bars appear.
        setClientSize(g.app, board, {120, 90});
        REQUIRE(barsOf(board).horizontal);
        REQUIRE(barsOf(board).vertical);
        const SIZE client = clientSize(board);
        HWND label1 = high.control("Label1");
        HWND label5 = high.control("Label5");
        HWND panel = high.control("Panel1");

        // The down arrow: one line of 8 pixels.
        SCROLLBARINFO v = scrollBar(board, OBJID_VSCROLL);
        // The middle of the lower arrow: half a button's length up from the bar's end, centred
        // across its width.
        clickAt(g.app, {(v.rcScrollBar.left + v.rcScrollBar.right) / 2,
                        v.rcScrollBar.bottom - v.dxyLineButton / 2});
        CHECK(scrollInfo(board, SB_VERT).nPos == 8);
        CHECK(rectInParent(label1).top == 0);
        CHECK(rectInParent(panel).top == 0);
        // Controls move against the scroll position: at position 8, what stood at 136 stands at
        // 128.
        CHECK(rectInParent(label5).top == 136 - 8);
        // A vertical scroll leaves the horizontal places alone.
        CHECK(rectInParent(label1).left == 8);

        // Below the thumb a page at a time, the arrow where no trough is
        // left below the thumb, as far as the end.
        const int lastRow = int(content.cy - client.cy);
        int expected = 8;
        bool paged = false;
        // The loop works out each expected position itself and then compares it, so it ends even
        // if the board scrolls wrongly; the REQUIRE stops the test at the first difference.
        while (expected < lastRow) {
            v = scrollBar(board, OBJID_VSCROLL);
            const int x = (v.rcScrollBar.left + v.rcScrollBar.right) / 2;
            // Measured from the top of the bar, as the thumb's edge is, so that the two can be
            // subtracted.
            const int troughEnd = v.rcScrollBar.bottom - v.rcScrollBar.top - v.dxyLineButton;
            // A gap under 4 pixels is too narrow to hit reliably, so the arrow takes over for the
            // rest.
            if (troughEnd - v.xyThumbBottom >= 4) {
                // A page is the visible height, and the last one is cut short at the end of the
                // range.
                expected = std::min(expected + int(client.cy), lastRow);
                paged = true;
                clickAt(g.app, {x, v.rcScrollBar.top + (v.xyThumbBottom + troughEnd) / 2});
            } else {
                expected = std::min(expected + 8, lastRow);
                clickAt(g.app, {x, v.rcScrollBar.bottom - v.dxyLineButton / 2});
            }
            REQUIRE(scrollInfo(board, SB_VERT).nPos == expected);
        }
        // Makes sure that at least one step went through the trough; arrows alone would reach the
        // end without testing a page.
        CHECK(paged);
        // The last rank in full view at the bottom.
        CHECK(rectInParent(label5).bottom == client.cy);
        CHECK(rectInParent(label1).top == 8 - lastRow);

        // The horizontal thumb dragged to the right end of its bar (the
        // system lets a thumb dragged far off the bar snap back).
        const SCROLLBARINFO h = scrollBar(board, OBJID_HSCROLL);
        const int thumbY = (h.rcScrollBar.top + h.rcScrollBar.bottom) / 2;
        mouseTo(POINT{h.rcScrollBar.left + (h.xyThumbTop + h.xyThumbBottom) / 2, thumbY});
        mouseButton(MOUSEEVENTF_LEFTDOWN);
        // The pointer stays on the bar's middle line and inside its last pixel, so the drag counts
        // to its end.
        mouseTo(POINT{h.rcScrollBar.right - 1, thumbY});
        mouseButton(MOUSEEVENTF_LEFTUP);
        const int lastColumn = int(content.cx - client.cx);
        CHECK(pumpUntil(g.app, [&] { return scrollInfo(board, SB_HORZ).nPos == lastColumn; }));
        // At the right end the panel, the widest reach of the content, closes flush with the
        // client area.
        CHECK(rectInParent(panel).right == client.cx);
        CHECK(rectInParent(label1).left == 8 - lastColumn);
        CHECK(rectInParent(label1).top == 8 - lastRow);

        // Kept for comparison after the nested subcases. Each of them takes its own run through
        // the scrolling above and then through the checks below.
        const RECT label1Scrolled = rectInParent(label1);
        RECT outer;
        GetWindowRect(board, &outer);

        SUBCASE("size and scroll position stay while it is hidden")
        {
            PostMessageW(board, WM_SYSCOMMAND, SC_CLOSE, 0);
            REQUIRE(pumpUntil(g.app, [&] { return !IsWindowVisible(board); }));
            g.choose(layout::IdHighScoreMenu);
            REQUIRE(IsWindowVisible(board));
        }
        SUBCASE("and while it is minimised")
        {
            SendMessageW(board, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            settle(g.app);
            REQUIRE(IsIconic(board));
            SendMessageW(board, WM_SYSCOMMAND, SC_RESTORE, 0);
            settle(g.app);
            REQUIRE_FALSE(IsIconic(board));
        }
        RECT back;
        GetWindowRect(board, &back);
        // The outer rectangle covers place and size at once; the bars, both positions and a
        // control's place are compared after it.
        CHECK(EqualRect(&back, &outer));
        CHECK(barsOf(board).horizontal);
        CHECK(barsOf(board).vertical);
        CHECK(scrollInfo(board, SB_HORZ).nPos == lastColumn);
        CHECK(scrollInfo(board, SB_VERT).nPos == lastRow);
        const RECT label1Back = rectInParent(label1);
        CHECK(EqualRect(&label1Back, &label1Scrolled));

        // Large enough again: no bars, everything at its place.
        SetWindowPos(board, nullptr, 0, 0, 373, 214, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        settle(g.app);
        CHECK_FALSE(barsOf(board).horizontal);
        CHECK_FALSE(barsOf(board).vertical);
        // Back at the table's places, so the scroll offset must have returned to 0 in both
        // directions and not only the bars have gone.
        for (const auto &c : layout::HighControls) {
            CAPTURE(c.name);
            CHECK(rectInParent(high.control(c.name)).left == c.left);
            CHECK(rectInParent(high.control(c.name)).top == c.top);
        }
    }

    SUBCASE("a scrolled board made larger scrolls back as far as the room allows")
    {
        // The 50 spare columns leave room for the vertical bar, so no horizontal bar takes rows
        // away and the numbers below hold exactly.
        setClientSize(g.app, board, {content.cx + 50, content.cy - 40});
        REQUIRE(barsOf(board).vertical);
        PostMessageW(board, WM_VSCROLL, SB_BOTTOM, 0);
        settle(g.app);
        REQUIRE(scrollInfo(board, SB_VERT).nPos == 40);
        setClientSize(g.app, board, {content.cx + 50, content.cy - 10});
        CHECK(barsOf(board).vertical);
        // With 40 rows hidden the bottom was at position 40. Now only 10 are hidden, so the
        // position has to drop to 10 or empty space would show below the last label.
        CHECK(scrollInfo(board, SB_VERT).nPos == 10);
        CHECK(rectInParent(high.control("Label5")).bottom == content.cy - 10);
        CHECK(rectInParent(high.control("Label1")).top == 8 - 10);
    }
}

TEST_CASE("no timer left: the error box titled with the program's title")
{
    Game g;
    // In place before the stroke, because a message box runs its own loop and holds up the call
    // that opened it.
    BoxWatcher boxes;
    platform::win32::Ticker::setTimerFunction(noTimerLeft);
    g.key(VK_RETURN);
    // Put back before the first REQUIRE: the function is shared by all tickers, and a test ending
    // early would leave it to the next ones.
    platform::win32::Ticker::setTimerFunction(nullptr);
    REQUIRE(boxes.boxes().size() == 1);
    CHECK(boxes.boxes()[0].caption == programTitle());
    CHECK(boxes.boxes()[0].text == "Nicht genügend Timer verfügbar.");
    CHECK(boxes.boxes()[0].errorIcon);
    // A start without a timer is taken back as a whole: the caption is "Start", no time is shown
    // and the rules count as stopped.
    CHECK(g.text("Button1") == "Start");
    CHECK(g.text("Label2").empty());
    CHECK(g.form.rules().state().Stopped);
    g.key(VK_RETURN);
    CHECK(g.text("Button1") == "Stop");
    // With a working timer the next start succeeds, and the count stays at the one box from
    // before.
    CHECK(boxes.boxes().size() == 1);
}

TEST_CASE("the title from the program file's name")
{
    struct Case {
        const wchar_t *path;
        const char *title;
    };
    // Folders go, with either kind of slash and even with a dot in their name, and the rest is cut
    // at its first dot: "Tipp.Jagd.exe" gives "Tipp". A name all in capitals keeps only the first,
    // also beyond ASCII, while one in small letters stays as it is.
    for (const Case &c : {Case{L"C:\\Spiele\\tippjagd.exe", "tippjagd"},
                          Case{L"C:\\Spiele\\TIPPJAGD.EXE", "Tippjagd"},
                          Case{L"D:/x.y/Tipp.Jagd.exe", "Tipp"},
                          Case{L"\\\\server\\share\\\u00dcBUNG.exe", "\u00dcbung"}}) {
        CAPTURE(c.title);
        CHECK(platform::win32::Application::programTitle(c.path) == c.title);
    }
}

TEST_CASE("a whole game on the system's timer: ten ticks a second apart")
{
    Game g;
    // 1 is B, and the hit on it draws 2. That target is never hit, so the score stays 1 to the
    // end.
    g.random.draws = {1, 2};
    const DWORD start = GetTickCount();
    g.key(VK_RETURN);
    REQUIRE(g.text("Label1") == "B");
    g.key('B');
    CHECK(g.text("Label3") == "1");
    CHECK(pumpUntil(g.app, [&] { return g.text("Label2") == "9"; }, 3000));
    // Unsigned subtraction gives the right span even if the tick count wraps round in between.
    const DWORD first = GetTickCount() - start;
    // A tenth of a second of slack, since GetTickCount moves in coarse steps and a tick may seem
    // to come a little early.
    CHECK(first >= 900);
    REQUIRE(pumpUntil(g.app, [&] { return g.text("Button1") == "Start"; }, 15000));
    const DWORD whole = GetTickCount() - start;
    // Ten ticks take the time from 10 to 0, so the whole game lasts about ten seconds; the same
    // slack applies to the sum.
    CHECK(whole >= 9900);
    CHECK(g.text("Label2") == "0");
    CHECK(g.text("Label1").empty());
    CHECK(g.text("Label3") == "1");
    // The end by time has to switch the ticker off just as a stop by hand does, and it leaves the
    // final points on show.
    CHECK_FALSE(g.form.timer().enabled());
}
