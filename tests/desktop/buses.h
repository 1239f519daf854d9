#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A session bus of the test's own and the accessibility bus behind it, with
// a screen reader announced on it, as Orca announces itself: programs
// started with the environment show their windows there and answer a screen
// reader's questions, whatever window system they draw on.
class AccessibilityBuses
{
public:
    AccessibilityBuses() = default;
    ~AccessibilityBuses();
    AccessibilityBuses(const AccessibilityBuses &) = delete;
    AccessibilityBuses &operator=(const AccessibilityBuses &) = delete;

    // Starts the buses for programs with this environment, to which it adds
    // the session bus's address. Empty when all is up, else what failed.
    QString start(QProcessEnvironment &env);
    QDBusConnection accessibilityBus() const;

private:
    QProcess m_sessionBus;
    QString m_sessionName;
    QString m_a11yName;
};

// How long a helper of the test's desktop gets to come up.
constexpr int HelperStartMs = 30000;

// The first line a starting helper prints, such as a display number or a bus
// address; empty if none comes in time.
QString firstLine(QProcess &process);
// Ends a helper, by force if it does not end when asked.
void stopHelper(QProcess &process);
