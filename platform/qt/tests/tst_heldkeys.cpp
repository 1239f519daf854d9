// Held keys on a real X server with key repeat on, in a program that has
// asked for detectable auto-repeat: each repeat comes as a press, the key's
// release only once, when it goes up, so a push button clicks with every
// repeat of Enter and once for Space.
#include "platform/qt/pushbutton.h"
#include "platform/qt/x11.h"
#include "xserver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <utility>

namespace {

// How long the key is held: well past the first repeat.
constexpr int HoldMs = 1200;
constexpr int WaitMs = 5000;

bool run(const QString &program, const QStringList &args)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, args);
    const bool ok = tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit
        && tool.exitCode() == 0;
    if (!ok)
        qWarning().noquote() << program << args.join(QLatin1Char(' ')) << "failed:" << tool.readAll();
    return ok;
}

bool xdotool(const QStringList &args)
{
    return run(QStringLiteral("xdotool"), args);
}

// Counts the presses and releases of the keys that reach a widget.
class KeyCounter : public QObject
{
public:
    explicit KeyCounter(QWidget *widget) { widget->installEventFilter(this); }
    QHash<int, int> presses, releases;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses[static_cast<QKeyEvent *>(event)->key()];
        else if (event->type() == QEvent::KeyRelease)
            ++releases[static_cast<QKeyEvent *>(event)->key()];
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Qt::Key)

class TestHeldKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void heldKey_data();
    void heldKey();

private:
    platform::PushButton m_button;
    KeyCounter m_keys{&m_button};
    QString m_held;
};

void TestHeldKeys::initTestCase()
{
    QVERIFY(platform::useDetectableAutoRepeat());
    // The first repeat half a second after the press, then 30 a second.
    QVERIFY(run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("on")}));
    QVERIFY(run(QStringLiteral("xset"),
                {QStringLiteral("r"), QStringLiteral("rate"), QStringLiteral("500"), QStringLiteral("30")}));
    m_button.setText(QStringLiteral("Start"));
    m_button.show();
    m_button.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_button));
}

void TestHeldKeys::init()
{
    m_keys.presses.clear();
    m_keys.releases.clear();
}

void TestHeldKeys::cleanup()
{
    // No key stays down for the next case, whatever ended this one.
    if (!m_held.isEmpty())
        QVERIFY(xdotool({QStringLiteral("keyup"), std::exchange(m_held, QString())}));
}

void TestHeldKeys::heldKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Qt::Key>("qtKey");
    QTest::addColumn<bool>("clicksOnPress");
    QTest::addColumn<int>("clicksOnRelease");
    QTest::newRow("Enter") << "Return" << Qt::Key_Return << true << 0;
    QTest::newRow("Space") << "space" << Qt::Key_Space << false << 1;
    QTest::newRow("letter") << "a" << Qt::Key_A << false << 0;
}

void TestHeldKeys::heldKey()
{
    QFETCH(QString, key);
    QFETCH(Qt::Key, qtKey);
    QFETCH(bool, clicksOnPress);
    QFETCH(int, clicksOnRelease);
    QSignalSpy clicks(&m_button, &QAbstractButton::clicked);

    m_held = key;
    QVERIFY(xdotool({QStringLiteral("keydown"), key}));
    QTest::qWait(HoldMs); // the finger on the key
    // Every press so far came in, and no release among them.
    QVERIFY(QTest::qWaitFor([&] { return m_keys.presses.value(qtKey) >= 3; }, WaitMs));
    QCOMPARE(m_keys.releases.value(qtKey), 0);
    QCOMPARE(clicks.count(), clicksOnPress ? m_keys.presses.value(qtKey) : 0);

    QVERIFY(xdotool({QStringLiteral("keyup"), std::exchange(m_held, QString())}));
    // Shift goes down and up after the key: once it is seen, so was the rest.
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("shift")}));
    QVERIFY(QTest::qWaitFor([&] { return m_keys.releases.value(Qt::Key_Shift) == 1; }, WaitMs));
    QCOMPARE(m_keys.releases.value(qtKey), 1);
    QCOMPARE(clicks.count(), (clicksOnPress ? m_keys.presses.value(qtKey) : 0) + clicksOnRelease);
}

int main(int argc, char *argv[])
{
    // An X server of the test's own, with key repeat on, before Qt connects.
    QTemporaryDir dir;
    PrivateXServer server;
    const QString failure = dir.isValid() ? server.start(dir.path(), QStringLiteral("640x480x24"))
                                          : QStringLiteral("no scratch folder");
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "tst_heldkeys: %s\n", qPrintable(failure));
        return 1;
    }
    qputenv("DISPLAY", server.display().toLocal8Bit());
    qputenv("XAUTHORITY", QFile::encodeName(server.authority()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestHeldKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_heldkeys.moc"
