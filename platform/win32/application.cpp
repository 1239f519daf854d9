#include "application.h"

#include "platform/core/error.h"
#include "form.h"
#include "widetext.h"

#include "platform/core/text.h"

#include <commctrl.h>

#include <algorithm>

namespace platform::win32 {

namespace {

constexpr wchar_t ClassName[] = L"TApplication";
constexpr UINT ActivateTopForm = WM_APP + 1;

} // namespace

Application::Application(HINSTANCE module)
    : m_module(module ? module : GetModuleHandleW(nullptr))
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Application::proc;
    wc.hInstance = m_module;
    wc.hIcon = LoadIconW(m_module, L"MAINICON");
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = ClassName;
    RegisterClassExW(&wc);

    // No size, in the middle of the screen: nothing of it shows but its
    // task-bar button, which restores from and minimises to the centre.
    m_handle = CreateWindowExW(0, ClassName, L"",
                               WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                               GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2,
                               0, 0, nullptr, nullptr, m_module, nullptr);
    SetWindowLongPtrW(m_handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The title where the program sets none.
    useProgramTitle();
}

Application::~Application()
{
    SetWindowLongPtrW(m_handle, GWLP_USERDATA, 0);
    DestroyWindow(m_handle);
}

void Application::setTitle(const std::string &title)
{
    SetWindowTextW(m_handle, widen(title).c_str());
}

std::string Application::title() const
{
    wchar_t buffer[256] = {};
    GetWindowTextW(m_handle, buffer, 256);
    return narrow(buffer);
}

std::string Application::programTitle(const std::wstring &path)
{
    return platform::programTitle(narrow(path));
}

void Application::useProgramTitle()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    setTitle(programTitle(path));
}

void Application::minimize()
{
    // The system hides owned windows with their minimised owner; doing it
    // first keeps that true where it does not.
    ShowOwnedPopups(m_handle, FALSE);
    ShowWindow(m_handle, SW_MINIMIZE);
}

void Application::restore()
{
    ShowWindow(m_handle, SW_RESTORE);
    ShowOwnedPopups(m_handle, TRUE);
    activateTopForm();
}

void Application::showError(const std::string &message)
{
    HWND owner = GetActiveWindow();
    if (!owner || !formOf(owner))
        owner = m_handle;
    MessageBoxW(owner, widen(platform::errorText(message)).c_str(), widen(title()).c_str(),
                MB_OK | MB_ICONERROR);
}

void Application::showMainForm()
{
    ShowWindow(m_handle, SW_SHOWNOACTIVATE);
    if (Form *form = mainForm())
        form->show();
}

void Application::dispatch(MSG &message)
{
    // A form that holds the focus itself has no control to move to or to
    // click: Tab, the arrows, Enter and Escape are nothing there.
    if (Form *form = formOf(GetAncestor(message.hwnd, GA_ROOT)))
        if (!form->holdsFocus() && IsDialogMessageW(form->handle(), &message))
            return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int Application::run()
{
    showMainForm();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        dispatch(message);
    return int(message.wParam);
}

void Application::add(Form *form)
{
    m_forms.push_back(form);
}

void Application::remove(Form *form)
{
    m_forms.erase(std::remove(m_forms.begin(), m_forms.end(), form), m_forms.end());
}

Form *Application::formOf(HWND window) const
{
    for (Form *form : m_forms)
        if (form->handle() == window)
            return form;
    return nullptr;
}

void Application::activateTopForm()
{
    if (IsIconic(m_handle))
        return;
    // The form highest in the stacking order takes the activation that the
    // application window received.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (formOf(w) && IsWindowVisible(w) && IsWindowEnabled(w) && !IsIconic(w)) {
            SetActiveWindow(w);
            return;
        }
    }
}

LRESULT CALLBACK Application::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *app = reinterpret_cast<Application *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (app) {
        switch (message) {
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
            case SC_MINIMIZE:
                app->minimize();
                return 0;
            case SC_RESTORE:
                app->restore();
                return 0;
            }
            break;
        case WM_CLOSE:
            // The task-bar button's close command closes the main form.
            if (Form *form = app->mainForm())
                form->close();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
                PostMessageW(window, ActivateTopForm, 0, 0);
            break;
        case ActivateTopForm:
            if (GetActiveWindow() == window)
                app->activateTopForm();
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace platform::win32
