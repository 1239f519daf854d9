// Started where no display answers, neither an X server nor a Wayland
// compositor, each game says so in one line naming what it tried and ends
// with status 1, instead of Qt's abort.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Starts each game as a child process in an environment without a working display and checks its
// exit status and its single line on standard error. initTestCase leaves a dead Wayland socket in
// a scratch runtime folder, the data function combines it with a dead X display into cases for
// both programs, and the test builds the child's environment from each case. The socket stays
// bound until cleanupTestCase.
class TestNoDisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void endsWithOneClearLine_data();
    void endsWithOneClearLine();

private:
    QTemporaryDir m_runtime;
    // -1 until socket() succeeds, so that cleanup closes nothing it does not own.
    int m_staleSocket = -1;
};

namespace {

// A display number with no server behind it on this machine.
QString deadDisplay()
{
    // Tries :5999 up to :6998 and takes the first without a socket file. If all are in use the
    // result is empty, which the caller checks.
    for (int n = 5999; n < 6999; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return {};
}

const QString StaleSocket = QStringLiteral("wayland-stale");

} // namespace

void TestNoDisplay::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    // What a compositor that went away leaves behind: its socket, with no
    // one listening on it.
    const QByteArray path = QFile::encodeName(m_runtime.filePath(StaleSocket));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that the terminating null copied below still fits: a sun_path of 108 bytes
    // takes a path of at most 107.
    QVERIFY(size_t(path.size()) < sizeof address.sun_path);
    memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    m_staleSocket = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(m_staleSocket >= 0);
    // bind() creates the socket file, and no listen() follows, so the file exists but connecting
    // to it is refused.
    QVERIFY(bind(m_staleSocket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
}

void TestNoDisplay::cleanupTestCase()
{
    if (m_staleSocket >= 0)
        close(m_staleSocket);
}

void TestNoDisplay::endsWithOneClearLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QStringList>("named");       // what the line must name
    // Looked up once, so that the environment and the expected text of a row name the same
    // display.
    const QString dead = deadDisplay();
    QVERIFY(!dead.isEmpty());
    const QString runtime = QStringLiteral("XDG_RUNTIME_DIR=") + m_runtime.path();
    const QString stale = QStringLiteral("WAYLAND_DISPLAY=") + StaleSocket;
    for (const QString &program : {QStringLiteral(WIPPBALKEN), QStringLiteral(TIPPJAGD)}) {
        const QByteArray fileName = QFileInfo(program).fileName().toLocal8Bit();
        const char *name = fileName.constData();
        // With no settings of its own, this row runs with the display variables merely removed.
        QTest::addRow("%s, DISPLAY unset", name)
            << program << QStringList() << QStringList{QStringLiteral("DISPLAY is not set")};
        QTest::addRow("%s, no X server", name)
            << program << QStringList{QStringLiteral("DISPLAY=") + dead}
            << QStringList{QStringLiteral("display ") + dead};
        // Qt tries Wayland first, then X11: neither answers.
        QTest::addRow("%s, Wayland session, no compositor", name)
            << program
            << QStringList{QStringLiteral("XDG_SESSION_TYPE=wayland"), runtime,
                           QStringLiteral("DISPLAY=") + dead}
            << QStringList{QStringLiteral("Wayland display wayland-0 or display ") + dead};
        // The name is relative, so it is looked up in the runtime folder; the message is expected
        // to give it as set.
        QTest::addRow("%s, Wayland asked for, its compositor gone", name)
            << program << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), runtime, stale}
            << QStringList{QStringLiteral("Wayland display ") + StaleSocket};
        // An absolute path needs no XDG_RUNTIME_DIR. The platform list also goes on to xcb, so the
        // line must give a reason for both.
        QTest::addRow("%s, Wayland socket by path, gone", name)
            << program
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb"),
                           QStringLiteral("WAYLAND_DISPLAY=") + m_runtime.filePath(StaleSocket)}
            << QStringList{m_runtime.filePath(StaleSocket), QStringLiteral("DISPLAY is not set")};
        QTest::addRow("%s, WAYLAND_DISPLAY without a runtime folder", name)
            << program << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-1")}
            << QStringList{QStringLiteral("XDG_RUNTIME_DIR is not set"),
                           QStringLiteral("DISPLAY is not set")};
    }
}

void TestNoDisplay::endsWithOneClearLine()
{
    QFETCH(QString, program);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, named);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes what the tester's own session sets; otherwise the game could find a real display and
    // keep running.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "XAUTHORITY", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"})
        env.remove(QLatin1String(name));
    // Splits at the first equals sign only: NAME=a=b gives the value a=b.
    for (const QString &setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(program, {});
    // Also fails when the program could not be started at all.
    QVERIFY2(game.waitForFinished(30000), "the game is still running");

    const QString name = QFileInfo(program).fileName();
    const QString said = QString::fromLocal8Bit(game.readAllStandardError());
    // Qt's abort would end the process by a signal, which counts as CrashExit.
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 1);
    // One newline, and that at the very end, means exactly one line; empty output fails too.
    QVERIFY2(said.endsWith(QLatin1Char('\n')) && said.count(QLatin1Char('\n')) == 1,
             qPrintable(said));
    QVERIFY2(said.startsWith(name + QStringLiteral(": no display could be opened")), qPrintable(said));
    for (const QString &part : named)
        QVERIFY2(said.contains(part), qPrintable(part + QStringLiteral(" not in: ") + said));
    QVERIFY2(said.contains(QStringLiteral("xvfb-run -a ") + name), qPrintable(said));
    QCOMPARE(game.readAllStandardOutput(), QByteArray());
}

// Guiless, because the test itself must run without a display.
QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
