#pragma once

#include <QProcess>
#include <QString>

// An Xvfb of a test's own. Only holders of its cookie reach it, so no other
// client on the machine can use it or reset it by leaving; it ends with the
// test, however the test ends.
class PrivateXServer
{
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    // Starts the server with its authority file in dir and the given screen
    // (such as "1024x768x24"). Empty when it is up, else what failed.
    QString start(const QString &dir, const QString &screen, bool keyRepeat = true);
    void stop();

    // ":N", and the file that holds the cookie (for XAUTHORITY).
    QString display() const { return m_display; }
    QString authority() const { return m_authority; }

private:
    QProcess m_process;
    QString m_display;
    QString m_authority;
};

// Lets a helper process end when the test's process ends.
void endWithTheTest(QProcess &process);
