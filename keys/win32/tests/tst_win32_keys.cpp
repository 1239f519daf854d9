#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>

#include "TastenForm.h"
#include "harness.h"
#include "platform-win32/application.h"
#include "platform-win32/menu.h"
#include "platform-win32/widetext.h"
#include "platform-win32/ticker.h"
#include "tastenlayout.h"

#include <deque>
#include <string>

using namespace wintest;
namespace layout = tippjagd::layout;

namespace {

// Draws what the test queues, then 0.
class QueuedRandom : public platform::RandomSource {
public:
    void reseed() override {}
    int draw(int n) override
    {
        if (draws.empty())
            return 0;
        const int r = draws.front() % n;
        draws.pop_front();
        return r;
    }
    std::deque<int> draws;
};

std::string programTitle()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return platform::win32::Application::programTitle(path);
}

struct Game {
    Game()
    {
        mouseTo(POINT{0, 0});
        app.showMainForm();
        REQUIRE(pumpUntil(app, [this] { return GetFocus() == control("Button1"); }));
        settle(app);
    }

    HWND control(const char *name) const { return form.control(name); }
    std::string text(const char *name) const { return windowText(control(name)); }
    HWND board() { return form.highForm().handle(); }
    bool ticked(int id) const
    {
        return platform::win32::isTicked(form.menuItemHolder(UINT(id)), UINT(id));
    }
    // A menu choice as the system posts it.
    void choose(int id)
    {
        PostMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        settle(app);
    }
    void key(WORD vk)
    {
        tap(vk);
        settle(app);
    }
    void withShift(WORD vk)
    {
        keyDown(VK_SHIFT);
        tap(vk);
        keyUp(VK_SHIFT);
        settle(app);
    }
    int points() const { return form.rules().state().Points; }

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
    CHECK((style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0);
    CHECK((style & WS_SYSMENU) != 0);
    RECT outer;
    GetWindowRect(form, &outer);
    CHECK(std::abs((outer.left + outer.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1);
    CHECK(std::abs((outer.top + outer.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1);

    // The task-bar button's title comes from the program file, not from
    // the caption.
    CHECK(windowText(g.app.handle()) == programTitle());
    CHECK(GetWindow(form, GW_OWNER) == g.app.handle());

    for (const auto &c : layout::Controls) {
        CAPTURE(c.name);
        HWND w = g.control(c.name);
        REQUIRE(w);
        const RECT r = rectInParent(w);
        CHECK(r.left == c.left);
        CHECK(r.top == c.top);
        CHECK(GetDlgCtrlID(w) == c.id);
        const LOGFONTW f = fontOf(w);
        CHECK(std::wstring(f.lfFaceName) == L"MS Sans Serif");
        CHECK(f.lfHeight == -11);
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

TEST_CASE("labels size themselves to their text with the left edge fixed")
{
    Game g;
    HWND points = g.control("Label3");
    const RECT before = rectInParent(points);
    g.key(VK_RETURN);
    const RECT started = rectInParent(points);
    CHECK(g.text("Label3") == "0");
    CHECK(started.left == before.left);
    g.key(VK_RETURN);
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
    for (std::size_t m = 0; m < std::size(layout::MainMenu); ++m) {
        const auto &menu = layout::MainMenu[m];
        CAPTURE(menu.caption);
        wchar_t caption[64] = {};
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
            info.fMask = MIIM_FTYPE;
            GetMenuItemInfoW(popup, UINT(i), TRUE, &info);
            CHECK(((info.fType & MFT_RADIOCHECK) != 0) == item.radio);
        }
    }
    CHECK_FALSE(g.ticked(layout::IdZahlMenu));
    CHECK(g.ticked(layout::IdCharsMenu));
    CHECK(g.ticked(layout::IdPunktMinusMenu));

    SUBCASE("exactly one of the radio pair, whatever is chosen")
    {
        struct Step {
            int choice;
            bool zahl, chars;
        };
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
            CHECK(g.ticked(layout::IdPunktMinusMenu));
        }
    }

    SUBCASE("Punkte abziehen flips on every choice; Info does nothing")
    {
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
        CHECK(pumpUntil(g.app, [&] { return g.ticked(layout::IdZahlMenu); }));
        CHECK_FALSE(g.ticked(layout::IdCharsMenu));
    }
}

TEST_CASE("keys: what the dialog manager takes, and what reaches the rules")
{
    Game g;
    HWND button = g.control("Button1");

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
        CHECK(g.points() == 0);
        CHECK(g.text("Button1") == "Stop");
        keyUp(VK_SPACE);
        settle(g.app);
        CHECK(g.text("Button1") == "Start");
    }

    SUBCASE("Escape is a wrong key like any other")
    {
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
    g.random.draws = {16, 16, 3, 25};
    g.key(VK_RETURN);
    REQUIRE(g.text("Label1") == "Q");
    g.key('Q');
    CHECK(g.points() == 1);
    CHECK(g.text("Label1") == "Q");
    g.withShift('Q');
    CHECK(g.points() == 2);
    CHECK(g.text("Label1") == "D");
    g.key('X');
    CHECK(g.points() == 1);
    CHECK(g.text("Label3") == "1");
    g.choose(layout::IdPunktMinusMenu);
    g.key('X');
    CHECK(g.points() == 1);
}

TEST_CASE("digits: main-row keys score by their key code, keypad keys never")
{
    Game g;
    g.choose(layout::IdZahlMenu);
    g.random.draws = {4, 4, 7, 7};
    g.key(VK_RETURN);
    REQUIRE(g.text("Label1") == "4");
    // The keypad's 4, with Num Lock on so that it types a digit.
    if (!(GetKeyState(VK_NUMLOCK) & 1))
        g.key(VK_NUMLOCK);
    g.key(VK_NUMPAD4);
    CHECK(g.points() == 0);
    g.key('4');
    CHECK(g.points() == 1);
    CHECK(g.text("Label1") == "4");
    g.withShift('4');
    CHECK(g.points() == 2);
    CHECK(g.text("Label1") == "7");
    g.key(VK_NUMPAD7);
    CHECK(g.points() == 2);
    CHECK(g.text("Label3") == "2");
}

TEST_CASE("the score board: shown from the menu, above the main window, hidden on close")
{
    Game g;
    HWND board = g.board();
    HWND form = g.form.handle();
    g.choose(layout::IdHighScoreMenu);
    REQUIRE(pumpUntil(g.app, [&] { return GetActiveWindow() == board; }));

    RECT r;
    GetWindowRect(board, &r);
    CHECK(r.right - r.left == 373);
    CHECK(r.bottom - r.top == 214);
    CHECK(std::abs((r.left + r.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1);
    CHECK(std::abs((r.top + r.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1);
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
        CHECK(fontOf(w).lfHeight == (c.font.face ? -19 : -11));
    }
    CHECK(isAbove(board, form));
    CHECK((GetWindowLongW(board, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);

    SUBCASE("above the main window also while that is active and a game runs")
    {
        SetActiveWindow(form);
        settle(g.app);
        g.key(VK_RETURN);
        CHECK(g.text("Button1") == "Stop");
        CHECK(isAbove(board, form));
    }

    SUBCASE("keys typed on the board reach no rule")
    {
        g.random.draws = {0, 0};
        SetActiveWindow(form);
        g.key(VK_RETURN);
        g.choose(layout::IdHighScoreMenu);
        REQUIRE(GetActiveWindow() == board);
        g.key('A');
        g.key('X');
        CHECK(g.text("Label3") == "0");
        CHECK(g.points() == 0);
    }

    SUBCASE("closing hides it, gives the activation back, and it returns where it was")
    {
        SetWindowPos(board, nullptr, 40, 30, 300, 180, SWP_NOZORDER);
        settle(g.app);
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

    SUBCASE("Alt alone on the board opens the main window's menu: Starten starts there")
    {
        for (WORD vk : {WORD(VK_MENU), WORD(VK_DOWN), WORD(VK_RETURN)})
            tap(vk);
        CHECK(pumpUntil(g.app, [&] { return g.text("Button1") == "Stop"; }));
        CHECK(pumpUntil(g.app, [&] { return GetActiveWindow() == form; }));
        CHECK(GetFocus() == g.control("Button1"));
        CHECK(IsWindowVisible(board));
        CHECK(isAbove(board, form));
    }

    SUBCASE("another program active: an ordinary window right above the main one")
    {
        {
            OtherProgram other;
            CHECK(pumpUntil(g.app, [&] {
                return (GetWindowLongW(board, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0;
            }));
            CHECK(GetWindow(board, GW_HWNDNEXT) == form);
            CHECK(isAbove(other.window(), board));
            SetForegroundWindow(form);
            CHECK(pumpUntil(g.app, [&] {
                return (GetWindowLongW(board, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            }));
        }
        CHECK(isAbove(board, form));
    }

    SUBCASE("minimised with the application, and back with it")
    {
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
        g.choose(layout::IdHighScoreMenu);
        CHECK(IsIconic(board));
    }
}

TEST_CASE("no timer left: the error box titled with the program's title")
{
    Game g;
    BoxWatcher boxes;
    platform::win32::Ticker::setTimerFunction(
        [](HWND, UINT_PTR, UINT, TIMERPROC) -> UINT_PTR { return 0; });
    g.key(VK_RETURN);
    platform::win32::Ticker::setTimerFunction(nullptr);
    REQUIRE(boxes.boxes().size() == 1);
    CHECK(boxes.boxes()[0].caption == programTitle());
    CHECK(boxes.boxes()[0].text == "Nicht genügend Timer verfügbar.");
    CHECK(boxes.boxes()[0].errorIcon);
    CHECK(g.text("Button1") == "Start");
    CHECK(g.text("Label2").empty());
    CHECK(g.form.rules().state().Stopped);
    g.key(VK_RETURN);
    CHECK(g.text("Button1") == "Stop");
    CHECK(boxes.boxes().size() == 1);
}

TEST_CASE("the title from the program file's name")
{
    struct Case {
        const wchar_t *path;
        const char *title;
    };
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
    g.random.draws = {1, 2};
    const DWORD start = GetTickCount();
    g.key(VK_RETURN);
    REQUIRE(g.text("Label1") == "B");
    g.key('B');
    CHECK(g.text("Label3") == "1");
    CHECK(pumpUntil(g.app, [&] { return g.text("Label2") == "9"; }, 3000));
    const DWORD first = GetTickCount() - start;
    CHECK(first >= 900);
    REQUIRE(pumpUntil(g.app, [&] { return g.text("Button1") == "Start"; }, 15000));
    const DWORD whole = GetTickCount() - start;
    CHECK(whole >= 9900);
    CHECK(g.text("Label2") == "0");
    CHECK(g.text("Label1").empty());
    CHECK(g.text("Label3") == "1");
    CHECK_FALSE(g.form.timer().enabled());
}
