#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include "deutschlayout.h"
#include "harness.h"
#include "platform-win32/widetext.h"

#include <commctrl.h>

#include <cstdlib>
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

    SUBCASE("a click on Beenden")
    {
        HWND beenden = GetDlgItem(form, layout::IdButton2);
        mouseTo(centreOf(beenden));
        REQUIRE(program.waitUntil([&] {
            POINT p;
            GetCursorPos(&p);
            return WindowFromPoint(p) == beenden;
        }));
        mouseButton(MOUSEEVENTF_LEFTDOWN);
        mouseButton(MOUSEEVENTF_LEFTUP);
    }
    SUBCASE("the close button's message")
    {
        PostMessageW(form, WM_CLOSE, 0, 0);
    }
    const std::optional<DWORD> status = program.waitForExit();
    REQUIRE(status.has_value());
    CHECK(*status == 0);
    CHECK_FALSE(IsWindow(form));
}

int main(int argc, char **argv)
{
    programPath = takeOption(argc, argv, "program");
    return doctest::Context(argc, argv).run();
}
