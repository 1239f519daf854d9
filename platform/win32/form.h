#pragma once

#include "platform/core/layoutdef.h"

#include <windows.h>

#include <span>
#include <string>
#include <vector>

namespace platform::win32 {

class Application;

// A form built from its definition: a top-level window owned by the
// application window, framed as the definition asks, run by the dialog
// manager (focus, default button, Tab and arrow keys), with every control a
// child window named by its id.
// Definitions are laid out at 96 dpi for a form font 13 pixels high; on a
// screen of another resolution the form font is scaled by the resolutions
// and, where its text height then differs from 13, the client area and
// every control with its own font by that height : 13.
class Form {
public:
    // The menu bar, where the form has one, is the form's from here on.
    Form(Application &app, const layout::Form &definition,
         std::span<const layout::Control> controls, HMENU menu = nullptr);
    virtual ~Form();
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    HWND handle() const { return m_handle; }
    Application &application() const { return m_app; }
    HWND control(const char *name) const;
    const layout::Control *definitionOf(HWND control) const;

    // Text of the form or of a control, UTF-8; a label that sizes itself
    // follows its new text with its left edge fixed.
    std::string text(HWND window) const;
    void setText(HWND window, const std::string &text);

    // Shows the form without making it modal, centred on the screen the
    // first time, and brings it to the front as the active window; a
    // minimised form stays minimised.
    void show();
    // As the close button: the main form ends the loop, any other hides.
    void close();
    // Whether the form itself holds the focus while it is active, which it
    // does where no control has a tab stop; its keys are then its own, not
    // the dialog manager's.
    bool holdsFocus() const { return m_holdsFocus; }

    // The scaling rule's factor as numerator and denominator (13 : 13 where
    // nothing is scaled), and the form font's height.
    int scaleNumerator() const { return m_scaleNumerator; }
    int scaleDenominator() const { return m_scaleDenominator; }
    int scaled(int value) const;
    int formFontHeight() const { return m_formFontHeight; }

protected:
    // Return true where the message is handled, with its result.
    virtual bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);
    // A click or a key on a button, a menu choice.
    virtual void command(int id, int code, HWND control);
    // Pointer messages of the form and of its controls that are not buttons
    // (WM_MOUSEMOVE, the left button's, WM_CAPTURECHANGED); the position in
    // the window's own client coordinates, leftHeld as the message has it
    // (MK_LBUTTON). The left button captures the pointer for the window it
    // went down on until its release.
    virtual void pointer(HWND window, UINT message, POINT position, bool leftHeld);

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    LRESULT dispatchMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool pointerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void computeScale(const layout::Form &definition);
    HFONT makeFont(const layout::Font &font, bool formFont);
    HWND createControl(const layout::Control &control);
    void fitToText(HWND label);
    void keepOnTop(bool onTop);
    SIZE contentSize() const;
    void updateScrollBars();
    void scrollRequest(int bar, int request);
    void scrollTo(int x, int y);

    Application &m_app;
    std::span<const layout::Control> m_controls;
    HWND m_handle = nullptr;
    bool m_stayOnTop;
    bool m_autoScroll;
    bool m_holdsFocus = false;
    bool m_built = false;
    bool m_updatingScrollBars = false;
    POINT m_scroll = {0, 0};
    bool m_shownBefore = false;
    int m_formFontHeight = 0;
    int m_scaleNumerator = 13;
    int m_scaleDenominator = 13;
    HFONT m_formFont = nullptr;
    std::vector<HFONT> m_fonts;
    std::vector<HWND> m_children;
};

} // namespace platform::win32
