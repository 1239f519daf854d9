#pragma once

// What the Windows window tests share: the loop run until a condition holds
// (with a deadline), real input through SendInput, reading windows back,
// and a watcher that answers message boxes.

#include "platform-win32/application.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

using Condition = std::function<bool()>;

// Runs the application's loop until the condition holds or the deadline
// passes; tells whether it held.
bool pumpUntil(platform::win32::Application &app, const Condition &condition,
               DWORD timeoutMs = 5000);
// Whether the loop has met WM_QUIT; the test clears it.
extern bool quitSeen;
// Runs the loop until no input, posted or sent message is waiting.
void settle(platform::win32::Application &app, DWORD timeoutMs = 5000);

// Input as the keyboard and the mouse give it.
void keyDown(WORD vk);
void keyUp(WORD vk);
void tap(WORD vk);
// A key going down again while held, as the key repeat sends it.
void mouseTo(POINT screen);
void mouseTo(HWND window, POINT client);
void mouseButton(DWORD flags); // MOUSEEVENTF_LEFTDOWN ...

std::string windowText(HWND window);
// The window's rectangle in its parent's client coordinates (the screen's
// for a top-level window).
RECT rectInParent(HWND window);
SIZE clientSize(HWND window);
// Whether a lies above b in the stacking order of top-level windows.
bool isAbove(HWND a, HWND b);
// The font a control draws with, as asked for.
LOGFONTW fontOf(HWND window);
// The text height of a font, measured on a digit.
int textHeight(HFONT font);

// While it lives, every message box of this thread is read and answered
// with OK.
struct SeenBox {
    std::string caption;
    std::string text;
    bool errorIcon = false;
};
class BoxWatcher {
public:
    BoxWatcher();
    ~BoxWatcher();
    BoxWatcher(const BoxWatcher &) = delete;
    BoxWatcher &operator=(const BoxWatcher &) = delete;
    const std::vector<SeenBox> &boxes() const { return m_boxes; }

private:
    static void CALLBACK check(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR m_timer;
    std::vector<SeenBox> m_boxes;
};

// Makes another thread's window the active one, as another program would
// be, for as long as it lives.
class OtherProgram {
public:
    OtherProgram();
    ~OtherProgram();
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;
    HWND window() const { return m_window; }

private:
    static DWORD WINAPI run(void *self);
    HANDLE m_thread = nullptr;
    HANDLE m_ready = nullptr;
    HWND m_window = nullptr;
};

// Runs the tests in a child process started while the user's screen
// resolution reads dpi (Wine's LogPixels), then puts the setting back.
// Returns -1 in the child itself, where the tests are to run.
int relaunchAtDpi(int dpi);

} // namespace wintest
