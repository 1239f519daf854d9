#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include "balance/layout/deutschlayout.h"
#include "harness.h"
#include "platform/win32/widetext.h"

#include <commctrl.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

using namespace wintest;
namespace layout = wippbalken::layout;

namespace {

// The built wippbalken.exe, from the command line.
std::string programPath;

HWND controlOf(HWND form, const layout::Control &c)
{
    HWND parent = form;
    if (c.parent)
        for (const auto &p : layout::Controls)
            if (std::string(p.name) == c.parent)
                parent = GetDlgItem(form, p.id);
    return GetDlgItem(parent, c.id);
}

HWND controlOf(HWND form, const char *name)
{
    for (const auto &c : layout::Controls)
        if (std::string(c.name) == name)
            return controlOf(form, c);
    return nullptr;
}

// Waits for the program's window, shown and active with the focus on "Neu",
// as a double click leaves it.
HWND startedWindow(const StartedProgram &program)
{
    HWND form = program.waitForWindow(L"TForm1", "Wackelbalken");
    if (!form || !program.waitUntil([&] {
            const GUITHREADINFO state = program.threadState();
            return state.hwndActive == form && state.hwndFocus == GetDlgItem(form, layout::IdButton1)
                   && GetForegroundWindow() == form;
        }))
        return nullptr;
    return form;
}

// A left click where the pointer is once the window under it is the given
// one (the program learns of the pointer late under emulation).
void clickOn(const StartedProgram &program, HWND target, POINT screen)
{
    mouseTo(screen);
    REQUIRE(program.waitUntil([&] {
        POINT p;
        GetCursorPos(&p);
        return WindowFromPoint(p) == target;
    }));
    mouseButton(MOUSEEVENTF_LEFTDOWN);
    mouseButton(MOUSEEVENTF_LEFTUP);
}

// A point of the title bar's close box, found by asking the window.
std::optional<POINT> closeBox(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    for (int y = r.top; y < r.top + GetSystemMetrics(SM_CYCAPTION) + 8; ++y)
        for (int x = r.right - 1; x > (r.left + r.right) / 2; --x)
            if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                return POINT{x, y};
    return std::nullopt;
}

} // namespace

TEST_CASE("wippbalken.exe starts with its window and controls, and closes with status 0")
{
    REQUIRE_FALSE(programPath.empty());
    // The pointer away from where the window comes, which would otherwise
    // appear under it and tell the program of a pointer there, late.
    mouseTo(POINT{0, 0});
    StartedProgram program(programPath);
    REQUIRE(program.running());
    HWND form = program.waitForWindow(L"TForm1", "Wackelbalken");
    REQUIRE(form);
    CHECK(sameWidth(program));

    // The application window owns it and carries the title, here the
    // caption.
    HWND app = GetWindow(form, GW_OWNER);
    CHECK(className(app) == "TApplication");
    CHECK(windowText(app) == "Wackelbalken");
    CHECK(clientSize(form).cx == layout::Form1.width);
    CHECK(clientSize(form).cy == layout::Form1.height);
    const POINT centre = centreOf(form);
    CHECK(std::abs(centre.x - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1);
    CHECK(std::abs(centre.y - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1);

    for (const auto &c : layout::Controls) {
        CAPTURE(c.name);
        HWND w = controlOf(form, c);
        REQUIRE(w);
        CHECK(className(w) == windowClassOf(c.kind));
        CHECK(IsWindowVisible(w));
        CHECK(windowText(w) == c.text);
        CHECK(rectInParent(w).left == c.left);
        CHECK(rectInParent(w).top == c.top);
        if (c.kind == layout::Kind::ProgressBar)
            CHECK(SendMessageW(w, PBM_GETPOS, 0, 0) == c.position);
    }

    // Started as the foreground program, with the focus on "Neu".
    HWND neu = GetDlgItem(form, layout::IdButton1);
    CHECK(program.waitUntil([&] {
        const GUITHREADINFO state = program.threadState();
        return state.hwndActive == form && state.hwndFocus == neu;
    }));

    // The manifest's common controls 6 are the ones loaded, from the
    // side-by-side store, not the system folder's older ones.
    const std::wstring comctl32 = loadedModule(program, L"COMCTL32.DLL");
    CAPTURE(platform::win32::narrow(comctl32));
    CHECK(comctl32.find(L"\\WINSXS\\") != std::wstring::npos);
    CHECK(comctl32.find(L"MICROSOFT.WINDOWS.COMMON-CONTROLS_") != std::wstring::npos);
    CHECK(comctl32.find(L"_6.0.") != std::wstring::npos);

    HWND beenden = GetDlgItem(form, layout::IdButton2);
    SUBCASE("a click on Beenden")
    {
        clickOn(program, beenden, centreOf(beenden));
    }
    SUBCASE("Enter on Beenden, reached by Tab")
    {
        for (int i = 0; i < 3; ++i)
            tap(VK_TAB);
        REQUIRE(program.waitUntil([&] { return program.threadState().hwndFocus == beenden; }));
        tap(VK_RETURN);
    }
    SUBCASE("a click on the title bar's close box")
    {
        const std::optional<POINT> box = closeBox(form);
        REQUIRE(box.has_value());
        clickOn(program, form, *box);
    }
    SUBCASE("Alt+F4")
    {
        altWith(VK_F4);
    }
    SUBCASE("the system menu's Close")
    {
        // What the item sends; its menu's contents cannot be read from
        // another process under Wine, so the test cannot find it by keys.
        PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    SUBCASE("the close message")
    {
        PostMessageW(form, WM_CLOSE, 0, 0);
    }
    const std::optional<DWORD> status = program.waitForExit();
    REQUIRE(status.has_value());
    CHECK(*status == 0);
    CHECK_FALSE(IsWindow(form));
}

TEST_CASE("wippbalken.exe: a whole game, started by Enter and lost where the pointer drives the bar")
{
    REQUIRE_FALSE(programPath.empty());
    mouseTo(POINT{0, 0});
    StartedProgram program(programPath);
    HWND form = startedWindow(program);
    REQUIRE(form);
    HWND status = controlOf(form, "Panel2");
    const auto shows = [&](const char *name, const std::string &text) {
        return program.waitUntil([&] { return windowText(controlOf(form, name)) == text; });
    };

    tap(VK_RETURN);
    REQUIRE(shows("Panel2", "Bewege die Maus über das Feld unter dieser Leiste."));
    CHECK(windowText(controlOf(form, "Button3")) == "Pause");
    // Over the right half the bar drifts to 100 in 25 ticks.
    mouseTo(controlOf(form, "Panel1"), POINT{250, 60});
    REQUIRE(shows("Label2", "TH"));
    mouseTo(POINT{0, 0});
    CHECK(windowText(controlOf(form, "Label1")) == "DEA");
    CHECK(SendMessageW(controlOf(form, "ProgressBar1"), PBM_GETPOS, 0, 0) == 100);
    // The time survived, with two decimals after the user's separator.
    const std::string time = windowText(status);
    CAPTURE(time);
    REQUIRE(time.size() >= 4);
    CHECK(std::isdigit(static_cast<unsigned char>(time[time.size() - 1])));
    CHECK(std::isdigit(static_cast<unsigned char>(time[time.size() - 2])));
    CHECK_FALSE(std::isdigit(static_cast<unsigned char>(time[time.size() - 3])));

    // A new game after the loss: the texts go, the bar is back at 50.
    tap(VK_RETURN);
    CHECK(shows("Label2", ""));
    CHECK(windowText(controlOf(form, "Label1")).empty());
    CHECK(SendMessageW(controlOf(form, "ProgressBar1"), PBM_GETPOS, 0, 0) == 50);

    PostMessageW(form, WM_CLOSE, 0, 0);
    const std::optional<DWORD> exitCode = program.waitForExit();
    REQUIRE(exitCode.has_value());
    CHECK(*exitCode == 0);
}

int main(int argc, char **argv)
{
    programPath = takeOption(argc, argv, "program");
    return doctest::Context(argc, argv).run();
}
