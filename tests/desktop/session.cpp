#include "session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

Session::~Session()
{
    // Those that use the X server go before it: the test's own client disconnects and openbox is
    // asked to end while the display still exists.
    m_buses.reset();
    m_x.reset();
    stopHelper(m_windowManager);
    m_xserver.stop();
}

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
    // The XDG rules want the runtime folder open to its owner alone, hence mode 0700 set
    // explicitly instead of whatever the umask leaves.
    if (!QDir().mkpath(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("no runtime folder");
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The memory backend holds settings inside each process, so none reach the user's stored ones.
    m_env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));

    // The order matters: openbox needs DISPLAY from the first step, and the session bus comes last
    // so that services it starts itself inherit DISPLAY and the runtime folder too.
    QString failure = startXServer();
    if (failure.isEmpty())
        failure = startWindowManager();
    if (failure.isEmpty())
        failure = m_buses->start(m_env);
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
    // X client libraries look up XAUTHORITY when they connect, so the variable is set before the
    // client is made.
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
    // One setting differs: windows go down without an animation. At the end
    // of it openbox moves the keyboard focus once more, which on a busy
    // machine fell after the test's next click and swallowed it.
    QFile system(QStringLiteral("/etc/xdg/openbox/rc.xml"));
    if (!system.open(QIODevice::ReadOnly))
        return QStringLiteral("no openbox settings: scripts/deps.sh installs openbox");
    QByteArray settings = system.readAll();
    if (!settings.contains("<animateIconify>yes</animateIconify>"))
        return QStringLiteral("openbox's settings name no animation to switch off");
    settings.replace("<animateIconify>yes</animateIconify>", "<animateIconify>no</animateIconify>");
    QFile own(config + QStringLiteral("/openbox/rc.xml"));
    if (!QDir().mkpath(config + QStringLiteral("/openbox")) || !own.open(QIODevice::WriteOnly)
        || own.write(settings) != settings.size())
        return QStringLiteral("cannot write openbox's settings");
    own.close();
    endWithTheTest(m_windowManager);
    m_windowManager.setProcessEnvironment(m_env);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted())
        return QStringLiteral("openbox does not start: scripts/deps.sh installs it");
    const QDeadlineTimer deadline(HelperStartMs);
    while (!m_x->windowManagerRunning()) {
        if (m_windowManager.state() == QProcess::NotRunning || deadline.hasExpired())
            return QStringLiteral("openbox does not take the screen");
        m_windowManager.waitForFinished(10);
    }
    return {};
}

void Session::prepare(QProcess &program) const
{
    // Both settings act only when the program starts, so call this before its start() and after
    // Session::start() has filled m_env. A caller may still replace the environment afterwards.
    program.setProcessEnvironment(m_env);
    endWithTheTest(program);
}

QDBusConnection Session::accessibilityBus() const
{
    return m_buses->accessibilityBus();
}

bool Session::xdotool(const QStringList &args, QString *output, bool quiet) const
{
    return run(QStringLiteral("xdotool"), args, output, quiet);
}

bool Session::xset(const QStringList &args) const
{
    return run(QStringLiteral("xset"), args, nullptr, false);
}

bool Session::xmodmap(const QStringList &args) const
{
    return run(QStringLiteral("xmodmap"), args, nullptr, false);
}

bool Session::run(const QString &program, const QStringList &args, QString *output, bool quiet) const
{
    QProcess tool;
    prepare(tool);
    // Error text lands in the same output, so the warning below can quote it.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, args);
    // False after 20 s, but also when the tool never started. The test of finished below therefore
    // comes first, since exit status and code mean nothing for a process that did not run to its
    // end.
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
