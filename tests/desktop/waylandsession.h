#pragma once

#include "buses.h"
#include "swayipc.h"

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A Wayland desktop of the test's own: sway on its headless backend (as an
// unprivileged user where the test runs as root, since sway refuses root),
// a keyboard and a pointer of the test's own on its seat (wlinput), and the
// session and accessibility buses. Programs started with its environment
// run on Qt's Wayland platform there; wtype types, wlinput moves, clicks and
// presses keys; sway's IPC tells where the windows are and which has the
// focus.
class WaylandSession
{
public:
    WaylandSession() = default;
    ~WaylandSession();
    WaylandSession(const WaylandSession &) = delete;
    WaylandSession &operator=(const WaylandSession &) = delete;

    // Empty when all is up, else what failed.
    QString start();

    // Readies a program for this desktop: the environment of a Qt program on
    // the Wayland platform, and an end together with the test.
    void prepare(QProcess &program) const;
    QProcessEnvironment environment() const { return m_env; }
    QDBusConnection accessibilityBus() const;
    QSize screenSize() const { return {1024, 768}; }

    // Runs wtype with these arguments, such as {"-k", "Return"}.
    bool wtype(const QStringList &args) const;
    // Starts wtype without waiting, for a key held down while the test reads.
    bool wtypeDetached(const QStringList &args, QProcess &process) const;
    // "move X Y", "down", "up" or "click" to the pointer, or "key CODE" to
    // the keyboard, once sway has it.
    bool input(const QString &command);

    SwayIpc &sway() { return m_ipc; }

private:
    QString startSway();
    QString startInput();

    QTemporaryDir m_dir;
    QString m_swayRuntime;
    QString m_waylandSocket;
    QProcess m_sway;
    QProcess m_input;
    SwayIpc m_ipc;
    std::unique_ptr<AccessibilityBuses> m_buses = std::make_unique<AccessibilityBuses>();
    QProcessEnvironment m_env;
    QProcessEnvironment m_toolEnv;
};
