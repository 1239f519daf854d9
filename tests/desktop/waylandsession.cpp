#include "waylandsession.h"

#include "xserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// sway's settings: the screen, key repeat as the X11 test has it while it
// holds a key (the first repeat after half a second, then 30 a second), no
// X server, and a window that asks for activation gets it.
const char SwayConfig[] = R"(output HEADLESS-1 resolution 1024x768
input type:keyboard repeat_delay 500
input type:keyboard repeat_rate 30
xwayland disable
focus_on_window_activation focus
)";

constexpr int ToolMs = 20000;

// The first file in the folder whose name passes, or none.
QString findIn(const QString &folder, const QString &pattern)
{
    const QStringList names = QDir(folder).entryList({pattern}, QDir::System | QDir::Files);
    return names.isEmpty() ? QString() : QDir(folder).filePath(names.first());
}

} // namespace

WaylandSession::~WaylandSession()
{
    m_buses.reset();
    stopHelper(m_input);
    stopHelper(m_sway);
}

QString WaylandSession::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no scratch folder");
    QString failure = startSway();
    if (failure.isEmpty())
        failure = startInput();
    if (failure.isEmpty())
        failure = m_buses->start(m_env);
    return failure;
}

QString WaylandSession::startSway()
{
    // sway will not run as root: there it runs as nobody, with a runtime
    // folder of that user's, in a scratch folder nobody may pass through.
    const bool root = ::geteuid() == 0;
    const passwd *nobody = root ? ::getpwnam("nobody") : nullptr;
    if (root && !nobody)
        return QStringLiteral("no user nobody to run sway as");
    const auto passable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ExeGroup | QFile::ExeOther;
    if (!QFile::setPermissions(m_dir.path(), passable))
        return QStringLiteral("cannot open the scratch folder to sway");

    m_swayRuntime = m_dir.filePath(QStringLiteral("sway"));
    if (!QDir().mkpath(m_swayRuntime)
        || !QFile::setPermissions(m_swayRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || (root && ::chown(QFile::encodeName(m_swayRuntime).constData(), nobody->pw_uid, nobody->pw_gid) != 0))
        return QStringLiteral("no runtime folder for sway");
    const QString config = m_dir.filePath(QStringLiteral("sway.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(SwayConfig) < 0)
        return QStringLiteral("cannot write sway's settings");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    QProcessEnvironment swayEnv;
    swayEnv.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    swayEnv.insert(QStringLiteral("HOME"), m_swayRuntime);
    swayEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_swayRuntime);
    swayEnv.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    swayEnv.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    swayEnv.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    m_sway.setProcessEnvironment(swayEnv);
    m_sway.setStandardOutputFile(QProcess::nullDevice());
    m_sway.setStandardErrorFile(m_dir.filePath(QStringLiteral("sway.log")));
    const QStringList swayArgs{QStringLiteral("-c"), config};
    if (root) {
        // The parent's death is to end sway too; setpriv sets that after
        // changing the user, which would clear it.
        m_sway.start(QStringLiteral("setpriv"),
                     QStringList{QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                 QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                                 QStringLiteral("--clear-groups"), QStringLiteral("--pdeathsig=TERM"),
                                 QStringLiteral("--"), QStringLiteral("sway")}
                         + swayArgs);
    } else {
        endWithTheTest(m_sway);
        m_sway.start(QStringLiteral("sway"), swayArgs);
    }
    if (!m_sway.waitForStarted())
        return QStringLiteral("sway does not start: scripts/deps.sh installs it");

    // sway says nothing when it is up: its sockets show it.
    QString ipc;
    const QDeadlineTimer deadline(HelperStartMs);
    for (;;) {
        m_waylandSocket = findIn(m_swayRuntime, QStringLiteral("wayland-?"));
        ipc = findIn(m_swayRuntime, QStringLiteral("sway-ipc.*.sock"));
        if (!m_waylandSocket.isEmpty() && !ipc.isEmpty() && m_ipc.connectTo(ipc))
            break;
        if (m_sway.state() == QProcess::NotRunning || deadline.hasExpired())
            return QStringLiteral("sway does not come up; its log: ") + m_dir.filePath(QStringLiteral("sway.log"));
        m_sway.waitForFinished(10);
    }

    // The test's own programs reach sway's socket by its path; sway's
    // runtime folder is not theirs.
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    if (!QDir().mkpath(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("no runtime folder");
    m_env = QProcessEnvironment::systemEnvironment();
    // Nothing of the desktop the test runs in, if any, may leak in.
    for (const char *name : {"DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY",
                             "XDG_SESSION_TYPE", "WAYLAND_SOCKET", "SWAYSOCK"})
        m_env.remove(QLatin1String(name));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    m_env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandSocket);
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    m_env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    m_toolEnv = m_env;
    return {};
}

QString WaylandSession::startInput()
{
    // A headless sway has no keyboard: wtype brings one for each stroke and
    // takes it away again, and with it the keyboard focus and any open menu.
    // wlinput's keyboard stays on the seat the whole test long.
    endWithTheTest(m_input);
    m_input.setProcessEnvironment(m_toolEnv);
    m_input.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_input.start(QStringLiteral(WLINPUT),
                  {QString::number(screenSize().width()), QString::number(screenSize().height())});
    if (!m_input.waitForStarted())
        return QStringLiteral("the test's pointer and keyboard do not start");
    if (!input(QStringLiteral("move 0 0")))
        return QStringLiteral("sway does not take the test's pointer and keyboard");
    return {};
}

void WaylandSession::prepare(QProcess &program) const
{
    program.setProcessEnvironment(m_env);
    endWithTheTest(program);
}

QDBusConnection WaylandSession::accessibilityBus() const
{
    return m_buses->accessibilityBus();
}

bool WaylandSession::wtype(const QStringList &args) const
{
    QProcess tool;
    tool.setProcessEnvironment(m_toolEnv);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("wtype"), args);
    const bool finished = tool.waitForFinished(ToolMs);
    if (!finished)
        tool.kill();
    const bool ok = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (!ok)
        qWarning().noquote() << "wtype" << args.join(QLatin1Char(' ')) << "failed:"
                             << QString::fromLocal8Bit(tool.readAll()).trimmed();
    return ok;
}

bool WaylandSession::wtypeDetached(const QStringList &args, QProcess &process) const
{
    process.setProcessEnvironment(m_toolEnv);
    endWithTheTest(process);
    process.start(QStringLiteral("wtype"), args);
    return process.waitForStarted();
}

bool WaylandSession::input(const QString &command)
{
    m_input.write(command.toLatin1() + '\n');
    const QString answer = firstLine(m_input);
    if (answer != QLatin1String("ok")) {
        qWarning().noquote() << "wlinput:" << command << "->" << answer;
        return false;
    }
    return true;
}
