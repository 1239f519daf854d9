/*
 * Builds a native window from a layout definition and runs its messages. The constructor works out
 * the scale from the font, creates the frame and then the controls in table order, so that entry i
 * of m_children belongs to entry i of m_controls. Messages enter through the static proc, which
 * finds the Form in the window's user data; dispatchMessage then offers them to handleMessage,
 * command and pointer before the dialog default. Panels and progress bars report the pointer
 * through a subclass. All scrolling goes through scrollTo, which keeps m_scroll in step with where
 * the controls lie.
 */
#include "form.h"

#include "application.h"
#include "widetext.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace platform::win32 {

namespace {

constexpr wchar_t PanelClass[] = L"TPanel";
// The definitions are laid out for 96 dpi and a font whose text is 13 pixels high; computeScale
// compares the screen with both.
constexpr int DesignDpi = 96;
constexpr int DesignTextHeight = 13;
// A subclass is known by its procedure and id together, so removal has to name the same pair as
// installation.
constexpr UINT_PTR PointerSubclass = 1;
constexpr UINT_PTR ButtonSubclass = 2;
// One click on a scroll bar's arrow, in design pixels.
constexpr int ScrollLine = 8;

// Panel window data: its definition and its font.
constexpr int PanelDefinitionSlot = 0;
// Follows the first slot directly, at byte 8 in a 64-bit build and 4 in a 32-bit one; cbWndExtra
// has to cover both.
constexpr int PanelFontSlot = int(sizeof(LONG_PTR));

// An opaque text call with no text fills the rectangle with the background colour, which needs no
// brush made and deleted. The background colour stays changed in the DC.
void fillLine(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    const RECT r = {left, top, right, bottom};
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// One bevel of the given width: the top and left lines in one colour, the
// bottom and right lines in the other, each ring one pixel further in.
void frame3D(HDC dc, RECT &r, COLORREF topLeft, COLORREF bottomRight, int width)
{
    // The right and bottom lines take the two corners where the colours meet. r shrinks with each
    // ring and ends as the area inside: width 2 on a 100 by 50 rectangle leaves 96 by 46. Rings
    // stop once a side is down to one pixel.
    for (int i = 0; i < width && r.right - r.left > 1 && r.bottom - r.top > 1; ++i) {
        fillLine(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
        fillLine(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
        fillLine(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
        fillLine(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
        InflateRect(&r, -1, -1);
    }
}

// Bevel::None leaves r untouched, so a missing bevel takes no room from the next one or from the
// text.
void bevel(HDC dc, RECT &r, layout::Bevel kind, int width)
{
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (kind == layout::Bevel::Raised)
        frame3D(dc, r, light, shadow, width);
    else if (kind == layout::Bevel::Lowered)
        frame3D(dc, r, shadow, light, width);
}

LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        // Only the handle is kept; the Form owns the font and deletes it after its windows are
        // gone.
        SetWindowLongPtrW(window, PanelFontSlot, LONG_PTR(wParam));
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(window, PanelFontSlot);
    case WM_SETTEXT: {
        // The default procedure stores the text but does not repaint the client area, hence the
        // invalidation after it.
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_ERASEBKGND:
        // WM_PAINT covers the whole client area, so erasing first would only flicker.
        return 1;
    case WM_PAINT: {
        const auto *definition = reinterpret_cast<const layout::Control *>(
            GetWindowLongPtrW(window, PanelDefinitionSlot));
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        // The definition is stored only after the panel's CreateWindowEx has returned; until then
        // the slot is zero.
        if (definition) {
            bevel(dc, r, definition->outer, definition->bevelWidth);
            bevel(dc, r, definition->inner, definition->bevelWidth);
        }
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        const int length = GetWindowTextLengthW(window);
        if (length > 0) {
            std::wstring text(std::size_t(length) + 1, L'\0');
            GetWindowTextW(window, text.data(), length + 1);
            HGDIOBJ old = SelectObject(dc, HFONT(GetWindowLongPtrW(window, PanelFontSlot)));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            DrawTextW(dc, text.c_str(), length, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SelectObject(dc, old);
        }
        EndPaint(window, &ps);
        return 0;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void registerClasses(HINSTANCE module, const std::wstring &formClass, WNDPROC formProc)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    // A class can be registered once per module, so every later form finds it here. The structure
    // is cleared again because the lookup may have written to it.
    if (!GetClassInfoExW(module, PanelClass, &wc)) {
        wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = panelProc;
        wc.cbWndExtra = 2 * sizeof(LONG_PTR);
        wc.hInstance = module;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = PanelClass;
        RegisterClassExW(&wc);
    }
    wc = {};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(module, formClass.c_str(), &wc)) {
        wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = formProc;
        // DefDlgProc keeps its own state in these extra bytes, so a class that calls it must
        // reserve them. The Form pointer lives in the user data instead and does not collide.
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hInstance = module;
        wc.hIcon = LoadIconW(module, L"MAINICON");
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = formClass.c_str();
        RegisterClassExW(&wc);
    }
}

// The extent's height is that of the font's line, not of the digit itself, so any character would
// do.
int textHeight(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, L"0", 1, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cy;
}

HFONT createFont(const char *face, int height, bool ansi)
{
    // The sign of height matters to Windows: negative asks for a character height, positive for
    // the height of the whole cell.
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       ansi ? ANSI_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       widen(face).c_str());
}

bool modifierHeld()
{
    // A negative state means the key is down. GetKeyState answers as of the message being handled,
    // so a modifier released since then still counts.
    return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

// With BS_NOTIFY a push button would report a second quick click as a
// double click and not click; every click of a button is a click here.
// The dialog manager clicks the focused button on any Enter; only Enter
// alone is a click, with Shift, Ctrl or Alt held it goes to the button as
// a key like any other.
LRESULT CALLBACK buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR)
{
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, buttonProc, ButtonSubclass);
    } else if (message == WM_LBUTTONDBLCLK) {
        message = WM_LBUTTONDOWN;
    } else if (message == WM_GETDLGCODE) {
        LRESULT code = DefSubclassProc(window, message, wParam, lParam);
        const auto *key = reinterpret_cast<const MSG *>(lParam);
        // lParam holds the message the dialog manager is about to treat, or null when it asks in
        // general. For Shift+Enter the added flag makes it leave the key to the button.
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN && modifierHeld())
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// The frame and the title bar's buttons; a form that scrolls its controls
// clips them, so that the scrolled ones repaint where they come to lie.
DWORD frameStyle(const layout::Form &definition)
{
    DWORD style = WS_CAPTION | WS_SYSMENU;
    if (definition.border == layout::Border::Sizeable)
        style |= WS_THICKFRAME;
    if (definition.minimizeButton)
        style |= WS_MINIMIZEBOX;
    if (definition.maximizeButton)
        style |= WS_MAXIMIZEBOX;
    style |= definition.autoScroll ? WS_CLIPCHILDREN : WS_CLIPSIBLINGS;
    return style;
}

Form *formOf(HWND window)
{
    // Null before WM_NCCREATE has stored the pointer and again once the destructor has cleared it.
    return reinterpret_cast<Form *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Set while CreateWindowEx runs, for the messages before WM_NCCREATE.
thread_local Form *formInCreation = nullptr;

} // namespace

// The table behind controls must outlive the form: m_controls only refers to it, and panels keep
// addresses of its entries. The scale comes first because every scaled size and font depends on
// it.
Form::Form(Application &app, const layout::Form &definition,
           std::span<const layout::Control> controls, HMENU menu)
    : m_app(app), m_controls(controls), m_stayOnTop(definition.stayOnTop),
      m_autoScroll(definition.autoScroll)
{
    const std::wstring className = widen(definition.className);
    registerClasses(app.module(), className, &Form::proc);
    computeScale(definition);

    const DWORD style = frameStyle(definition);
    const DWORD exStyle = WS_EX_CONTROLPARENT | (definition.stayOnTop ? WS_EX_TOPMOST : 0);
    // With outerSize the figures are the whole window, taken unscaled. Otherwise they are the
    // client area, scaled and then widened by the frame; that moves left and top below zero, so
    // sizes below are taken as differences.
    RECT r = {0, 0, definition.width, definition.height};
    if (!definition.outerSize) {
        r.right = scaled(definition.width);
        r.bottom = scaled(definition.height);
        AdjustWindowRectEx(&r, style, menu != nullptr, exStyle);
    }

    m_holdsFocus = layout::holdsFocusItself(m_controls);
    // The first form added is the main form, and dispatchMessage asks which one that is, so the
    // form joins the list before its window can receive messages.
    m_app.add(this);
    formInCreation = this;
    m_handle = CreateWindowExW(exStyle, className.c_str(), widen(definition.caption).c_str(),
                               style, 0, 0, r.right - r.left, r.bottom - r.top,
                               app.handle(), menu, app.module(), nullptr);
    formInCreation = nullptr;

    SendMessageW(m_handle, WM_SETFONT, WPARAM(m_formFont), FALSE);
    // Appending in table order keeps the two lists parallel, which control(), definitionOf() and
    // contentSize() rely on.
    for (const layout::Control &c : m_controls)
        m_children.push_back(createControl(c));

    if (!definition.outerSize) {
        // A menu bar that wraps takes more than the one line allowed for.
        RECT client;
        GetClientRect(m_handle, &client);
        // If 300 pixels are wanted and a wrapped menu leaves 280, the missing 20 are added to the
        // outer height.
        const int missing = scaled(definition.height) - (client.bottom - client.top);
        if (missing != 0)
            SetWindowPos(m_handle, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + missing,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Size messages during construction reach updateScrollBars too; it ignores them until this is
    // set, when the controls are all there to be measured.
    m_built = true;
    updateScrollBars();
}

Form::~Form()
{
    // The window may be gone already, as the main form's is after closing. Otherwise the user data
    // is cleared first, so that the messages of DestroyWindow go to the default procedure and not
    // to an object being destroyed.
    m_app.remove(this);
    if (IsWindow(m_handle)) {
        SetWindowLongPtrW(m_handle, GWLP_USERDATA, 0);
        DestroyWindow(m_handle);
    }
    // Deleted only after the windows that draw with them. The form's font is in the list as well.
    for (HFONT font : m_fonts)
        DeleteObject(font);
}

// At 96 dpi the scale is left alone. Elsewhere the font height follows the dpi, so -11 becomes -14
// at 120 dpi, and the text that font really gives sets the scale: if it measures 16 pixels,
// lengths grow by 16/13 and 100 becomes 123. Controls thus grow with their text and not strictly
// with the dpi.
void Form::computeScale(const layout::Form &definition)
{
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);

    m_formFontHeight = definition.font.height;
    if (dpi != DesignDpi) {
        m_formFontHeight = MulDiv(definition.font.height, dpi, DesignDpi);
        HFONT probe = createFont(definition.font.face, m_formFontHeight, definition.font.ansiCharset);
        const int height = textHeight(probe);
        DeleteObject(probe);
        // A height of zero means the measurement failed; the scale then stays as it was.
        if (height != DesignTextHeight && height > 0) {
            m_scaleNumerator = height;
            m_scaleDenominator = DesignTextHeight;
        }
    }
    m_formFont = createFont(definition.font.face, m_formFontHeight, definition.font.ansiCharset);
    m_fonts.push_back(m_formFont);
}

int Form::scaled(int value) const
{
    // MulDiv multiplies in 64 bits and rounds to the nearest whole number, where plain integer
    // division would cut off.
    return MulDiv(value, m_scaleNumerator, m_scaleDenominator);
}

// A control without a face shares the form's font. Any other gets a font of its own, kept in
// m_fonts until the destructor deletes it.
HFONT Form::makeFont(const layout::Font &font, bool formFont)
{
    if (formFont || !font.face)
        return m_formFont;
    HFONT f = createFont(font.face, scaled(font.height), font.ansiCharset);
    m_fonts.push_back(f);
    return f;
}

HWND Form::createControl(const layout::Control &c)
{
    // Only controls created so far can be found, so a parent must stand before its children in the
    // table.
    HWND parent = c.parent ? control(c.parent) : m_handle;
    // Siblings clip each other, so that one lying below another (a half of
    // the field below the bar) never paints over it.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (c.tabStop ? WS_TABSTOP : 0);
    const wchar_t *windowClass = nullptr;
    switch (c.kind) {
    case layout::Kind::Button:
        windowClass = WC_BUTTONW;
        // BS_NOTIFY makes the button report BN_SETFOCUS, on which dispatchMessage makes it the
        // default button.
        style |= BS_PUSHBUTTON | BS_NOTIFY;
        break;
    case layout::Kind::Label:
        // No SS_NOTIFY: a label lets the pointer through to what lies below.
        windowClass = WC_STATICW;
        style |= c.align == layout::Align::Right    ? SS_RIGHT
                 : c.align == layout::Align::Centre ? SS_CENTER
                                                    : SS_LEFT;
        break;
    case layout::Kind::Panel:
        windowClass = PanelClass;
        break;
    case layout::Kind::ProgressBar:
        windowClass = PROGRESS_CLASSW;
        break;
    }
    // For a child window the menu argument is its id. It comes back in the low word of WM_COMMAND,
    // so it has to fit in 16 bits.
    HWND window = CreateWindowExW(0, windowClass, widen(c.text ? c.text : "").c_str(), style,
                                  scaled(c.left), scaled(c.top), scaled(c.width), scaled(c.height),
                                  parent, reinterpret_cast<HMENU>(INT_PTR(c.id)), m_app.module(),
                                  nullptr);
    if (c.kind == layout::Kind::Panel)
        SetWindowLongPtrW(window, PanelDefinitionSlot, reinterpret_cast<LONG_PTR>(&c));
    SendMessageW(window, WM_SETFONT, WPARAM(makeFont(c.font, false)), FALSE);
    if (c.kind == layout::Kind::ProgressBar) {
        // The range goes first, because the bar limits a position to the range it has at that
        // moment.
        SendMessageW(window, PBM_SETRANGE32, WPARAM(c.minimum), LPARAM(c.maximum));
        SendMessageW(window, PBM_SETPOS, WPARAM(c.position), 0);
    }
    if (c.kind == layout::Kind::Button)
        SetWindowSubclass(window, buttonProc, ButtonSubclass, 0);
    // These windows cover the form and take its pointer messages, so the subclass passes them on
    // to pointer().
    if (c.kind == layout::Kind::Panel || c.kind == layout::Kind::ProgressBar)
        SetWindowSubclass(window, &Form::subclassProc, PointerSubclass, DWORD_PTR(this));
    // Last, since the text is measured in the font set above.
    if (c.kind == layout::Kind::Label && c.autoSize)
        fitToText(window);
    return window;
}

// Compares the characters, not the pointers, and gives the first match or null. Neither the name
// asked for nor those in the table may be null.
HWND Form::control(const char *name) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (std::string(m_controls[i].name) == name)
            return m_children[i];
    return nullptr;
}

const layout::Control *Form::definitionOf(HWND window) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i] == window)
            return &m_controls[i];
    return nullptr;
}

std::string Form::text(HWND window) const
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(std::size_t(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    // Drops the terminator that GetWindowText wrote into the extra place.
    text.resize(std::size_t(length));
    return narrow(text);
}

void Form::setText(HWND window, const std::string &text)
{
    SetWindowTextW(window, widen(text).c_str());
    // Null for a window outside the table, such as the form itself, whose caption is then simply
    // set.
    const layout::Control *c = definitionOf(window);
    if (c && c->kind == layout::Kind::Label && c->autoSize) {
        fitToText(window);
        updateScrollBars();
    }
}

void Form::fitToText(HWND label)
{
    // The local variable hides the member function of the same name, hence this->.
    std::wstring text = widen(this->text(label));
    // An empty caption keeps the height of one line.
    if (text.empty())
        text = L" ";
    HDC dc = GetDC(label);
    // A fresh DC holds the system font, so the label's own has to be selected or the size would be
    // wrong.
    HGDIOBJ old = SelectObject(dc, HFONT(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    // Only the size changes: the left edge stays, even for a label aligned to the right. The text
    // was measured as a single line.
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::show()
{
    if (!IsWindowVisible(m_handle)) {
        // Centred on the first showing only; later the form returns to where it was left. On a
        // screen 1920 wide a form of 400 starts at 760.
        if (!m_shownBefore) {
            m_shownBefore = true;
            RECT r;
            GetWindowRect(m_handle, &r);
            const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
            const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
            SetWindowPos(m_handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // A minimised form is shown as it is, without activation, and the return below leaves it
        // minimised.
        ShowWindow(m_handle, IsIconic(m_handle) ? SW_SHOWNA : SW_SHOW);
    }
    if (IsIconic(m_handle))
        return;
    SetForegroundWindow(m_handle);
    SetActiveWindow(m_handle);
    BringWindowToTop(m_handle);
}

void Form::close()
{
    // Posted and not sent, so the handler that asks for it finishes before the window closes.
    PostMessageW(m_handle, WM_CLOSE, 0, 0);
}

void Form::keepOnTop(bool onTop)
{
    if (onTop) {
        SetWindowPos(m_handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    // Another program is active: an ordinary window right above the main
    // form, below whatever lies above that.
    SetWindowPos(m_handle, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Form *main = m_app.mainForm();
    if (!main || main == this)
        return;
    // Inserting behind the window just above the main form puts this one between the two. There is
    // none when the main form is topmost in the order, and then HWND_TOP serves.
    HWND above = GetWindow(main->handle(), GW_HWNDPREV);
    if (above != m_handle)
        SetWindowPos(m_handle, above ? above : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

SIZE Form::contentSize() const
{
    // Where the controls of the form itself reach, unscrolled.
    SIZE size = {0, 0};
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // Controls inside a panel are left out, as the panel stands for them. The style bit is
        // read because IsWindowVisible would say no for every control while the form itself is
        // hidden, as it is during construction.
        if (m_controls[i].parent || !(GetWindowLongW(m_children[i], GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT r;
        GetWindowRect(m_children[i], &r);
        MapWindowPoints(HWND_DESKTOP, m_handle, reinterpret_cast<POINT *>(&r), 2);
        // Scrolling has moved the controls, so the offset is added back: a right edge at 300 with
        // 50 scrolled away reaches 350.
        size.cx = std::max(size.cx, r.right + m_scroll.x);
        size.cy = std::max(size.cy, r.bottom + m_scroll.y);
    }
    return size;
}

void Form::updateScrollBars()
{
    // The bars' own showing and hiding resizes the client area and comes
    // back here, which the flag ends.
    if (!m_autoScroll || !m_built || m_updatingScrollBars)
        return;
    m_updatingScrollBars = true;
    const SIZE content = contentSize();
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    RECT client;
    GetClientRect(m_handle, &client);
    const LONG style = GetWindowLongW(m_handle, GWL_STYLE);
    // The room there would be without bars, so the decision does not depend on which bars show
    // now.
    const int width = client.right + (style & WS_VSCROLL ? barWidth : 0);
    const int height = client.bottom + (style & WS_HSCROLL ? barHeight : 0);
    // Each bar takes room from the other direction, so one may bring the
    // other.
    bool horizontal = false;
    bool vertical = false;
    // Content of 500 by 310 in 500 by 300 with bars of 17: the first pass finds only the vertical
    // bar needed, the second sees 483 left across and adds the horizontal one.
    for (int pass = 0; pass < 2; ++pass) {
        horizontal = content.cx > width - (vertical ? barWidth : 0);
        vertical = content.cy > height - (horizontal ? barHeight : 0);
    }
    const SIZE page = {width - (vertical ? barWidth : 0), height - (horizontal ? barHeight : 0)};
    // When the form grows, an old offset can lie past the new end. With content 500, page 400 and
    // offset 150 it is drawn back to 100.
    const POINT position = {std::clamp(m_scroll.x, 0L, std::max(0L, content.cx - page.cx)),
                            std::clamp(m_scroll.y, 0L, std::max(0L, content.cy - page.cy))};
    scrollTo(position.x, position.y);
    // The system hides a bar whose page holds the whole range.
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The maximum is inclusive, so content of 500 pixels is the range 0 to 499.
    info.nMax = std::max(0L, content.cx - 1);
    info.nPage = UINT(std::max(0L, page.cx));
    info.nPos = position.x;
    SetScrollInfo(m_handle, SB_HORZ, &info, TRUE);
    info.nMax = std::max(0L, content.cy - 1);
    info.nPage = UINT(std::max(0L, page.cy));
    info.nPos = position.y;
    SetScrollInfo(m_handle, SB_VERT, &info, TRUE);
    m_updatingScrollBars = false;
}

// Serves both directions, as the codes for left and right have the same values as those for up and
// down.
void Form::scrollRequest(int bar, int request)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(m_handle, bar, &info);
    // The furthest offset that still fills the page: 499 - 400 + 1 = 100 for content of 500 and a
    // page of 400. Never below zero when everything fits.
    const int last = std::max(0, info.nMax - int(info.nPage) + 1);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP: position -= scaled(ScrollLine); break;
    case SB_LINEDOWN: position += scaled(ScrollLine); break;
    case SB_PAGEUP: position -= int(info.nPage); break;
    case SB_PAGEDOWN: position += int(info.nPage); break;
    // The tracked position is read from the structure in full; the message itself carries only 16
    // bits of it.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = last; break;
    // The end of a scroll lands here and moves nothing.
    default: return;
    }
    position = std::clamp(position, 0, last);
    if (bar == SB_HORZ)
        scrollTo(position, m_scroll.y);
    else
        scrollTo(m_scroll.x, position);
    // The system does not move the thumb by itself after a request.
    SetScrollPos(m_handle, bar, position, TRUE);
}

void Form::scrollTo(int x, int y)
{
    if (x == m_scroll.x && y == m_scroll.y)
        return;
    // The shift is old minus new, so going from 0 to 30 moves the content by -30. The child
    // windows move along, which is why contentSize adds the offset back.
    ScrollWindowEx(m_handle, m_scroll.x - x, m_scroll.y - y, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    m_scroll = {x, y};
}

// Asked before anything else in dispatchMessage; returning true ends the message there with the
// result given.
bool Form::handleMessage(UINT, WPARAM, LPARAM, LRESULT &)
{
    return false;
}

void Form::command(int, int, HWND)
{
}

void Form::pointer(HWND, UINT, POINT, bool)
{
}

bool Form::pointerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Signed on purpose: with the capture held the pointer may be left of or above the window, and
    // -5 must not turn into 65531.
    const POINT position = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const bool leftHeld = wParam & MK_LBUTTON;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // With the capture the release arrives here even when the button goes up outside the
        // window.
        SetCapture(window);
        pointer(window, message, position, true);
        return true;
    case WM_LBUTTONUP:
        // The handler hears of the release first, because ReleaseCapture sends WM_CAPTURECHANGED,
        // which calls it again. The check keeps a capture that now belongs to another window.
        pointer(window, message, position, false);
        if (GetCapture() == window)
            ReleaseCapture();
        return true;
    case WM_MOUSEMOVE:
        pointer(window, message, position, leftHeld);
        return true;
    case WM_CAPTURECHANGED:
        // This message carries no position and no button flags, so the position is a plain zero
        // and the button is asked for directly.
        pointer(window, message, POINT{0, 0}, GetKeyState(VK_LBUTTON) < 0);
        return true;
    }
    return false;
}

LRESULT CALLBACK Form::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR data)
{
    // Whatever pointer() does, the message still goes on to the control itself.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &Form::subclassProc, PointerSubclass);
    else
        reinterpret_cast<Form *>(data)->pointerMessage(window, message, wParam, lParam);
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK Form::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Form *form = formOf(window);
    if (!form && message == WM_NCCREATE && formInCreation) {
        form = formInCreation;
        // CreateWindowEx has not returned yet, but the handlers already use m_handle, so it is set
        // from the first message that reaches the form.
        form->m_handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    if (!form)
        return DefDlgProcW(window, message, wParam, lParam);
    return form->dispatchMessage(message, wParam, lParam);
}

LRESULT Form::dispatchMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handleMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_COMMAND:
        // A button that takes the focus becomes the default one, so that
        // Enter clicks the focused button however it got the focus.
        if (HIWORD(wParam) == BN_SETFOCUS && lParam) {
            // TRUE says that wParam is a window handle. command() does not see this notification.
            SendMessageW(m_handle, WM_NEXTDLGCTL, WPARAM(lParam), TRUE);
            return 0;
        }
        command(LOWORD(wParam), HIWORD(wParam), HWND(lParam));
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        pointerMessage(m_handle, message, wParam, lParam);
        break;
    case WM_SIZE:
        // A minimised form has no client area to fit; it keeps its bars and
        // position for its return.
        if (wParam != SIZE_MINIMIZED)
            updateScrollBars();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The form's own bars; controls that are scroll bars send a handle.
        if (m_autoScroll && !lParam) {
            scrollRequest(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so they are masked off.
        // Minimising the main form takes the whole application along; any other form minimises
        // alone.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && m_app.mainForm() == this) {
            m_app.minimize();
            return 0;
        }
        // Alt alone or F10 on a form without a menu bar opens the main
        // form's one for use by keyboard; Alt+Space keeps the form's own
        // system menu.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && !GetMenu(m_handle)) {
            Form *main = m_app.mainForm();
            if (main && main != this && GetMenu(main->handle())) {
                // The main form has a menu, so the message does not enter this branch a second
                // time there and reaches the default procedure.
                SendMessageW(main->handle(), WM_SYSCOMMAND, SC_KEYMENU, 0);
                return 0;
            }
        }
        break;
    case WM_ACTIVATE:
    case WM_SETFOCUS:
        // The dialog manager would hand the focus to the first control,
        // tab stop or not; where none has one the form keeps it.
        if (m_holdsFocus)
            return DefWindowProcW(m_handle, message, wParam, lParam);
        break;
    case WM_ACTIVATEAPP:
        if (m_stayOnTop && IsWindowVisible(m_handle))
            keepOnTop(wParam != FALSE);
        break;
    case WM_CLOSE:
        // Only the main form's window is destroyed. Any other is hidden, and show() can bring it
        // back with its contents and place.
        if (m_app.mainForm() == this) {
            DestroyWindow(m_handle);
        } else {
            // The main form takes the activation before this one hides:
            // hidden first, it would pass to the next window below, which
            // may be another program's.
            Form *main = m_app.mainForm();
            if (GetActiveWindow() == m_handle && main && IsWindowVisible(main->handle()))
                SetActiveWindow(main->handle());
            ShowWindow(m_handle, SW_HIDE);
        }
        return 0;
    case WM_DESTROY:
        // Ends the loop in Application::run once the main form's window goes.
        if (m_app.mainForm() == this)
            PostQuitMessage(0);
        break;
    }
    return DefDlgProcW(m_handle, message, wParam, lParam);
}

} // namespace platform::win32
