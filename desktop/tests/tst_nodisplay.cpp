// Started where no display answers, each game says so in one line and ends
// with status 1, instead of Qt's abort.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

class TestNoDisplay : public QObject
{
    Q_OBJECT
private slots:
    void endsWithOneClearLine_data();
    void endsWithOneClearLine();
};

namespace {

// A display number with no server behind it on this machine.
QString deadDisplay()
{
    for (int n = 5999; n < 6999; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return {};
}

} // namespace

void TestNoDisplay::endsWithOneClearLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("display"); // empty: DISPLAY not set
    QTest::addColumn<QString>("named");
    const QString dead = deadDisplay();
    QVERIFY(!dead.isEmpty());
    for (const QString &program : {QStringLiteral(WIPPBALKEN), QStringLiteral(TIPPJAGD)}) {
        const QString name = QFileInfo(program).fileName();
        QTest::addRow("%s, DISPLAY unset", qPrintable(name))
            << program << QString() << QStringLiteral("DISPLAY is not set");
        QTest::addRow("%s, no server", qPrintable(name))
            << program << dead << QStringLiteral("display ") + dead;
    }
}

void TestNoDisplay::endsWithOneClearLine()
{
    QFETCH(QString, program);
    QFETCH(QString, display);
    QFETCH(QString, named);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        env.remove(QLatin1String(name));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(program, {});
    QVERIFY2(game.waitForFinished(30000), "the game is still running");

    const QString name = QFileInfo(program).fileName();
    const QString said = QString::fromLocal8Bit(game.readAllStandardError());
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 1);
    QVERIFY2(said.endsWith(QLatin1Char('\n')) && said.count(QLatin1Char('\n')) == 1,
             qPrintable(said));
    QVERIFY2(said.startsWith(name + QStringLiteral(": no display could be opened")), qPrintable(said));
    QVERIFY2(said.contains(named), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("xvfb-run -a ") + name), qPrintable(said));
    QCOMPARE(game.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
