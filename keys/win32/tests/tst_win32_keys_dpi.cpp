#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include "TastenForm.h"
#include "harness.h"
#include "platform-win32/application.h"
#include "tastenlayout.h"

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
}

int main(int argc, char **argv)
{
    const int relaunched = relaunchAtDpi(144);
    if (relaunched >= 0)
        return relaunched;
    return doctest::Context(argc, argv).run();
}
