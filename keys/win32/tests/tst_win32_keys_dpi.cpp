/*
 * Checks the window layout at 144 dpi. The main function first starts the program again in a child
 * process whose screen reads that dpi, and the test case runs there. It measures the text height
 * of one label and expects positions and the main window's client size to be the design values
 * times that height over 13. The board is held to a fixed outer size instead, with scrolling to
 * make up for it.
 */
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include "TastenForm.h"
#include "harness.h"
#include "platform/win32/application.h"
#include "keys/layout/tastenlayout.h"

using namespace wintest;
namespace layout = tippjagd::layout;

TEST_CASE("at 144 dpi both windows scale by the measured text height; the board keeps its outer size")
{
    platform::win32::Application app;
    TForm1 form(app);
    HDC dc = GetDC(nullptr);
    REQUIRE(GetDeviceCaps(dc, LOGPIXELSY) == 144);
    ReleaseDC(nullptr, dc);

    CHECK(fontOf(form.control("Label4")).lfHeight == MulDiv(-11, 144, 96));
    const int height = textHeight(HFONT(SendMessageW(form.control("Label4"), WM_GETFONT, 0, 0)));
    // At a height of 13 scaled() would return its argument unchanged, and the checks below would
    // pass without any scaling. A height of 20 turns 75 into 115.
    REQUIRE(height != 13);
    const auto scaled = [&](int v) { return MulDiv(v, height, 13); };

    CHECK(clientSize(form.handle()).cx == scaled(280));
    CHECK(clientSize(form.handle()).cy == scaled(50));
    for (const auto &c : layout::Controls) {
        CAPTURE(c.name);
        const RECT r = rectInParent(form.control(c.name));
        CHECK(r.left == scaled(c.left));
        CHECK(r.top == scaled(c.top));
    }
    const RECT button = rectInParent(form.control("Button1"));
    CHECK(button.right - button.left == scaled(75));

    THighForm &board = form.highForm();
    RECT outer;
    GetWindowRect(board.handle(), &outer);
    CHECK(outer.right - outer.left == 373);
    CHECK(outer.bottom - outer.top == 214);
    for (const auto &c : layout::HighControls) {
        CAPTURE(c.name);
        const RECT r = rectInParent(board.control(c.name));
        CHECK(r.left == scaled(c.left));
        CHECK(r.top == scaled(c.top));
    }
    CHECK(fontOf(board.control("Label1")).lfHeight == scaled(-19));

    // The ranks grow and the board does not: the last one lies below the
    // client area, and the vertical scroll bar reaches it.
    const RECT last = rectInParent(board.control("Label5"));
    const SIZE client = clientSize(board.handle());
    REQUIRE(last.bottom > client.cy);
    REQUIRE(rectInParent(board.control("Panel1")).right <= client.cx);
    const LONG style = GetWindowLongW(board.handle(), GWL_STYLE);
    CHECK((style & WS_VSCROLL) != 0);
    CHECK((style & WS_HSCROLL) == 0);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(board.handle(), SB_VERT, &info);
    // The scroll range includes its end: contents 240 pixels high run from 0 to 239.
    CHECK(info.nMax == last.bottom - 1);
    CHECK(int(info.nPage) == client.cy);
    CHECK(info.nPos == 0);
}

int main(int argc, char **argv)
{
    const int relaunched = relaunchAtDpi(144);
    // Only the child gets -1 and goes on to the tests; the parent passes the result on as its own
    // exit status.
    if (relaunched >= 0)
        return relaunched;
    return doctest::Context(argc, argv).run();
}
