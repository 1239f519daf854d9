/*
 * Checks the form's scaling at 144 dpi, which main arranges through a relaunch before doctest
 * runs. The test reads the form font's measured text height, then expects client size, control
 * rectangles and Label1's font to follow height / 13 rather than 144 / 96.
 */
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include "Deutsch.h"
#include "balance/layout/deutschlayout.h"
#include "harness.h"
#include "platform/win32/application.h"

using namespace wintest;
namespace layout = wippbalken::layout;

TEST_CASE("at 144 dpi the form font is scaled, and where it measures other than 13 px, all of it")
{
    platform::win32::Application app;
    TForm1 form(app);
    HDC dc = GetDC(nullptr);
    REQUIRE(GetDeviceCaps(dc, LOGPIXELSY) == 144);
    ReleaseDC(nullptr, dc);

    const LOGFONTW formFont = fontOf(form.control("Button1"));
    CHECK(formFont.lfHeight == MulDiv(-11, 144, 96));
    const int height = textHeight(HFONT(SendMessageW(form.control("Button1"), WM_GETFONT, 0, 0)));
    REQUIRE(height != 13);
    const auto scaled = [&](int v) { return MulDiv(v, height, 13); };

    // MulDiv rounds to the nearest integer: at a text height of 20, 356 becomes 548 and 215
    // becomes 331.
    CHECK(clientSize(form.handle()).cx == scaled(356));
    CHECK(clientSize(form.handle()).cy == scaled(215));
    for (const auto &c : layout::Controls) {
        CAPTURE(c.name);
        const RECT r = rectInParent(form.control(c.name));
        CHECK(r.left == scaled(c.left));
        CHECK(r.top == scaled(c.top));
        CHECK(r.right - r.left == scaled(c.width));
        CHECK(r.bottom - r.top == scaled(c.height));
    }
    CHECK(fontOf(form.control("Label1")).lfHeight == scaled(-64));

    // Scaled, the bar still covers the halves' top row, and shows whole.
    HWND bar = form.control("ProgressBar1");
    // Without this overlap the drawing comparison below would prove nothing about the bar covering
    // the label.
    REQUIRE(rectInParent(bar).bottom > rectInParent(form.control("Label1")).top);
    app.showMainForm();
    REQUIRE(pumpUntil(app, [&] { return GetActiveWindow() == form.handle(); }));
    settle(app);
    CHECK(differingRows(bar, shown(bar), drawnAlone(bar)).empty());
}

int main(int argc, char **argv)
{
    const int relaunched = relaunchAtDpi(144);
    // A negative result means this process runs the tests itself; otherwise the value becomes the
    // exit status.
    if (relaunched >= 0)
        return relaunched;
    return doctest::Context(argc, argv).run();
}
