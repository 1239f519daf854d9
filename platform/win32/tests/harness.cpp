/*
 * Drives real windows from a test and reads back what they show. Keyboard and mouse input goes
 * through SendInput into the system's queue, so its effect is seen only after the application's
 * messages have been pumped by pumpUntil or by settle, which builds on it. Text, positions, fonts
 * and pixels are then read directly from the window handles. Message boxes run their own modal
 * loop, so a thread timer finds, records and answers them, with the active watcher and the boxes
 * already answered held in file-wide state. A window on a second thread and a separately started
 * process serve for tests that need another program, and the process is polled with time limits.
 */
#include "harness.h"

#include "platform/win32/widetext.h"

#include <tlhelp32.h>

#include <algorithm>
#include <set>

namespace wintest {

using platform::win32::narrow;

// Set when pumpUntil takes WM_QUIT out of the queue; nothing here resets it, so a test that looks
// for a new quit clears it first.
bool quitSeen = false;

// The condition is tested after each dispatched message, so a state that lasts only until the next
// message is still noticed; messages may therefore remain queued on return. With a timeout of 0
// the queue is still emptied and the condition tested once more.
bool pumpUntil(platform::win32::Application &app, const Condition &condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is noted and not dispatched, and pumping goes on, so messages behind it are
            // still handled.
            if (message.message == WM_QUIT) {
                quitSeen = true;
                continue;
            }
            app.dispatch(message);
            if (condition())
                return true;
        }
        if (condition())
            return true;
        // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 gives
        // 32.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        // Waits for new messages, but at most 20 ms, so that a condition which changes without a
        // message is noticed too. With 5 ms left it waits no more than 5.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(timeoutMs - elapsed, 20),
                                  QS_ALLINPUT);
    }
}

void settle(platform::win32::Application &app, DWORD timeoutMs)
{
    // The high word tells what is in the queue now. Timers and paint requests are not asked for,
    // so a running timer cannot keep the queue from counting as settled. Running out of time is
    // not reported.
    pumpUntil(app, [] {
        return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0;
    }, timeoutMs);
}

void settleDisplay(platform::win32::Application &app)
{
    settle(app);
    // For a move that SendInput gives, Wine grabs the X pointer before it
    // warps it: a round trip, so once the move returns, the answers to all
    // asked before it are in, for settle to handle. Twice, because Wine
    // answers a window's map with the X focus, whose answer comes later.
    POINT at;
    GetCursorPos(&at);
    // One pixel to the left, or to the right at the screen's left edge, so that the pointer really
    // moves and then returns to where it was.
    const POINT beside = {at.x > 0 ? at.x - 1 : at.x + 1, at.y};
    for (int round = 0; round < 2; ++round) {
        mouseTo(beside);
        mouseTo(at);
        settle(app);
    }
}

namespace {

void sendKey(WORD vk, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    // The scan code goes along with the virtual key, as a real keyboard gives both.
    input.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void sendMouse(POINT screen, DWORD flags)
{
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute positions run over 65536 steps across the primary screen, whatever its size; adding
    // half the width rounds to the nearest step. At 1024 pixels, x = 100 gives (6553600 + 512) /
    // 1024 = 6400.
    input.mi.dx = LONG((screen.x * 65536 + w / 2) / w);
    input.mi.dy = LONG((screen.y * 65536 + h / 2) / h);
    // Every event carries its position, so a button press takes place at the given point.
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    SendInput(1, &input, sizeof input);
}

POINT cursor()
{
    POINT p;
    GetCursorPos(&p);
    return p;
}

} // namespace

void keyDown(WORD vk)
{
    sendKey(vk, 0);
}

void keyUp(WORD vk)
{
    sendKey(vk, KEYEVENTF_KEYUP);
}

void tap(WORD vk)
{
    keyDown(vk);
    keyUp(vk);
}

// Keys are released in reverse order: Ctrl and Shift held with Tab gives Ctrl, Shift and Tab down,
// then Tab, Shift and Ctrl up.
void chord(const std::vector<WORD> &held, WORD vk)
{
    for (WORD key : held)
        keyDown(key);
    tap(vk);
    for (auto key = held.rbegin(); key != held.rend(); ++key)
        keyUp(*key);
}

void altWith(WORD vk)
{
    chord({VK_MENU}, vk);
}

void mouseTo(POINT screen)
{
    sendMouse(screen, 0);
}

void mouseTo(HWND window, POINT client)
{
    ClientToScreen(window, &client);
    mouseTo(client);
}

void mouseButton(DWORD flags)
{
    // The event always includes a move, so the present position is passed to leave the pointer in
    // place.
    sendMouse(cursor(), flags);
}

std::string windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // One character more for the terminating null that GetWindowTextW writes; the resize below
    // drops it again.
    std::wstring text(std::size_t(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(std::size_t(length));
    return narrow(text);
}

RECT rectInParent(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    // GA_PARENT gives the desktop for a top-level window, even an owned one, so its rectangle
    // stays in screen coordinates.
    if (HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow())
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

SIZE clientSize(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// Walks up the Z order from b, so it compares siblings only; a window is not above itself.
bool isAbove(HWND a, HWND b)
{
    for (HWND w = GetWindow(b, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
        if (w == a)
            return true;
    return false;
}

namespace {

// A DC's pixels in the given rectangle, read through a 32-bit DIB.
std::vector<COLORREF> pixelsOf(HDC source, RECT r)
{
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top one; otherwise the rows would come out upside down and
    // differingRows would count from the bottom.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC memory = CreateCompatibleDC(source);
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, r.left, r.top, SRCCOPY);
    // GDI may batch its drawing; the copy has to be finished before the bits are read directly.
    GdiFlush();
    std::vector<COLORREF> pixels(std::size_t(width) * std::size_t(height));
    const auto *words = static_cast<const DWORD *>(bits);
    // At 32 bits the rows have no padding, so one index serves both arrays. A DIB holds red in the
    // higher byte and COLORREF in the lowest: 0x00FF8000 becomes 0x000080FF.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = RGB((words[i] >> 16) & 0xFF, (words[i] >> 8) & 0xFF, words[i] & 0xFF);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

} // namespace

std::vector<COLORREF> shown(HWND window)
{
    HWND top = GetAncestor(window, GA_ROOT);
    // Paints only what is already invalid; nothing is invalidated here, so a missing repaint still
    // shows in the pixels.
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT *>(&r), 2);
    HDC dc = GetDC(top);
    std::vector<COLORREF> pixels = pixelsOf(dc, r);
    ReleaseDC(top, dc);
    return pixels;
}

// Has the window draw itself into a bitmap, so windows lying over it leave no trace. The result
// covers the window rectangle, as shown does, so the two can be compared row by row.
std::vector<COLORREF> drawnAlone(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    OffsetRect(&r, -r.left, -r.top);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen, since a new memory DC holds a monochrome bitmap and would
    // give a bitmap without colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    PrintWindow(window, memory, 0);
    std::vector<COLORREF> pixels = pixelsOf(memory, r);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Rows are cut by the window's present width, so both readings must have been taken at that width.
// With width 10, readings of 50 and 40 pixels give 5 rows, and row 4 differs because the second
// lacks it.
std::vector<int> differingRows(HWND window, const std::vector<COLORREF> &a,
                               const std::vector<COLORREF> &b)
{
    RECT r;
    GetWindowRect(window, &r);
    const std::size_t width = std::size_t(r.right - r.left);
    std::vector<int> rows;
    const std::size_t height = width ? std::max(a.size(), b.size()) / width : 0;
    for (std::size_t row = 0; row < height; ++row) {
        const std::size_t begin = row * width;
        const std::size_t end = begin + width;
        // A row that one reading lacks differs as well.
        if (end > a.size() || end > b.size()
            || !std::equal(a.begin() + long(begin), a.begin() + long(end), b.begin() + long(begin)))
            rows.push_back(int(row));
    }
    return rows;
}

LOGFONTW fontOf(HWND window)
{
    LOGFONTW font = {};
    // A window that uses the system font answers with null; the structure then stays zeroed.
    GetObjectW(HFONT(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

int textHeight(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, L"0", 1, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The height is that of the font's line, not of the digit drawn.
    return size.cy;
}

namespace {

// A timer procedure gets no pointer of its own, so check finds its watcher here; one watcher is
// served at a time.
BoxWatcher *activeWatcher = nullptr;
// Keeps a box that is still open at the next tick from being recorded and answered twice.
std::set<HWND> answered;

BOOL CALLBACK readBoxPart(HWND child, LPARAM data)
{
    auto &box = *reinterpret_cast<SeenBox *>(data);
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"Static") != 0)
        return TRUE;
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        // System icons are shared, so loading the error icon again gives the same handle to
        // compare with.
        box.errorIcon = HICON(SendMessageW(child, STM_GETICON, 0, 0))
                        == LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR));
    } else if (GetWindowTextLengthW(child) > 0) {
        box.text = windowText(child);
    }
    return TRUE;
}

BOOL CALLBACK findBox(HWND window, LPARAM data)
{
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    // #32770 is the system's dialog class, which message boxes use.
    if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window) || answered.count(window))
        return TRUE;
    SeenBox box;
    box.caption = windowText(window);
    EnumChildWindows(window, readBoxPart, LPARAM(&box));
    reinterpret_cast<std::vector<SeenBox> *>(data)->push_back(box);
    answered.insert(window);
    // Posted rather than sent, so the enumeration and the timer callback finish before the box
    // closes; the parameters are those of a click on OK.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(window, IDOK)));
    return TRUE;
}

} // namespace

BoxWatcher::BoxWatcher()
{
    activeWatcher = this;
    // Window handles can be reused, so those of an earlier watcher must not hide new boxes.
    answered.clear();
    // A thread timer: its ticks come through the box's own modal loop too.
    m_timer = SetTimer(nullptr, 0, 20, &BoxWatcher::check);
}

BoxWatcher::~BoxWatcher()
{
    KillTimer(nullptr, m_timer);
    activeWatcher = nullptr;
}

void CALLBACK BoxWatcher::check(HWND, UINT, UINT_PTR, DWORD)
{
    // KillTimer leaves ticks that are already queued, so one may still arrive after the watcher is
    // gone.
    if (activeWatcher)
        EnumThreadWindows(GetCurrentThreadId(), findBox, LPARAM(&activeWatcher->m_boxes));
}

OtherProgram::OtherProgram()
{
    m_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, &OtherProgram::run, this, 0, nullptr);
    // Once the event is set, the window exists and m_window is valid for the destructor.
    WaitForSingleObject(m_ready, 10000);
}

OtherProgram::~OtherProgram()
{
    // Only the thread that created a window can destroy it, so the request is posted there. The
    // thread uses this object and must end before the handles are closed.
    PostMessageW(m_window, WM_CLOSE, 0, 0);
    WaitForSingleObject(m_thread, 10000);
    CloseHandle(m_thread);
    CloseHandle(m_ready);
}

DWORD WINAPI OtherProgram::run(void *self)
{
    auto *other = static_cast<OtherProgram *>(self);
    other->m_window = CreateWindowExW(0, L"STATIC", L"Anderes Programm",
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 100, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other->m_window);
    SetEvent(other->m_ready);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A posted message can be caught in the loop itself; leaving it here needs no WM_QUIT,
        // which the Static class would not post.
        if (message.message == WM_CLOSE && message.hwnd == other->m_window) {
            DestroyWindow(other->m_window);
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

// Has SetTimer's signature and reports its failure value, as when the system has no timer to give.
UINT_PTR WINAPI noTimerLeft(HWND, UINT_PTR, UINT, TIMERPROC)
{
    return 0;
}

std::string className(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return narrow(name);
}

const char *windowClassOf(platform::layout::Kind kind)
{
    switch (kind) {
    case platform::layout::Kind::Button: return "Button";
    case platform::layout::Kind::Label: return "Static";
    case platform::layout::Kind::Panel: return "TPanel";
    case platform::layout::Kind::ProgressBar: return "msctls_progress32";
    }
    return "";
}

POINT centreOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Takes the option out of argv and closes the gap, keeping the order: "t --dpi=120 -v" with name
// "dpi" gives "120" and leaves "t -v". The last of several wins; an absent option and an empty
// value both give an empty string.
std::string takeOption(int &argc, char **argv, const std::string &name)
{
    const std::string prefix = "--" + name + "=";
    std::string value;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.compare(0, prefix.size(), prefix) == 0)
            value = argument.substr(prefix.size());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

StartedProgram::StartedProgram(const std::string &path)
{
    const std::wstring given = platform::win32::widen(path);
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(given.c_str(), MAX_PATH, full, nullptr);
    // Quoted so that a path with spaces stays one argument; CreateProcessW needs a writable buffer
    // for it.
    std::wstring commandLine = L"\"" + std::wstring(full) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(full, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &m_process))
        m_process = {};
}

StartedProgram::~StartedProgram()
{
    if (!m_process.hProcess)
        return;
    if (running()) {
        TerminateProcess(m_process.hProcess, 1);
        // TerminateProcess returns before the process has ended.
        WaitForSingleObject(m_process.hProcess, 10000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

bool StartedProgram::running() const
{
    // A process handle is signalled once the process ends, so a timeout at zero wait means it
    // still runs.
    return m_process.hProcess && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

namespace {

struct WindowSearch {
    DWORD process;
    const wchar_t *className;
    HWND found = nullptr;
};

BOOL CALLBACK findProgramWindow(HWND window, LPARAM data)
{
    auto &search = *reinterpret_cast<WindowSearch *>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (process != search.process || lstrcmpW(name, search.className) != 0)
        return TRUE;
    search.found = window;
    // Stops the enumeration at the first match.
    return FALSE;
}

} // namespace

HWND StartedProgram::window(const wchar_t *className) const
{
    WindowSearch search = {m_process.dwProcessId, className};
    EnumWindows(findProgramWindow, LPARAM(&search));
    return search.found;
}

bool StartedProgram::waitUntil(const Condition &condition, DWORD timeoutMs) const
{
    // Between checks it wakes as soon as the program ends.
    const DWORD start = GetTickCount();
    // Tested before the clock is looked at, so a timeout of 0 still gives one test.
    bool held = condition();
    while (!held && GetTickCount() - start < timeoutMs) {
        if (m_process.hProcess)
            WaitForSingleObject(m_process.hProcess,
                                std::min<DWORD>(timeoutMs - (GetTickCount() - start), 20));
        held = condition();
    }
    return held;
}

HWND StartedProgram::waitForWindow(const wchar_t *className, const std::string &caption,
                                   DWORD timeoutMs) const
{
    HWND found = nullptr;
    waitUntil([&] {
        HWND w = window(className);
        if (w && IsWindowVisible(w) && windowText(w) == caption)
            found = w;
        // A program that has ended will open no window, so the wait stops early and the result is
        // null.
        return found || !running();
    }, timeoutMs);
    return found;
}

// No value means that the program never started or still runs after the timeout, which keeps both
// apart from every exit code.
std::optional<DWORD> StartedProgram::waitForExit(DWORD timeoutMs) const
{
    if (!m_process.hProcess || WaitForSingleObject(m_process.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

std::vector<std::wstring> StartedProgram::modules() const
{
    std::vector<std::wstring> paths;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, m_process.dwProcessId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return paths;
    MODULEENTRY32W module = {};
    // Module32FirstW fails unless the size is set.
    module.dwSize = sizeof module;
    for (BOOL more = Module32FirstW(snapshot, &module); more;
         more = Module32NextW(snapshot, &module))
        paths.push_back(module.szExePath);
    CloseHandle(snapshot);
    return paths;
}

// Besides comparing the two processes, requires that this one's WOW64 state agrees with its
// pointer size: 4 bytes under WOW64, or 8 bytes outside it.
bool sameWidth(const StartedProgram &program)
{
    BOOL programWow64 = FALSE, ownWow64 = FALSE;
    return IsWow64Process(program.handle(), &programWow64)
           && IsWow64Process(GetCurrentProcess(), &ownWow64) && programWow64 == ownWow64
           && bool(ownWow64) == (sizeof(void *) == 4);
}

// Paths are turned to upper case before comparing, so fileName must be given in upper case, and
// the path returned is too. The leading backslash makes the whole name match: USER32.DLL does not
// find MYUSER32.DLL.
std::wstring loadedModule(const StartedProgram &program, const std::wstring &fileName)
{
    const std::wstring ending = L"\\" + fileName;
    for (std::wstring path : program.modules()) {
        CharUpperBuffW(path.data(), DWORD(path.size()));
        if (path.size() > ending.size()
            && path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
            return path;
    }
    return {};
}

GUITHREADINFO StartedProgram::threadState() const
{
    GUITHREADINFO info = {};
    // GetGUIThreadInfo requires the size; where it fails, the other fields stay zero.
    info.cbSize = sizeof info;
    GetGUIThreadInfo(m_process.dwThreadId, &info);
    return info;
}

// Returns -1 where the screen already has the wanted resolution and the caller can go on itself;
// otherwise the same command line is run again under the changed setting and its exit code is
// returned.
int relaunchAtDpi(int dpi)
{
    HDC dc = GetDC(nullptr);
    const int current = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    if (current == dpi)
        return -1;

    constexpr wchar_t Key[] = L"Control Panel\\Desktop";
    DWORD old = 0;
    DWORD size = sizeof old;
    const bool hadOld = RegGetValueW(HKEY_CURRENT_USER, Key, L"LogPixels", RRF_RT_REG_DWORD,
                                     nullptr, &old, &size) == ERROR_SUCCESS;
    const DWORD wanted = DWORD(dpi);
    RegSetKeyValueW(HKEY_CURRENT_USER, Key, L"LogPixels", REG_DWORD, &wanted, sizeof wanted);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // Together with handle inheritance below, this sends the second run's output to where this
    // one's goes.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = GetCommandLineW();
    // Stands as a failure if the process cannot be created.
    DWORD exitCode = 1;
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        // The setting must stay changed for the whole second run, so it is restored only after
        // that has ended.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }

    // A value that did not exist before is deleted again, not written back as 0.
    if (hadOld)
        RegSetKeyValueW(HKEY_CURRENT_USER, Key, L"LogPixels", REG_DWORD, &old, sizeof old);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, Key, L"LogPixels");
    return int(exitCode);
}

} // namespace wintest
