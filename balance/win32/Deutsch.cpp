/*
 * Puts the balance game on a Win32 window. Button notifications and timer messages are sorted out
 * in command() and handleMessage(), while pointer() turns mouse messages into calls on the field's
 * policy, which answers by running one of the two MouseMove handlers. The handlers that touch the
 * rules run them inside application().guarded(). The rules in turn read and change the controls
 * through the BalanceHost methods at the end, since the form hands itself to them as their host.
 */
#include "Deutsch.h"

#include "balance/layout/deutschlayout.h"
#include "platform/win32/application.h"
#include "platform/win32/system.h"
#include "platform/core/text.h"

#include <commctrl.h>

// The base Form is constructed first, so control() and handle() can be used in the list. Without a
// clock from the caller, m_clock refers to the one in m_ownClock, and the same holds for the
// random source.
TForm1::TForm1(platform::win32::Application &app, platform::TickCounter *clock,
               platform::RandomSource *random)
    : Form(app, wippbalken::layout::Form1, wippbalken::layout::Controls),
      Panel1(control("Panel1")),
      Panel2(control("Panel2")),
      Label1(control("Label1")),
      Label2(control("Label2")),
      ProgressBar1(control("ProgressBar1")),
      Button3(control("Button3")),
      Timer1(handle(), Timer1Id, 1),
      m_ownClock(platform::ownUnless<platform::win32::SystemTickCounter>(clock)),
      m_ownRandom(platform::ownUnless<platform::RandomSource>(random)),
      m_clock(clock ? *clock : *m_ownClock),
      m_random(random ? *random : *m_ownRandom),
      m_rules(*this, {m_clock, m_random, m_numbers}),
      m_field(*this)
{
    m_numbers.setSeparators(platform::win32::userSeparators());
    FormCreate();
}

void TForm1::FormCreate()
{
    // Takes the caption of the form, so the application's window carries the same title.
    application().setTitle(text(handle()));
}

void TForm1::Button1Click()
{
    application().guarded([this] { m_rules.Button1Click(); });
}

void TForm1::Button3Click()
{
    application().guarded([this] { m_rules.Button3Click(); });
}

void TForm1::Button6Click()
{
    application().minimize();
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::Label2MouseMove()
{
    application().guarded([this] { m_rules.Label2MouseMove(); });
}

void TForm1::Label1MouseMove()
{
    application().guarded([this] { m_rules.Label1MouseMove(); });
}

void TForm1::Timer1Timer()
{
    application().guarded([this] { m_rules.Timer1Timer(); });
}

// Returns true only for the game's own tick. The settings change returns false even after it was
// used, so its further handling goes on as for a message not handled here.
bool TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    switch (message) {
    case WM_TIMER:
        if (wParam != Timer1Id)
            return false;
        Timer1Timer();
        result = 0;
        return true;
    case WM_SETTINGCHANGE:
        // lParam points to the name of the changed area, "intl" for the regional settings.
        if (platform::win32::isRegionalSettingsChange(reinterpret_cast<const wchar_t *>(lParam)))
            m_numbers.setSeparators(platform::win32::userSeparators());
        return false;
    }
    return false;
}

void TForm1::command(int id, int code, HWND)
{
    // Controls send other notifications through the same route; only a click may run a handler.
    // Ids not listed below do nothing.
    if (code != BN_CLICKED)
        return;
    using namespace wippbalken::layout;
    switch (id) {
    case IdButton1: Button1Click(); break;
    case IdButton3: Button3Click(); break;
    case IdButton6: Button6Click(); break;
    case IdButton2: Button2Click(); break;
    }
}

wippbalken::Spot TForm1::spotAt(HWND window, POINT position) const
{
    // The labels let the pointer through, so the field's movements reach
    // Panel1 and the rectangles decide, left and top edges included, right
    // and bottom ones not; Label1 lies above Label2 in the shared column.
    // Over the bar they reach the bar.
    using wippbalken::Spot;
    if (window != Panel1)
        return Spot::Elsewhere;
    // Label1 has to come first: a point in the shared column lies in both rectangles, and the
    // first match wins.
    for (const auto &[label, half] :
         {std::pair{Label1, Spot::LeftHalf}, std::pair{Label2, Spot::RightHalf}}) {
        RECT r;
        GetWindowRect(label, &r);
        // GetWindowRect answers in screen coordinates while position is relative to Panel1, so
        // both corners are mapped before the comparison.
        MapWindowPoints(HWND_DESKTOP, Panel1, reinterpret_cast<POINT *>(&r), 2);
        if (PtInRect(&r, position))
            return half;
    }
    return Spot::Elsewhere;
}

// The spot passed on is never Outside, as spotAt() answers Elsewhere for whatever is not a half.
// Right and middle buttons are not forwarded.
void TForm1::pointer(HWND window, UINT message, POINT position, bool leftHeld)
{
    using wippbalken::MouseButton;
    switch (message) {
    case WM_LBUTTONDOWN:
        m_field.pressed(MouseButton::Left, spotAt(window, position), true);
        break;
    // Windows sends this in place of the second button-down of a pair, so without it that press
    // would not reach the field.
    case WM_LBUTTONDBLCLK:
        m_field.doubleClicked(MouseButton::Left, spotAt(window, position), true);
        break;
    case WM_LBUTTONUP:
        m_field.released(MouseButton::Left);
        break;
    case WM_CAPTURECHANGED:
        // Also where the release happened elsewhere.
        m_field.captureLost();
        break;
    case WM_MOUSEMOVE:
        m_field.moved(spotAt(window, position), leftHeld);
        break;
    }
}

int TForm1::barPosition() const
{
    return int(SendMessageW(ProgressBar1, PBM_GETPOS, 0, 0));
}

void TForm1::setBarPosition(int position)
{
    // The control clamps into its range.
    SendMessageW(ProgressBar1, PBM_SETPOS, WPARAM(position), 0);
}

void TForm1::setLeftText(const std::string &text)
{
    setText(Label1, text);
}

std::string TForm1::rightText() const
{
    return text(Label2);
}

void TForm1::setRightText(const std::string &text)
{
    setText(Label2, text);
}

void TForm1::setStatusText(const std::string &text)
{
    setText(Panel2, text);
}

std::string TForm1::pauseCaption() const
{
    return text(Button3);
}

void TForm1::setPauseCaption(const std::string &text)
{
    setText(Button3, text);
}

void TForm1::setTickerEnabled(bool on)
{
    Timer1.setEnabled(on);
}




