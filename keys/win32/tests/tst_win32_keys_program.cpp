#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include "harness.h"
#include "platform/win32/widetext.h"
#include "keys/layout/tastenlayout.h"

#include <cctype>
#include <cstdlib>
#include <string>

using namespace wintest;
namespace layout = tippjagd::layout;

namespace {

// The built tippjagd.exe, from the command line.
std::string programPath;

bool emptiedAtStart(const layout::Control &c)
{
    return c.id == layout::IdLabel1 || c.id == layout::IdLabel2 || c.id == layout::IdLabel3;
}

} // namespace

TEST_CASE("tippjagd.exe starts with both windows and its controls, and closes with status 0")
{
    REQUIRE_FALSE(programPath.empty());
    // The pointer away from where the windows come.
    mouseTo(POINT{0, 0});
    StartedProgram program(programPath);
    REQUIRE(program.running());
    HWND form = program.waitForWindow(L"TForm1", "Fingerjagd");
    REQUIRE(form);
    CHECK(sameWidth(program));

    // The application window's title comes from the file name, not from
    // the caption.
    HWND app = GetWindow(form, GW_OWNER);
    CHECK(className(app) == "TApplication");
    CHECK(windowText(app) == "tippjagd");
    CHECK(clientSize(form).cx == layout::Form1.width);
    CHECK(clientSize(form).cy == layout::Form1.height);
    const POINT centre = centreOf(form);
    CHECK(std::abs(centre.x - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1);
    CHECK(std::abs(centre.y - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1);

    for (const auto &c : layout::Controls) {
        CAPTURE(c.name);
        HWND w = GetDlgItem(form, c.id);
        REQUIRE(w);
        CHECK(className(w) == windowClassOf(c.kind));
        CHECK(IsWindowVisible(w));
        CHECK(windowText(w) == (emptiedAtStart(c) ? "" : c.text));
        CHECK(rectInParent(w).left == c.left);
        CHECK(rectInParent(w).top == c.top);
    }

    // The score board is made at start and waits hidden.
    HWND board = program.window(L"THighForm");
    REQUIRE(board);
    CHECK_FALSE(IsWindowVisible(board));
    CHECK(windowText(board) == "HighScore");
    CHECK(GetWindow(board, GW_OWNER) == app);
    for (const auto &c : layout::HighControls) {
        CAPTURE(c.name);
        HWND w = GetDlgItem(board, c.id);
        REQUIRE(w);
        CHECK(className(w) == windowClassOf(c.kind));
        CHECK(windowText(w) == c.text);
    }

    // Started as the foreground program, with the focus on "Start".
    HWND start = GetDlgItem(form, layout::IdButton1);
    CHECK(program.waitUntil([&] {
        const GUITHREADINFO state = program.threadState();
        return state.hwndActive == form && state.hwndFocus == start;
    }));

    // The manifest's common controls 6 are the ones loaded, from the
    // side-by-side store, not the system folder's older ones.
    const std::wstring comctl32 = loadedModule(program, L"COMCTL32.DLL");
    CAPTURE(platform::win32::narrow(comctl32));
    CHECK(comctl32.find(L"\\WINSXS\\") != std::wstring::npos);
    CHECK(comctl32.find(L"MICROSOFT.WINDOWS.COMMON-CONTROLS_") != std::wstring::npos);
    CHECK(comctl32.find(L"_6.0.") != std::wstring::npos);

    SUBCASE("Spiel, Beenden chosen by keyboard")
    {
        REQUIRE(program.waitUntil([&] { return GetForegroundWindow() == form; }));
        // F10 opens the menu bar on "Spiel" (as Alt alone does, which Wine
        // once lost right after the start), Down opens that menu, and E is
        // the accelerator of "B&eenden".
        for (WORD vk : {WORD(VK_F10), WORD(VK_DOWN), WORD('E')})
            tap(vk);
    }
    SUBCASE("Alt+F4")
    {
        REQUIRE(program.waitUntil([&] { return GetForegroundWindow() == form; }));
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
    CHECK_FALSE(IsWindow(board));
}

TEST_CASE("tippjagd.exe: a whole game of ten seconds, the letters on show typed")
{
    REQUIRE_FALSE(programPath.empty());
    mouseTo(POINT{0, 0});
    StartedProgram program(programPath);
    HWND form = program.waitForWindow(L"TForm1", "Fingerjagd");
    REQUIRE(form);
    HWND button = GetDlgItem(form, layout::IdButton1);
    REQUIRE(program.waitUntil([&] {
        const GUITHREADINFO state = program.threadState();
        return state.hwndFocus == button && GetForegroundWindow() == form;
    }));
    HWND target = GetDlgItem(form, layout::IdLabel1);
    HWND time = GetDlgItem(form, layout::IdLabel2);
    HWND points = GetDlgItem(form, layout::IdLabel3);

    tap(VK_RETURN);
    REQUIRE(program.waitUntil([&] { return windowText(button) == "Stop"; }));
    constexpr int Hits = 5;
    for (int hit = 1; hit <= Hits; ++hit) {
        const std::string letter = windowText(target);
        CAPTURE(letter);
        REQUIRE(letter.size() == 1);
        REQUIRE(std::isupper(static_cast<unsigned char>(letter[0])));
        tap(WORD(letter[0]));
        REQUIRE(program.waitUntil([&] { return windowText(points) == std::to_string(hit); }));
    }
    // The game ends by itself after ten ticks, with the points kept. The
    // tick writes the button before the time, and another process reads
    // the texts as they are written.
    REQUIRE(program.waitUntil([&] {
        return windowText(button) == "Start" && windowText(time) == "0";
    }, 60000));
    CHECK(windowText(target).empty());
    CHECK(windowText(points) == std::to_string(Hits));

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
