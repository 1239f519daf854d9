#pragma once

#include "buses.h"
#include "xclient.h"
#include "xserver.h"

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A desktop of the test's own: an X server with a window manager (openbox),
// a session bus, and the accessibility bus behind it with a screen reader
// announced on it, as Orca announces itself. Programs started with its
// environment show their windows there and answer a screen reader's
// questions; xdotool feeds them real key strokes and pointer movements. The
// server starts with key repeat off.
class Session
{
public:
    Session() = default;
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Empty when all is up, else what failed.
    QString start();

    // Readies a program for this desktop: the environment of a Qt program on
    // the xcb platform, and an end together with the test, however that ends.
    void prepare(QProcess &program) const;
    QDBusConnection accessibilityBus() const;

    // Runs xdotool on this desktop; its output, and unless quiet a warning
    // naming it when it fails.
    bool xdotool(const QStringList &args, QString *output = nullptr, bool quiet = false) const;
    // Runs xset on this desktop, such as "r on" for key repeat.
    bool xset(const QStringList &args) const;
    // Runs xmodmap on this desktop, such as -e "keycode 248 = U1F600".
    bool xmodmap(const QStringList &args) const;

    // What the window manager tells about the windows.
    XClient &x() const { return *m_x; }

private:
    QString startXServer();
    QString startWindowManager();
    bool run(const QString &tool, const QStringList &args, QString *output, bool quiet) const;

    QTemporaryDir m_dir;
    PrivateXServer m_xserver;
    std::unique_ptr<XClient> m_x;
    QProcess m_windowManager;
    std::unique_ptr<AccessibilityBuses> m_buses = std::make_unique<AccessibilityBuses>();
    QProcessEnvironment m_env;
};
