/*
 * Runs a private Xvfb for a test. start() writes an authority file with a fresh random cookie,
 * launches the server and waits for its display number; it returns an empty string on success and
 * a message on failure. stop() ends the process and is also called by the destructor, which covers
 * a start() that gave up halfway.
 */
#include "xserver.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <sys/prctl.h>

namespace {

// An X authority file with one MIT-MAGIC-COOKIE-1 for every display.
bool writeAuthority(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray cookie(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(cookie.begin(), cookie.end());
    const QByteArray scheme("MIT-MAGIC-COOKIE-1");
    QDataStream out(&file); // big-endian, as the format wants
    out << quint16(0xffff) // any address
        << quint16(0)      // no address
        << quint16(0)      // any display number
        << quint16(scheme.size());
    // Raw bytes, because << on a QByteArray would put a 32-bit length in front; the 16-bit length,
    // 18 here, is already written.
    out.writeRawData(scheme.constData(), int(scheme.size()));
    out << quint16(cookie.size());
    out.writeRawData(cookie.constData(), int(cookie.size()));
    return out.status() == QDataStream::Ok;
}

} // namespace

void endWithTheTest(QProcess &process)
{
    // Runs in the child before exec, so it must be set before start(). The kernel then sends
    // SIGTERM even if the test crashes and no destructor runs.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

PrivateXServer::~PrivateXServer()
{
    stop();
}

QString PrivateXServer::start(const QString &dir, const QString &screen, bool keyRepeat)
{
    m_authority = QDir(dir).filePath(QStringLiteral("Xauthority"));
    if (!writeAuthority(m_authority))
        return QStringLiteral("cannot write the X authority file");
    endWithTheTest(m_process);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // Xvfb picks a free display and writes its number on the given fd.
    QStringList args{QStringLiteral("-displayfd"), QStringLiteral("1"),
                     QStringLiteral("-auth"), m_authority,
                     QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                     QStringLiteral("-screen"), QStringLiteral("0"), screen};
    if (!keyRepeat)
        args << QStringLiteral("-r");
    m_process.start(QStringLiteral("Xvfb"), args);
    if (!m_process.waitForStarted())
        return QStringLiteral("Xvfb does not start: scripts/deps.sh installs it");
    // One deadline spans all rounds, since part of a line can wake the wait without completing it.
    const QDeadlineTimer deadline(30000);
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return QStringLiteral("Xvfb names no display");
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    // A line "7" becomes the display name ":7".
    m_display = QLatin1Char(':') + QString::fromLocal8Bit(m_process.readLine()).trimmed();
    return {};
}

void PrivateXServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A server that ignores SIGTERM for 10 seconds is killed.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}
