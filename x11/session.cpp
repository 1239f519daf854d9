/*
 * Builds a private desktop for a test and runs programs in it. start() grows one environment,
 * m_env, step by step: the scratch runtime folder, the X server, openbox, then the session and
 * accessibility buses, each step needing what the earlier ones put there. prepare() hands that
 * environment to a program, and the xdotool and xset wrappers go through it as well. Failures
 * travel up as text, an empty string meaning success, and the destructor copes with a start that
 * stopped halfway.
 */
#include "session.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>


namespace {

// In milliseconds. Each wait that uses it gets the full amount afresh, so a slow start as a whole
// can take longer than this.
constexpr int StartMs = 30000;

// Reads the first line a starting helper prints, such as a display number
// or a bus address.
QString firstLine(QProcess &process)
{
    const QDeadlineTimer deadline(StartMs);
    // Waits for a whole line, so an address that arrives in pieces is never returned cut short.
    // The result is empty when the helper ends or the time runs out first.
    while (!process.canReadLine()) {
        if (process.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        // At least 1 ms, even if the deadline passes just after the check above; the next round
        // then sees it as expired.
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

// Asks politely first and kills only after 10 seconds. A process that was never started counts as
// not running, so this may be called after a partial start.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

// Takes things down roughly in reverse: clients leave before their servers stop. The bus
// connections close ahead of the bus, and m_x and openbox go while the X server is still up.
Session::~Session()
{
    if (!m_a11yName.isEmpty())
        QDBusConnection::disconnectFromBus(m_a11yName);
    if (!m_sessionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_sessionName);
    // The bus launcher, the accessibility bus and its registry go with the
    // session bus.
    stop(m_sessionBus);
    m_x.reset();
    stop(m_windowManager);
    m_xserver.stop();
}

// Returns an empty string once everything is up, else the first failure; the steps after a failed
// one are skipped.
QString Session::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no scratch folder");
    m_env = QProcessEnvironment::systemEnvironment();
    // Nothing of the desktop the test runs in, if any, may leak in.
    for (const char *name : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "XDG_SESSION_TYPE"})
        m_env.remove(QLatin1String(name));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The bus launcher keeps its socket in the runtime folder and may note
    // the screen reader in the desktop settings: both stay in the scratch
    // folder.
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    // Only the owner may enter (mode 0700), as the XDG rules for a runtime folder demand.
    if (!QDir().mkpath(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("no runtime folder");
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Settings live in each program's memory, so none are read from or written to the user's own
    // store.
    m_env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));

    QString failure = startXServer();
    if (failure.isEmpty())
        failure = startWindowManager();
    if (failure.isEmpty())
        failure = startBuses();
    return failure;
}

QString Session::startXServer()
{
    // No key repeats: a key held down a little long on a busy machine must
    // not become a second stroke.
    const QString failure = m_xserver.start(m_dir.path(), QStringLiteral("1024x768x24"), false);
    if (!failure.isEmpty())
        return failure;
    m_env.insert(QStringLiteral("DISPLAY"), m_xserver.display());
    m_env.insert(QStringLiteral("XAUTHORITY"), m_xserver.authority());
    // The test's own client comes in with the same cookie.
    qputenv("XAUTHORITY", QFile::encodeName(m_xserver.authority()));
    // Must come after XAUTHORITY is set in this process, since the client finds its cookie through
    // it.
    m_x = std::make_unique<XClient>(m_xserver.display().toLocal8Bit());
    if (!m_x->connected())
        return QStringLiteral("cannot reach the test's own X server");
    return {};
}

QString Session::startWindowManager()
{
    // Openbox with its system-wide settings: none of the user's may leak in.
    const QString config = m_dir.filePath(QStringLiteral("config"));
    if (!QDir().mkpath(config))
        return QStringLiteral("no config folder");
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    endWithTheTest(m_windowManager);
    // Takes a copy of m_env, so DISPLAY and the config folder must be in it by now.
    m_windowManager.setProcessEnvironment(m_env);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted())
        return QStringLiteral("openbox does not start: scripts/deps.sh installs it");
    const QDeadlineTimer deadline(StartMs);
    // A started process does not yet manage windows, so this polls the X server until openbox has
    // announced itself.
    while (!m_x->windowManagerRunning()) {
        if (m_windowManager.state() == QProcess::NotRunning || deadline.hasExpired())
            return QStringLiteral("openbox does not take the screen");
        // Serves as the 10 ms pause between polls and also notices at once if openbox exits.
        m_windowManager.waitForFinished(10);
    }
    return {};
}

QString Session::startBuses()
{
    endWithTheTest(m_sessionBus);
    // Services the bus starts on demand inherit the daemon's environment, so this is how the
    // accessibility launcher gets the display and the scratch folders.
    m_sessionBus.setProcessEnvironment(m_env);
    m_sessionBus.setStandardErrorFile(QProcess::nullDevice());
    // Without forking, the daemon stays the direct child that stop() can end. It prints its
    // address on descriptor 1, standard output, which firstLine() reads.
    m_sessionBus.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
    if (!m_sessionBus.waitForStarted())
        return QStringLiteral("dbus-daemon does not start: scripts/deps.sh installs it");
    const QString sessionAddress = firstLine(m_sessionBus);
    if (sessionAddress.isEmpty())
        return QStringLiteral("dbus-daemon names no address");
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);

    // Qt keeps connection names per process; the object's address keeps sessions alive at the same
    // time apart.
    m_sessionName = QStringLiteral("session-%1").arg(quintptr(this));
    QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, m_sessionName);
    if (!session.isConnected())
        return QStringLiteral("cannot reach the session bus: ") + session.lastError().message();

    // Asking for the accessibility bus starts at-spi-bus-launcher, before
    // any program, which looks for it only when it starts.
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QStringLiteral("GetAddress"));
    const QDBusMessage address = session.call(ask, QDBus::Block, StartMs);
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty())
        return QStringLiteral("no accessibility bus (at-spi2-core, from scripts/deps.sh): ")
            + address.errorMessage();
    const QString a11yAddress = address.arguments().constFirst().toString();

    // What a screen reader does when it starts: programs that see it make
    // their windows readable.
    QDBusMessage announce = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Set takes an interface, a property name and a variant. The QDBusVariant wrapper is needed
    // because a bare bool would be sent with the wrong signature.
    announce << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled")
             << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage announced = session.call(announce, QDBus::Block, StartMs);
    if (announced.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("cannot announce a screen reader: ") + announced.errorMessage();

    m_a11yName = QStringLiteral("a11y-%1").arg(quintptr(this));
    QDBusConnection a11y = QDBusConnection::connectToBus(a11yAddress, m_a11yName);
    if (!a11y.isConnected())
        return QStringLiteral("cannot reach the accessibility bus: ") + a11y.lastError().message();
    return {};
}

// Call after start() has succeeded and before the program is started: it receives the environment
// as it stands at this moment.
void Session::prepare(QProcess &program) const
{
    program.setProcessEnvironment(m_env);
    endWithTheTest(program);
}

QDBusConnection Session::accessibilityBus() const
{
    // Looks up the connection that startBuses() registered under this name; the destructor removes
    // it, so it is of use only while the session lives.
    return QDBusConnection(m_a11yName);
}

bool Session::xdotool(const QStringList &args, QString *output, bool quiet) const
{
    return run(QStringLiteral("xdotool"), args, output, quiet);
}

bool Session::xset(const QStringList &args) const
{
    return run(QStringLiteral("xset"), args, nullptr, false);
}

// True only if the tool ended by itself within 20 seconds with exit code 0. With exit code 1 it
// returns false, yet output still receives what was printed; quiet only silences the warning.
bool Session::run(const QString &program, const QStringList &args, QString *output, bool quiet) const
{
    QProcess tool;
    prepare(tool);
    // Error text joins the normal output, so the warning below can show why the tool failed.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, args);
    // Also false when the tool could not be started at all, which the warning tells apart by the
    // process error.
    const bool finished = tool.waitForFinished(20000);
    if (!finished)
        tool.kill();
    const QString said = QString::fromLocal8Bit(tool.readAll()).trimmed();
    if (output)
        *output = said;
    const bool ok = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (!ok && !quiet)
        qWarning().noquote() << program << args.join(QLatin1Char(' ')) << "failed:" << said
                             << (tool.error() == QProcess::FailedToStart
                                     ? "(not installed? scripts/deps.sh installs it)" : "");
    return ok;
}
