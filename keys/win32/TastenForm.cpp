/*
 * Connects the main window with the key game's rules in both directions. Clicks, menu choices,
 * timer ticks and keys come in as window messages and are passed to the rules, which answer
 * through the set... methods, the option queries and requestFocus. Keys take a detour through
 * Strokes, which calls the form's key handlers for the control that got them. The options have no
 * variable of their own: the ticks in the menu hold them.
 */
#include "TastenForm.h"

#include "platform/win32/application.h"
#include "platform/win32/menu.h"
#include "keys/layout/tastenlayout.h"
#include "platform/core/text.h"

#include <commctrl.h>

namespace {

// Together with the procedure this number identifies the subclass, so setting and removing it must
// use the same one.
constexpr UINT_PTR KeySubclass = 10;

// GetKeyState gives the state that belongs to the message being handled, not that of the keyboard
// right now, so a modifier released since then still counts. A negative value means the key is
// down.
tippjagd::ShiftState shiftState()
{
    tippjagd::ShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= tippjagd::ssShift;
    if (GetKeyState(VK_MENU) < 0)
        shift |= tippjagd::ssAlt;
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= tippjagd::ssCtrl;
    return shift;
}

bool isArrow(WPARAM key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

} // namespace

// With a null random the form uses a random source of its own, otherwise the one passed in.
TForm1::TForm1(platform::win32::Application &app, platform::RandomSource *random)
    : Form(app, tippjagd::layout::Form1, tippjagd::layout::Controls,
           platform::win32::createMenuBar(tippjagd::layout::MainMenu,
                                          std::size(tippjagd::layout::MainMenu))),
      Button1(control("Button1")),
      Label1(control("Label1")),
      Label2(control("Label2")),
      Label3(control("Label3")),
      MainMenu(GetMenu(handle())),
      Timer1(handle(), Timer1Id, 1000),
      m_ownRandom(platform::ownUnless<platform::RandomSource>(random)),
      m_random(random ? *random : *m_ownRandom),
      m_rules(*this, m_random),
      m_strokes(*this),
      HighForm(app)
{
    // Button1 normally holds the focus, so the keys go to it and not to the form. The form's
    // address travels along as the data that buttonKeys casts back.
    SetWindowSubclass(Button1, &TForm1::buttonKeys, KeySubclass, DWORD_PTR(this));
    // The rules write to the labels and the button at once, so this has to wait until the members
    // are set up.
    FormCreate();
}

TForm1::~TForm1()
{
    // Without this the button could still pass messages to a form that is already destroyed.
    RemoveWindowSubclass(Button1, &TForm1::buttonKeys, KeySubclass);
}

HMENU TForm1::menuItemHolder(UINT id) const
{
    return platform::win32::menuHolding(MainMenu, id);
}

void TForm1::FormCreate()
{
    m_rules.FormCreate();
}

void TForm1::NewKey()
{
    application().guarded([this] { m_rules.NewKey(); });
}

void TForm1::Button1Click()
{
    application().guarded([this] { m_rules.Button1Click(); });
}

void TForm1::Timer1Timer()
{
    application().guarded([this] { m_rules.Timer1Timer(); });
}

void TForm1::FormKeyPress(char key)
{
    application().guarded([this, key] { m_rules.FormKeyPress(key); });
}

void TForm1::FormKeyDown(std::uint16_t key, tippjagd::ShiftState shift)
{
    application().guarded([this, key, shift] { m_rules.FormKeyDown(key, shift); });
}

void TForm1::Button1KeyPress(char key)
{
    application().guarded([this, key] { m_rules.Button1KeyPress(key); });
}

void TForm1::Button1KeyDown(std::uint16_t key, tippjagd::ShiftState shift)
{
    application().guarded([this, key, shift] { m_rules.Button1KeyDown(key, shift); });
}

void TForm1::StartMenuClick()
{
    application().guarded([this] { m_rules.StartMenuClick(); });
}

void TForm1::HighScoreMenuClick()
{
    HighForm.show();
}

void TForm1::EndMenuClick()
{
    close();
}

void TForm1::ZahlMenuClick()
{
    platform::win32::setTicked(menuItemHolder(tippjagd::layout::IdZahlMenu),
                               tippjagd::layout::IdZahlMenu, true);
}

// The rules are not told of the choice. They ask lettersChosen when they draw, so the target on
// show stays until the next one.
void TForm1::CharsMenuClick()
{
    platform::win32::setTicked(menuItemHolder(tippjagd::layout::IdCharsMenu),
                               tippjagd::layout::IdCharsMenu, true);
}

void TForm1::PunktMinusMenuClick()
{
    using tippjagd::layout::IdPunktMinusMenu;
    // Unlike the two target options this one toggles: the tick is read and its opposite set.
    HMENU menu = menuItemHolder(IdPunktMinusMenu);
    platform::win32::setTicked(menu, IdPunktMinusMenu,
                               !platform::win32::isTicked(menu, IdPunktMinusMenu));
}

void TForm1::command(int id, int code, HWND control)
{
    using namespace tippjagd::layout;
    // A message from a control ends here, even one that is not used, so that a control's number is
    // never taken for a menu item's.
    if (control) {
        if (id == IdButton1 && code == BN_CLICKED)
            Button1Click();
        return;
    }
    // Menu choices (and nothing else comes without a control).
    switch (id) {
    case IdStartMenu: StartMenuClick(); break;
    case IdHighScoreMenu: HighScoreMenuClick(); break;
    case IdEndMenu: EndMenuClick(); break;
    case IdZahlMenu: ZahlMenuClick(); break;
    case IdCharsMenu: CharsMenuClick(); break;
    case IdPunktMinusMenu: PunktMinusMenuClick(); break;
    }
}

// Returns true for the game's own timer alone. Keys are handed to Strokes and still reported as
// not handled.
bool TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT &result)
{
    using tippjagd::KeyTarget;
    switch (message) {
    case WM_TIMER:
        if (wParam != Timer1Id)
            return false;
        Timer1Timer();
        result = 0;
        return true;
    // Keys that come to the window itself, which happens only while it
    // holds the focus.
    case WM_KEYDOWN:
    // With Alt held, Windows sends this message instead of WM_KEYDOWN. Its character would come as
    // WM_SYSCHAR, which is not passed on.
    case WM_SYSKEYDOWN:
        m_strokes.keyDown(KeyTarget::Form, std::uint16_t(wParam), shiftState());
        return false;
    case WM_CHAR:
        m_strokes.character(KeyTarget::Form, char16_t(wParam));
        return false;
    }
    return false;
}

LRESULT CALLBACK TForm1::buttonKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR data)
{
    using tippjagd::KeyTarget;
    auto *form = reinterpret_cast<TForm1 *>(data);
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(window, message, wParam, lParam);
        // Windows may also ask without a particular message in mind; lParam is null then.
        const auto *msg = reinterpret_cast<const MSG *>(lParam);
        if (msg && msg->message == WM_KEYDOWN) {
            // Escape is a key like any other here, not a cancel; the arrows
            // have no other control to move to.
            if (msg->wParam == VK_ESCAPE)
                code |= DLGC_WANTMESSAGE;
            // Keeps the dialog manager from moving the focus with the arrows. They then arrive
            // below as WM_KEYDOWN and are dropped there, so they reach neither the rules nor the
            // button.
            if (isArrow(msg->wParam))
                code |= DLGC_WANTARROWS;
        }
        return code;
    }
    case WM_KEYDOWN:
        if (isArrow(wParam))
            return 0;
        [[fallthrough]];
    case WM_SYSKEYDOWN:
        form->m_strokes.keyDown(KeyTarget::Button1, std::uint16_t(wParam), shiftState());
        break;
    case WM_CHAR:
        // A character outside the basic plane comes as two messages, one for each surrogate;
        // Strokes joins them.
        form->m_strokes.character(KeyTarget::Button1, char16_t(wParam));
        break;
    }
    // The button's own handling follows after the rules have seen the key, so the space bar still
    // presses it.
    return DefSubclassProc(window, message, wParam, lParam);
}

void TForm1::setTargetText(const std::string &text)
{
    setText(Label1, text);
}

void TForm1::setTimeText(const std::string &text)
{
    setText(Label2, text);
}

void TForm1::setPointsText(const std::string &text)
{
    setText(Label3, text);
}

void TForm1::setButtonCaption(const std::string &text)
{
    setText(Button1, text);
}

bool TForm1::lettersChosen() const
{
    return platform::win32::isTicked(menuItemHolder(tippjagd::layout::IdCharsMenu),
                                     tippjagd::layout::IdCharsMenu);
}

bool TForm1::deductionChosen() const
{
    return platform::win32::isTicked(menuItemHolder(tippjagd::layout::IdPunktMinusMenu),
                                     tippjagd::layout::IdPunktMinusMenu);
}

void TForm1::setTickerEnabled(bool on)
{
    // Timer1 was created with 1000 milliseconds, so one tick is one second of the game.
    Timer1.setEnabled(on);
}

void TForm1::requestFocus()
{
    // With the window active already nothing changes; otherwise it becomes
    // active and the dialog manager puts the focus back on Button1.
    if (GetActiveWindow() == handle())
        return;
    // Windows may refuse to bring the window to the front while another program is in use; the
    // call below still makes it the active window of its own thread.
    SetForegroundWindow(handle());
    SetActiveWindow(handle());
}


