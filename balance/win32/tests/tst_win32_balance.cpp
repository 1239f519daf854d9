/*
 * Runs the real form inside a real Application, feeds it mouse and keyboard input, and reads the
 * outcome back from the controls, the focus, the capture and the rules. Each test builds a Game,
 * whose constructor waits until the window is ready for input. Its input helpers let the messages
 * settle before they return, so a check can follow directly. Only the tick counter is replaced;
 * the ticker is a real timer, and whatever depends on its ticks is awaited with pumpUntil().
 */
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>

#include "Deutsch.h"
#include "balance/layout/deutschlayout.h"
#include "harness.h"
#include "platform/win32/application.h"
#include "platform/win32/system.h"
#include "platform/win32/ticker.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace wintest;
namespace layout = wippbalken::layout;

namespace {

// Stands still until a test writes now, which makes measured times exact. The bar still moves,
// because the ticks come from the form's ticker and not from this counter.
class FakeClock : public platform::TickCounter {
public:
    std::uint32_t milliseconds() override { return now; }
    std::uint32_t now = 1000;
};

// One program: the application, the window shown and active with the
// pointer out of its way.
struct Game {
    Game()
    {
        mouseTo(POINT{0, 0});
        app.showMainForm();
        // The focus arrives while messages are pumped, not when showMainForm() returns. Tests that
        // begin with Enter count on Button1 having it.
        REQUIRE(pumpUntil(app, [this] { return GetFocus() == control("Button1"); }));
        // The window's X focus, and with it the X server's view of the
        // keyboard, may still be on its way: in before a key is held.
        settleDisplay(app);
    }

    HWND control(const char *name) const { return form.control(name); }
    std::string text(const char *name) const { return windowText(control(name)); }
    int direction() const { return form.rules().Direction; }
    int bar() const { return int(SendMessageW(control("ProgressBar1"), PBM_GETPOS, 0, 0)); }

    // Pointer inside Panel1, in its client coordinates.
    void pointAt(int x, int y)
    {
        mouseTo(control("Panel1"), POINT{x, y});
        settle(app);
    }
    // flags names a single transition, so releases go through here as well.
    void press(DWORD flags)
    {
        mouseButton(flags);
        settle(app);
    }
    void click(const char *name)
    {
        RECT r;
        GetClientRect(control(name), &r);
        // A client rectangle starts at 0, 0, so half of right and bottom is the middle of the
        // control.
        mouseTo(control(name), POINT{r.right / 2, r.bottom / 2});
        mouseButton(MOUSEEVENTF_LEFTDOWN);
        mouseButton(MOUSEEVENTF_LEFTUP);
        settle(app);
        // Takes the pointer off the window again, so that it does not rest on a control while the
        // test goes on.
        mouseTo(POINT{0, 0});
        settle(app);
    }
    void key(WORD vk)
    {
        tap(vk);
        settle(app);
    }

    // The form is constructed from the other two, so it is declared last and destroyed first.
    platform::win32::Application app;
    FakeClock clock;
    TForm1 form{app, &clock};
};

// Points inside Panel1 (x, y) and the half that a pointer there reaches.
enum class Half { None, Left, Right };
// Separate from wippbalken::Spot, which tells places apart for the policy; this one is a point
// with its expected outcome. Half::None means that a movement there must leave the drift as it
// was.
struct Spot {
    const char *what;
    int x, y;
    Half half;
};
// Most edges are probed with the last point inside and the first one outside: 7 and 8 on the left,
// 328 and 329 on the right, 32 and 33 at the top, 112 and 113 at the bottom. 168 and 169 do the
// same for the border between the halves.
const Spot Spots[] = {
    {"left half, left edge", 8, 60, Half::Left},
    {"left of the field", 7, 60, Half::None},
    {"left half, middle", 90, 60, Half::Left},
    {"shared column, Label1's", 168, 60, Half::Left},
    {"right half, first column", 169, 60, Half::Right},
    {"right half, last column", 328, 60, Half::Right},
    {"right of the field", 329, 60, Half::None},
    {"the field's top row, the bar's", 90, 32, Half::None},
    {"the row below it", 90, 33, Half::Left},
    {"the field's bottom row", 250, 112, Half::Right},
    {"below the field", 250, 113, Half::None},
};

} // namespace

TEST_CASE("the window at 96 dpi: places, sizes, texts, fonts and ids as defined")
{
    Game g;
    HWND form = g.form.handle();

    CHECK(clientSize(form).cx == layout::Form1.width);
    CHECK(clientSize(form).cy == layout::Form1.height);
    CHECK(windowText(form) == "Wackelbalken");
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    CHECK((style & WS_THICKFRAME) == 0);
    CHECK((style & WS_MAXIMIZEBOX) == 0);
    CHECK((style & WS_MINIMIZEBOX) != 0);
    CHECK((style & WS_SYSMENU) != 0);

    // Centred on the screen.
    RECT outer;
    GetWindowRect(form, &outer);
    // Halving an odd sum drops half a pixel, hence the tolerance of one.
    CHECK(std::abs((outer.left + outer.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1);
    CHECK(std::abs((outer.top + outer.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1);

    const LOGFONTW formFont = fontOf(g.control("Button1"));
    CHECK(std::wstring(formFont.lfFaceName) == L"MS Sans Serif");
    // A negative height asks for the height of the characters, without the internal leading that a
    // positive one includes.
    CHECK(formFont.lfHeight == -11);

    for (const auto &c : layout::Controls) {
        CAPTURE(c.name);
        HWND w = g.control(c.name);
        REQUIRE(w);
        const RECT r = rectInParent(w);
        CHECK(r.left == c.left);
        CHECK(r.top == c.top);
        CHECK(r.right - r.left == c.width);
        CHECK(r.bottom - r.top == c.height);
        CHECK(GetDlgCtrlID(w) == c.id);
        // A control without a parent name in the table sits directly on the form.
        CHECK(GetParent(w) == (c.parent ? g.control(c.parent) : form));
        CHECK(windowText(w) == c.text);
        // Only the buttons may carry the tab stop, as the Tab order tested further down consists
        // of the four buttons alone.
        CHECK(((GetWindowLongW(w, GWL_STYLE) & WS_TABSTOP) != 0) == (c.kind == layout::Kind::Button));
    }

    for (const char *half : {"Label1", "Label2"}) {
        CAPTURE(half);
        const LOGFONTW f = fontOf(g.control(half));
        CHECK(std::wstring(f.lfFaceName) == L"Comic Sans MS");
        CHECK(f.lfHeight == -64);
        // A static control without SS_NOTIFY lets the mouse through to the window beneath. The
        // form depends on this: spotAt() looks for a half only when the message reached Panel1.
        CHECK((GetWindowLongW(g.control(half), GWL_STYLE) & SS_NOTIFY) == 0);
    }
    CHECK((GetWindowLongW(g.control("Label1"), GWL_STYLE) & SS_TYPEMASK) == SS_RIGHT);
    CHECK((GetWindowLongW(g.control("Label2"), GWL_STYLE) & SS_TYPEMASK) == SS_LEFT);

    HWND bar = g.control("ProgressBar1");
    // With TRUE the message answers the lower limit, with FALSE the upper one.
    CHECK(SendMessageW(bar, PBM_GETRANGE, TRUE, 0) == 0);
    CHECK(SendMessageW(bar, PBM_GETRANGE, FALSE, 0) == 100);
    CHECK(g.bar() == 50);
    CHECK(g.text("Button3") == "Pause");
}

TEST_CASE("the bar shows whole above the field, its bottom frame row over the halves' top row")
{
    Game g;
    HWND bar = g.control("ProgressBar1");
    // bottom is exclusive, so bottom - 1 is the bar's last row. The test needs this overlap of one
    // row: without it the halves could not paint over the bar, and the comparisons below would
    // prove nothing.
    REQUIRE(rectInParent(bar).bottom - 1 == rectInParent(g.control("Label1")).top);
    REQUIRE(rectInParent(bar).bottom - 1 == rectInParent(g.control("Label2")).top);

    // Shown, the bar must read as it draws itself alone; its bottom row is
    // a frame, not the panel's face, so a half painted over it shows.
    const auto showsAsDrawn = [&](const char *when) {
        INFO(std::string(when));
        settle(g.app);
        std::string rows;
        // Collects the numbers of the differing rows, so that a failure tells which part of the
        // bar was painted over.
        for (int row : differingRows(bar, shown(bar), drawnAlone(bar))) {
            rows += ' ';
            rows += std::to_string(row);
        }
        CHECK_MESSAGE(rows.empty(), "rows of the bar that show otherwise:" << rows);
    };
    const std::vector<COLORREF> alone = drawnAlone(bar);
    const RECT r = rectInParent(bar);
    const int width = r.right - r.left;
    REQUIRE(alone.size() == std::size_t(width) * std::size_t(r.bottom - r.top));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Makes sure the comparison can fail at all: if the bottom row were mostly in the panel's face
    // colour, a half painted over it would look the same.
    CHECK(std::count(alone.end() - width, alone.end(), face) < width / 2);

    showsAsDrawn("at the start");
    // Repainted as after another window lay over them.
    for (const char *half : {"Label1", "Label2"})
        RedrawWindow(g.control(half), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    showsAsDrawn("the halves repainted");

    // Enter starts the game from Button1, and the movement into the left half sets the drift that
    // loses it.
    g.key(VK_RETURN);
    g.pointAt(40, 60);
    mouseTo(POINT{0, 0});
    REQUIRE(pumpUntil(g.app, [&] { return g.text("Label2") == "TH"; }));
    // The loss shows before the ticker stops, so both are awaited; afterwards no tick repaints the
    // bar during the comparison.
    REQUIRE(pumpUntil(g.app, [&] { return !g.form.timer().enabled(); }));
    showsAsDrawn("after a loss, with DEA and TH in the halves");
}

TEST_CASE("the application window: title, task-bar button and ownership")
{
    Game g;
    HWND app = g.app.handle();
    CHECK(windowText(app) == "Wackelbalken");
    // An owned window gets no task-bar button unless it has WS_EX_APPWINDOW. The form has none, so
    // the single button belongs to the application's window, which has to be visible for that.
    CHECK(GetWindow(g.form.handle(), GW_OWNER) == app);
    CHECK(IsWindowVisible(app));
    CHECK((GetWindowLongW(app, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0);
    CHECK((GetWindowLongW(g.form.handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW) == 0);
    RECT r;
    GetWindowRect(app, &r);
    // Visible but of no size, so nothing of it shows on the screen.
    CHECK(r.right == r.left);
    CHECK(r.bottom == r.top);
}

TEST_CASE("texts reach the wide API whole: the ü of über")
{
    Game g;
    g.key(VK_RETURN);
    // The escape keeps the expected text independent of how the compiler reads the source file,
    // and GetWindowTextW reads the control without a conversion in between.
    const std::wstring expected = L"Bewege die Maus \u00fcber das Feld unter dieser Leiste.";
    wchar_t buffer[128] = {};
    GetWindowTextW(g.control("Panel2"), buffer, 128);
    CHECK(std::wstring(buffer) == expected);
}

TEST_CASE("the pointer reaches a half by the rectangles")
{
    Game g;
    for (const Spot &spot : Spots) {
        CAPTURE(spot.what);
        // From either drift, so that a movement that reaches no half shows.
        for (int before : {-2, +2}) {
            CAPTURE(before);
            // 40 lies in the left half and 250 in the right one, which sets the drift to -2 or +2
            // before the point itself is tried.
            g.pointAt(before < 0 ? 40 : 250, 60);
            REQUIRE(g.direction() == before);
            g.pointAt(spot.x, spot.y);
            // For a point outside the halves the drift must stay: at 7, 60 it is -2 in the first
            // pass and +2 in the second. A single pass could not tell "unchanged" from "set to the
            // same value".
            const int expected = spot.half == Half::Left    ? -2
                                 : spot.half == Half::Right ? +2
                                                            : before;
            CHECK(g.direction() == expected);
        }
    }
}

TEST_CASE("the left button captures the pointer for the control it went down on")
{
    Game g;
    HWND panel = g.control("Panel1");

    SUBCASE("pressed in a half: that half's drift, wherever the pointer goes")
    {
        g.pointAt(40, 60);
        g.press(MOUSEEVENTF_LEFTDOWN);
        // The buttons' capture lies with Panel1, because the labels never receive the press
        // themselves.
        CHECK(GetCapture() == panel);
        g.pointAt(250, 60);
        CHECK(g.direction() == -2);
        // Far outside the window, where movements arrive only thanks to the capture; the next one
        // comes back into the right half and must still count for the left.
        mouseTo(POINT{GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5});
        settle(g.app);
        g.pointAt(300, 100);
        CHECK(g.direction() == -2);
        g.press(MOUSEEVENTF_LEFTUP);
        CHECK(GetCapture() == nullptr);
        // One pixel further, so that a real movement follows the release. The release itself runs
        // no handler and would leave the drift at -2.
        g.pointAt(301, 100);
        CHECK(g.direction() == +2);
    }

    SUBCASE("a double click in a half captures as well")
    {
        g.pointAt(250, 60);
        g.press(MOUSEEVENTF_LEFTDOWN);
        g.press(MOUSEEVENTF_LEFTUP);
        // The second press of the pair reaches the form as a double-click message instead of a
        // button-down, so this covers the other branch of pointer().
        g.press(MOUSEEVENTF_LEFTDOWN);
        g.pointAt(40, 60);
        CHECK(g.direction() == +2);
        g.press(MOUSEEVENTF_LEFTUP);
        g.pointAt(41, 60);
        CHECK(g.direction() == -2);
    }

    SUBCASE("pressed anywhere else: no half hears of the pointer until the release")
    {
        struct Place {
            const char *what;
            HWND window;
            // In client coordinates of the window beside it, not of Panel1.
            POINT at;
        };
        const Place places[] = {
            {"the bar", g.control("ProgressBar1"), {100, 10}},
            {"the status line", g.control("Panel2"), {100, 10}},
            {"Panel1's border", panel, {3, 60}},
            {"the form", g.form.handle(), {4, 100}},
            {"a button", g.control("Button1"), {80, 12}},
        };
        for (const Place &place : places) {
            CAPTURE(place.what);
            // Puts the drift back to +2 in each round, so that a movement wrongly given to the
            // left half would show as -2.
            g.pointAt(250, 60);
            REQUIRE(g.direction() == +2);
            mouseTo(place.window, place.at);
            g.press(MOUSEEVENTF_LEFTDOWN);
            g.pointAt(40, 60);
            g.pointAt(41, 70);
            CHECK(g.direction() == +2);
            // Released over the field, so the button does not click.
            g.press(MOUSEEVENTF_LEFTUP);
            g.pointAt(42, 60);
            CHECK(g.direction() == -2);
        }
        // The text from the start is still there, so pressing Button1 and releasing elsewhere has
        // not begun a game.
        CHECK(g.text("Panel2") == "Klicke 'Neu' um das Spiel zu starten.");
    }

    SUBCASE("the right and the middle button capture nothing")
    {
        for (const auto &[down, up] : {std::pair{MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP},
                                       std::pair{MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP}}) {
            g.pointAt(40, 60);
            g.press(DWORD(down));
            CHECK(GetCapture() == nullptr);
            // Still with the button down: the right half reacts at once, whereas a capture from
            // the press at 40 would have kept the drift at -2.
            g.pointAt(250, 60);
            CHECK(g.direction() == +2);
            g.press(DWORD(up));
        }
    }

    SUBCASE("a capture whose release was lost ends all the same")
    {
        g.pointAt(40, 60);
        g.press(MOUSEEVENTF_LEFTDOWN);
        REQUIRE(GetCapture() == panel);
        // What the system does when, say, another window takes the pointer.
        ReleaseCapture();
        // Releasing the capture sends WM_CAPTURECHANGED, which reaches the field as captureLost().
        settle(g.app);
        g.pointAt(250, 60);
        CHECK(g.direction() == +2);
        // Lets the button up again, so that it is not still held when the next test begins.
        g.press(MOUSEEVENTF_LEFTUP);
    }
}

TEST_CASE("keys: Tab, the arrows, Enter and Space as the dialog manager has them")
{
    Game g;
    const char *tabOrder[] = {"Button1", "Button3", "Button6", "Button2"};
    // The arrows go round all six direct children, so the index wraps at 6. Button1, where the
    // focus starts, is at index 1.
    const char *arrowOrder[] = {"Panel2", "Button1", "Button3", "Button6", "Button2", "Panel1"};

    SUBCASE("Tab and Shift+Tab walk the four buttons")
    {
        // Starts from Button1 at index 0, so the first Tab lands on index 1 and the fourth wraps
        // round to 0.
        for (int i = 1; i <= 4; ++i) {
            g.key(VK_TAB);
            CHECK(GetFocus() == g.control(tabOrder[i % 4]));
        }
        keyDown(VK_SHIFT);
        // Shift+Tab from Button1 wraps to Button2 at index 3 first and ends on Button1 again.
        for (int i = 3; i >= 0; --i) {
            g.key(VK_TAB);
            CHECK(GetFocus() == g.control(tabOrder[i]));
        }
        keyUp(VK_SHIFT);
    }

    SUBCASE("the arrows walk every direct control, the panels included")
    {
        for (WORD forward : {WORD(VK_RIGHT), WORD(VK_DOWN)}) {
            // The first step from Button1 goes to index 2; 6 and 7 wrap to Panel2 and Button1.
            // Each round ends where it began, so the second key starts from the same place.
            for (int i = 2; i <= 7; ++i) {
                g.key(forward);
                CHECK(GetFocus() == g.control(arrowOrder[i % 6]));
            }
        }
        for (WORD back : {WORD(VK_LEFT), WORD(VK_UP)}) {
            for (int i = 0; i >= -5; --i) {
                g.key(back);
                // Adding 6 keeps the index from going negative: -1 becomes 5, Panel1, and -5
                // becomes 1, Button1.
                CHECK(GetFocus() == g.control(arrowOrder[(i + 6) % 6]));
            }
        }
    }

    SUBCASE("Enter presses the focused button at once")
    {
        g.key(VK_RETURN);
        CHECK(g.text("Panel2") == "Bewege die Maus über das Feld unter dieser Leiste.");
        g.key(VK_TAB);
        // Button3 now has the focus; its caption turns from "Pause" to "Start", which shows that
        // Enter followed the focus.
        g.key(VK_RETURN);
        CHECK(g.text("Button3") == "Start");
        CHECK(g.text("Panel2") == "Klicke 'Start', um das Spiel fortzusetzen.");
    }

    SUBCASE("Enter with Shift, Ctrl or Alt presses nothing")
    {
        struct Case {
            const char *what;
            std::vector<WORD> held;
        };
        const Case cases[] = {
            {"Shift", {VK_SHIFT}},
            {"Ctrl", {VK_CONTROL}},
            {"Alt", {VK_MENU}},
            {"Ctrl+Shift", {VK_CONTROL, VK_SHIFT}},
            {"Ctrl+Alt", {VK_CONTROL, VK_MENU}},
        };
        for (const std::string focus : {"Button1", "Button3"}) {
            CAPTURE(focus);
            for (const Case &c : cases) {
                INFO(std::string(c.what));
                chord(c.held, VK_RETURN);
                settle(g.app);
                // The status text, the caption and the ticker would each change if Button1 or
                // Button3 had been pressed.
                CHECK(g.text("Panel2") == "Klicke 'Neu' um das Spiel zu starten.");
                CHECK(g.text("Button3") == "Pause");
                CHECK_FALSE(g.form.timer().enabled());
                CHECK(GetFocus() == g.control(focus.c_str()));
            }
            // Moves on to Button3 after the first round and to Button6 after the second; the two
            // Tabs after the loop pass Button2 and come back to Button1.
            g.key(VK_TAB);
        }
        // Alone it still presses.
        g.key(VK_TAB);
        g.key(VK_TAB);
        REQUIRE(GetFocus() == g.control("Button1"));
        g.key(VK_RETURN);
        CHECK(g.text("Panel2") == "Bewege die Maus über das Feld unter dieser Leiste.");
    }

    SUBCASE("Space presses the focused button on its release")
    {
        keyDown(VK_SPACE);
        settle(g.app);
        // With the key still down nothing may have started; the button acts only when the key
        // comes up.
        CHECK(g.text("Panel2") == "Klicke 'Neu' um das Spiel zu starten.");
        keyUp(VK_SPACE);
        settle(g.app);
        CHECK(g.text("Panel2") == "Bewege die Maus über das Feld unter dieser Leiste.");
    }

    SUBCASE("on a panel, Enter and Space do nothing")
    {
        // From Button1 the left arrow leads to Panel2, the first entry in the arrow order.
        g.key(VK_LEFT);
        REQUIRE(GetFocus() == g.control("Panel2"));
        g.key(VK_RETURN);
        g.key(VK_SPACE);
        CHECK(g.text("Panel2") == "Klicke 'Neu' um das Spiel zu starten.");
        CHECK(g.text("Button3") == "Pause");
        CHECK_FALSE(g.form.timer().enabled());
    }
}

TEST_CASE("minimising takes the whole application, and the game goes on")
{
    Game g;
    HWND form = g.form.handle();

    SUBCASE("by the button and by the title bar")
    {
        for (bool byButton : {true, false}) {
            CAPTURE(byButton);
            if (byButton)
                g.click("Button6");
            else
                SendMessageW(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            settle(g.app);
            CHECK(IsIconic(g.app.handle()));
            // The form is hidden rather than iconic: the minimised state belongs to the
            // application's window.
            CHECK_FALSE(IsWindowVisible(form));
            // The task-bar button restores it.
            SendMessageW(g.app.handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
            // Activation comes with later messages, so it is awaited before the focus is looked
            // at.
            CHECK(pumpUntil(g.app, [&] { return GetActiveWindow() == form; }));
            CHECK_FALSE(IsIconic(g.app.handle()));
            CHECK(IsWindowVisible(form));
            const HWND focus = GetFocus();
            // Either button is accepted, as the focus after restoring depends on what had it
            // before.
            CHECK((focus == g.control("Button6") || focus == g.control("Button1")));
        }
    }

    SUBCASE("a game left running while minimised ends in a loss")
    {
        g.click("Button1");
        // The right half sets the drift to +2, so without further input the bar runs up to 100.
        g.pointAt(250, 60);
        g.app.minimize();
        mouseTo(POINT{0, 0});
        CHECK(pumpUntil(g.app, [&] { return g.text("Label2") == "TH"; }));
        CHECK(IsIconic(g.app.handle()));
        CHECK(g.bar() == 100);
    }
}

TEST_CASE("Beenden and the close box end the program")
{
    for (bool byButton : {true, false}) {
        CAPTURE(byButton);
        Game g;
        // The flag lives outside Game, so the first round would otherwise make the second pass at
        // once.
        quitSeen = false;
        if (byButton)
            g.click("Button2");
        else
            PostMessageW(g.form.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        CHECK(pumpUntil(g.app, [] { return quitSeen; }));
        CHECK_FALSE(IsWindow(g.form.handle()));
    }
}

TEST_CASE("no timer left: the error box, and the operation ends there")
{
    Game g;
    BoxWatcher boxes;
    // The replacement is not tied to one Ticker, so it would outlast this Game. Each subcase sets
    // it back with nullptr.
    platform::win32::Ticker::setTimerFunction(noTimerLeft);

    SUBCASE("a new game")
    {
        g.click("Button1");
        // Put back before the REQUIRE, which leaves the test on failure and would hand the failing
        // function to the tests after it.
        platform::win32::Ticker::setTimerFunction(nullptr);
        REQUIRE(boxes.boxes().size() == 1);
        CHECK(boxes.boxes()[0].caption == "Wackelbalken");
        CHECK(boxes.boxes()[0].text == "Nicht genügend Timer verfügbar.");
        CHECK(boxes.boxes()[0].errorIcon);
        // Every step before the ticker ran; the ticker counts as off, so
        // the next new game starts it.
        CHECK(g.text("Panel2") == "Bewege die Maus über das Feld unter dieser Leiste.");
        CHECK_FALSE(g.form.timer().enabled());
        g.click("Button1");
        CHECK(g.form.timer().enabled());
        // Still the one box from the first attempt: the second start went through without an
        // error.
        CHECK(boxes.boxes().size() == 1);
    }

    SUBCASE("a resume keeps the drift it had")
    {
        platform::win32::Ticker::setTimerFunction(nullptr);
        // Pauses with working timers, so that the next click on the same button is a resume.
        g.click("Button3");
        g.pointAt(40, 60);
        platform::win32::Ticker::setTimerFunction(noTimerLeft);
        g.click("Button3");
        platform::win32::Ticker::setTimerFunction(nullptr);
        REQUIRE(boxes.boxes().size() == 1);
        CHECK(boxes.boxes()[0].text == "Nicht genügend Timer verfügbar.");
        // The caption has already changed back from "Start", so the failure came after that step
        // of the resume.
        CHECK(g.text("Button3") == "Pause");
        // The drift is the one the left half gave it before the resume.
        CHECK(g.direction() == -2);
    }
}

TEST_CASE("the time in the user's separators, read again when the settings change")
{
    Game g;
    // The test changes the real settings of the user, so the old ones are kept for the end. The
    // comparisons below use CHECK, which goes on after a failure, so a wrong text does not skip
    // the restoring.
    wchar_t oldDecimal[8] = {}, oldThousands[8] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, oldDecimal, 8);
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, oldThousands, 8);
    const auto setSeparators = [&](const wchar_t *decimal, const wchar_t *thousands) {
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal);
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousands);
        // As the regional settings announce a change.
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, LPARAM(L"intl"),
                            SMTO_ABORTIFHUNG, 2000, nullptr);
        settle(g.app);
    };
    // Sends one tick by hand at a chosen time and returns the status line it leaves. It needs no
    // running ticker, since the form looks only at the timer's id.
    const auto tickAt = [&](std::uint32_t now) {
        g.clock.now = now;
        // The message the system's timer posts.
        PostMessageW(g.form.handle(), WM_TIMER, TForm1::Timer1Id, 0);
        settle(g.app);
        return g.text("Panel2");
    };

    setSeparators(L".", L",");
    g.click("Button1");
    // The times below count from 5000 and not from the 1000 at which the new game was clicked. At
    // 5000 + 1234567 the elapsed time is 1234567 ms, or 1234.567 seconds, shown rounded as
    // 1,234.57.
    g.clock.now = 5000;
    g.pointAt(40, 60);
    g.click("Button3"); // paused: only the ticks sent here arrive
    CHECK(tickAt(5000 + 1234567) == "1,234.57");

    setSeparators(L",", L".");
    CHECK(tickAt(5000 + 1234567) == "1.234,57");
    // 0.999 seconds round up to a full second, and the two decimals stay.
    CHECK(tickAt(5000 + 999) == "1,00");

    // A setting of more than one character falls back.
    setSeparators(L",", L"''");
    CHECK(tickAt(5000 + 1234567) == "1.234,57");

    setSeparators(oldDecimal, oldThousands);
}

TEST_CASE("whole games, lost over either half")
{
    struct Side {
        const char *half;
        int x;
        // Where the bar stands once the game is lost: the left half drives it down to 0, the right
        // one up to 100.
        int end;
    };
    for (const Side &side : {Side{"left", 40, 0}, Side{"right", 250, 100}}) {
        CAPTURE(side.half);
        Game g;
        g.key(VK_RETURN); // "Neu" holds the focus
        CHECK(g.form.timer().enabled());
        g.pointAt(side.x, 60);
        // The pointer leaves the field, and the drift it left behind carries the bar to its end.
        mouseTo(POINT{0, 0});
        REQUIRE(pumpUntil(g.app, [&] { return g.text("Label2") == "TH"; }));
        CHECK(g.text("Label1") == "DEA");
        CHECK(g.bar() == side.end);
        // The tick after the loss switches the ticker off.
        CHECK(pumpUntil(g.app, [&] { return !g.form.timer().enabled(); }));
        const std::string status = g.text("Panel2");
        const platform::SeparatorPair s = platform::win32::userSeparators();
        // The separator must be the third character from the end, which leaves exactly two
        // decimals: in "1,23" it is at index 1, and the size is 4.
        CHECK(status.find(s.decimal) == status.size() - 3);
        // Read once more after the ticker has stopped, to show that the last tick left the halves'
        // texts alone.
        CHECK(g.text("Label1") == "DEA");
        CHECK(g.text("Label2") == "TH");
    }
}
