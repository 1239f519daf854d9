#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace platform::win32 {

class Form;

// The application object: a window of no size that owns every form and
// carries the task-bar button and the application's title, the default
// error handler and the message loop with the dialog manager's keys.
class Application {
public:
    explicit Application(HINSTANCE module = nullptr);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    HINSTANCE module() const { return m_module; }
    HWND handle() const { return m_handle; }

    // The text of the task-bar button and the caption of error boxes.
    void setTitle(const std::string &title);
    std::string title() const;
    // The title made from a program file's name (platform/core/text.h).
    static std::string programTitle(const std::wstring &path);
    void useProgramTitle();

    // The first form created.
    Form *mainForm() const { return m_forms.empty() ? nullptr : m_forms.front(); }

    // Minimises the whole application: every form goes with the task-bar
    // button; restoring brings them back.
    void minimize();
    void restore();

    // The default error handler: a box with the error icon and OK, titled
    // with the application's title; the message loop goes on.
    void showError(const std::string &message);

    // Runs one event handler; whatever it throws ends it there and is shown.
    template <typename Handler>
    void guarded(Handler &&handler)
    {
        try {
            std::forward<Handler>(handler)();
        } catch (const std::exception &e) {
            showError(e.what());
        }
    }

    // Shows the task-bar button and the main form.
    void showMainForm();
    // One message of the loop: dialog keys go to the form they are meant
    // for, the rest is translated and dispatched.
    void dispatch(MSG &message);
    // Shows the main form and runs the loop until it is closed.
    int run();

private:
    friend class Form;
    void add(Form *form);
    void remove(Form *form);
    Form *formOf(HWND window) const;
    void activateTopForm();
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE m_module;
    HWND m_handle = nullptr;
    std::vector<Form *> m_forms;
};

} // namespace platform::win32
