#pragma once

// What the Windows window tests share: the loop run until a condition holds
// (with a deadline), real input through SendInput, reading windows back,
// and a watcher that answers message boxes.

#include "platform/win32/application.h"
#include "platform/core/layoutdef.h"

#include <windows.h>

#include <functional>
#include <optional>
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
// As settle, and besides until the X server under Wine has answered all
// that this thread asked of it (a window mapped, the focus moved) and the
// answers are handled. The X focus coming to a window brings the X
// server's view of the keyboard, which Wine takes over, and the X server
// never sees a key pressed through SendInput: a key held while such an
// answer is still on its way reads as released once it lands. Before a
// key is held after windows were shown, hidden or activated, this runs.
// It leaves the pointer where it was.
void settleDisplay(platform::win32::Application &app);

// Input as the keyboard and the mouse give it.
void keyDown(WORD vk);
void keyUp(WORD vk);
void tap(WORD vk);
// A key tapped while the given keys (Shift, Ctrl, Alt...) are held, released
// again in the reverse order.
void chord(const std::vector<WORD> &held, WORD vk);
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
// The pixels of a window's rectangle, row by row: as it shows in its
// top-level window once every pending paint is done, and as the window
// draws itself alone (PrintWindow), with nothing of its siblings over it.
std::vector<COLORREF> shown(HWND window);
std::vector<COLORREF> drawnAlone(HWND window);
// The rows of a window's pixels in which two readings differ.
std::vector<int> differingRows(HWND window, const std::vector<COLORREF> &a,
                               const std::vector<COLORREF> &b);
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

// Alt held over a key, as for Alt+F4 and Alt+Space.
void altWith(WORD vk);

// A built program started in a process of its own, as a double click
// starts it, on the test's display and prefix; ended by force if it still
// runs when this goes.
class StartedProgram {
public:
    // A path as the build names it; a Unix path lies on the current drive.
    explicit StartedProgram(const std::string &path);
    ~StartedProgram();
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    bool running() const;
    DWORD id() const { return m_process.dwProcessId; }
    HANDLE handle() const { return m_process.hProcess; }
    // Waits until the condition holds or the deadline passes, checking
    // again at once when the program ends; tells whether it held.
    bool waitUntil(const Condition &condition, DWORD timeoutMs = 10000) const;
    // The program's visible top-level window of that class and caption,
    // once it shows; nullptr at the deadline or when the program ends.
    HWND waitForWindow(const wchar_t *className, const std::string &caption,
                       DWORD timeoutMs = 30000) const;
    // Its top-level window of that class, shown or not.
    HWND window(const wchar_t *className) const;
    // Its exit code once it has ended; nothing at the deadline.
    std::optional<DWORD> waitForExit(DWORD timeoutMs = 30000) const;
    // The paths of the modules it has loaded.
    std::vector<std::wstring> modules() const;
    // The window that holds the focus in the program's user-interface
    // thread, and its active window.
    GUITHREADINFO threadState() const;

private:
    PROCESS_INFORMATION m_process = {};
};
// Whether the program runs as a process of the test's own width: a 32-bit
// program as a 32-bit (WoW64) process beside a 32-bit test, a 64-bit one
// as a native one beside a 64-bit test.
bool sameWidth(const StartedProgram &program);
// The full path of the module of that file name (in capitals) that the
// program has loaded, in capitals; empty where it has none.
std::wstring loadedModule(const StartedProgram &program, const std::wstring &fileName);

// A SetTimer that finds no timer left. A function of the system's calling
// convention: a lambda would be a cdecl one on 32-bit x86.
UINT_PTR WINAPI noTimerLeft(HWND, UINT_PTR, UINT, TIMERPROC);

std::string className(HWND window);
// The window class a control of that kind is made of.
const char *windowClassOf(platform::layout::Kind kind);
// The centre of a window on the screen.
POINT centreOf(HWND window);
// The value of an option "--name=value" of the command line, taken out of
// it so that the test framework does not see it; empty where none is.
std::string takeOption(int &argc, char **argv, const std::string &name);

// Runs the tests in a child process started while the user's screen
// resolution reads dpi (Wine's LogPixels), then puts the setting back.
// Returns -1 in the child itself, where the tests are to run.
int relaunchAtDpi(int dpi);

} // namespace wintest
