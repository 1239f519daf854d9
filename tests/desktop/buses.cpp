/*
 * Brings up a private dbus-daemon, has it start the accessibility bus and announces a screen
 * reader there, so that programs started afterwards with the filled environment expose their
 * windows. Each step of start() feeds the next: the daemon's printed address gives the session
 * connection, that connection gives the second address, and the announcement goes out before the
 * accessibility bus is joined. The first failing step ends start() with its text, and what is up
 * by then stays until the destructor. The two helper functions work on a bare QProcess, and
 * Session also stops its window manager with one.
 */
#include "buses.h"

#include "xserver.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>

QString firstLine(QProcess &process)
{
    // One deadline covers the whole wait, however many partial chunks arrive before the line is
    // complete.
    const QDeadlineTimer deadline(HelperStartMs);
    while (!process.canReadLine()) {
        if (process.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        // The time left can reach 0 after the check above, so at least 1 ms is waited.
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

void stopHelper(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

AccessibilityBuses::~AccessibilityBuses()
{
    // The names are set just before connecting, so an empty one means start() never got that far.
    if (!m_a11yName.isEmpty())
        QDBusConnection::disconnectFromBus(m_a11yName);
    if (!m_sessionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_sessionName);
    // The bus launcher, the accessibility bus and its registry go with the
    // session bus.
    stopHelper(m_sessionBus);
}

QString AccessibilityBuses::start(QProcessEnvironment &env)
{
    endWithTheTest(m_sessionBus);
    m_sessionBus.setProcessEnvironment(env);
    // Only stderr is dropped: --print-address=1 writes the address to stdout, which firstLine()
    // reads. --nofork keeps the daemon this QProcess's own child, so that stopHelper() reaches it.
    m_sessionBus.setStandardErrorFile(QProcess::nullDevice());
    m_sessionBus.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
    if (!m_sessionBus.waitForStarted())
        return QStringLiteral("dbus-daemon does not start: scripts/deps.sh installs it");
    const QString sessionAddress = firstLine(m_sessionBus);
    if (sessionAddress.isEmpty())
        return QStringLiteral("dbus-daemon names no address");
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);

    // Qt keeps connection names for the whole process; the object's address keeps two live
    // instances apart.
    m_sessionName = QStringLiteral("session-%1").arg(quintptr(this));
    QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, m_sessionName);
    if (!session.isConnected())
        return QStringLiteral("cannot reach the session bus: ") + session.lastError().message();

    // Asking for the accessibility bus starts at-spi-bus-launcher, before
    // any program, which looks for it only when it starts.
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QStringLiteral("GetAddress"));
    const QDBusMessage address = session.call(ask, QDBus::Block, HelperStartMs);
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty())
        return QStringLiteral("no accessibility bus (at-spi2-core, from scripts/deps.sh): ")
            + address.errorMessage();
    const QString a11yAddress = address.arguments().constFirst().toString();

    // What a screen reader does when it starts: programs that see it make
    // their windows readable.
    QDBusMessage announce = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Set takes interface, property and a variant. QDBusVariant makes the last one a D-Bus
    // variant, where a plain bool would go out as a boolean and not fit the signature.
    announce << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled")
             << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage announced = session.call(announce, QDBus::Block, HelperStartMs);
    if (announced.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("cannot announce a screen reader: ") + announced.errorMessage();

    m_a11yName = QStringLiteral("a11y-%1").arg(quintptr(this));
    QDBusConnection a11y = QDBusConnection::connectToBus(a11yAddress, m_a11yName);
    if (!a11y.isConnected())
        return QStringLiteral("cannot reach the accessibility bus: ") + a11y.lastError().message();
    return {};
}

QDBusConnection AccessibilityBuses::accessibilityBus() const
{
    // Looks up the connection start() made under this name; before that the result is not
    // connected.
    return QDBusConnection(m_a11yName);
}
