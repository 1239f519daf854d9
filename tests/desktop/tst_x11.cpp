// The two games as their players meet them: the built programs on an X
// server of the test's own, driven by key strokes and pointer movements that
// pass through the server (xdotool), and read back through the accessibility
// tree, as a screen reader reads them.
#include "atspi.h"
#include "session.h"
#include "xclient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <signal.h>
#include <memory>
#include <utility>

namespace {

constexpr int WaitMs = 15000;
// How long a menu item may take to light up under a pointer just moved
// there before the pointer is moved there again.
constexpr int HoverMs = 250;
// How long a player holds a key down: long past the delay of key repeat.
constexpr int HoldMs = 1500;

bool waitUntil(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, WaitMs);
}

// The X key codes of the digit keys, whatever the layout: the keys a
// player's fingers press.
QString mainRowKey(int digit)
{
    return QString::number(digit == 0 ? 19 : 9 + digit);
}

QString keypadKey(int digit)
{
    static const int codes[10] = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};
    return QString::number(codes[digit]);
}

const QString Label = QStringLiteral("label");
const QString Button = QStringLiteral("push button");
const QString MenuItem = QStringLiteral("menu item");
const QString NameChange = QStringLiteral("accessible-name");
const QString PropertyChange = QStringLiteral("PropertyChange");

// WM_STATE
constexpr int Normal = 1;
constexpr int Iconic = 3;

} // namespace

class TestX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void keyGameScoresMainRowDigitsOnly();
    void keyGameWindowsFramedFromTheFirstShowing();
    void keyGameBoardStaysWithTheMainWindow();
    void keyGameHeldKeysWithKeyRepeat();
    void keyGameEmojiIsOneWrongKey();
    void gamesLargerThanTheScreen_data();
    void gamesLargerThanTheScreen();
    void gamesLeaveNothingBehind_data();
    void gamesLeaveNothingBehind();
    void balanceGameIgnoresItsCommandLine_data();
    void balanceGameIgnoresItsCommandLine();
    void balanceGameLostOverOneHalf_data();
    void balanceGameLostOverOneHalf();
    void balanceGameCaptureEndsWithTheLostRelease();

private:
    // Settings are NAME=value pairs added to the program's environment.
    bool launch(const QString &program, const QString &caption, const QStringList &arguments = {},
                const QStringList &settings = {});
    xcb_window_t shownWindow(const QString &caption);
    bool centredOnScreen(const QRect &outer) const;
    bool keyRepeat(bool on);
    bool holdKey(const QString &key);
    bool releaseKey();
    bool scorePoints(const Accessible &target, const Accessible &points, int count);
    bool settled();
    Accessible control(const QString &role, const QString &name) const;
    Accessible described(const QString &description) const;
    bool click(const Accessible &node);
    bool pointAt(const Accessible &node, QPoint nudge = {});
    bool press(const QString &keys);
    bool choose(const QString &menu, const QString &item);
    bool menuKeysOpenTheMenuBar();
    bool endsCleanly();
    QString nameOf(const Accessible &node) const { return m_atspi->name(node); }
    qsizetype announced(const Accessible &node, const QString &kind, const QString &detail) const
    {
        return m_atspi->heard(node, kind, detail).size();
    }

    std::unique_ptr<Session> m_session;
    std::unique_ptr<AtSpi> m_atspi;
    QProcess m_program;
    Accessible m_window;
    xcb_window_t m_xid = XCB_NONE;
    QString m_heldKey;
    QImage m_plainBalance;
};

void TestX11::initTestCase()
{
    m_session = std::make_unique<Session>();
    const QString failure = m_session->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_atspi = std::make_unique<AtSpi>(m_session->accessibilityBus());
    // A screen reader follows names and ticks as they change.
    QVERIFY(m_atspi->listen(QStringLiteral("object:property-change:accessible-name")));
    QVERIFY(m_atspi->listen(QStringLiteral("object:state-changed:checked")));
}

void TestX11::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
    m_window = {};
    m_xid = XCB_NONE;
    m_atspi->forget();
    if (!m_heldKey.isEmpty())
        QVERIFY(releaseKey());
}

// Key repeat only while a key is held for it: a key held a little long on a
// busy machine must not become a second stroke where a test does not want it.
bool TestX11::holdKey(const QString &key)
{
    m_heldKey = key; // let go of in the cleanup at the latest
    if (!keyRepeat(true) || !m_session->xdotool({QStringLiteral("keydown"), key}))
        return false;
    QTest::qWait(HoldMs); // the finger on the key
    return true;
}

bool TestX11::releaseKey()
{
    const QString key = std::exchange(m_heldKey, QString());
    return m_session->xdotool({QStringLiteral("keyup"), key}) && keyRepeat(false);
}

bool TestX11::keyRepeat(bool on)
{
    // The first repeat half a second after the press, then 30 a second.
    return m_session->xset({QStringLiteral("r"), on ? QStringLiteral("on") : QStringLiteral("off")})
        && (!on || m_session->xset({QStringLiteral("r"), QStringLiteral("rate"), QStringLiteral("500"),
                                    QStringLiteral("30")}));
}

bool TestX11::centredOnScreen(const QRect &outer) const
{
    const QPoint centre = QRect(QPoint(), m_session->x().screenSize()).center();
    if ((outer.center() - centre).manhattanLength() <= 1)
        return true;
    qWarning().noquote() << QStringLiteral("%1x%2 at %3,%4 is not centred on the screen")
                                .arg(outer.width()).arg(outer.height()).arg(outer.x()).arg(outer.y());
    return false;
}

// The program's window with this title, once it is on the screen.
xcb_window_t TestX11::shownWindow(const QString &caption)
{
    QString found;
    const QStringList search = {QStringLiteral("search"), QStringLiteral("--all"),
                                QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                QString::number(m_program.processId()), QStringLiteral("--name"),
                                QLatin1Char('^') + caption + QLatin1Char('$')};
    waitUntil([&] {
        return m_session->xdotool(search, &found, true) || m_program.state() != QProcess::Running;
    });
    return found.section(QLatin1Char('\n'), 0, 0).toUInt();
}

// Starts a game and waits until its window is in the tree and active, with
// the keyboard on its first control.
bool TestX11::launch(const QString &program, const QString &caption, const QStringList &arguments,
                     const QStringList &settings)
{
    m_session->prepare(m_program);
    QProcessEnvironment env = m_program.processEnvironment();
    for (const QString &setting : settings)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    m_program.setProcessEnvironment(env);
    // Whatever the program says, sanitizer reports included, goes into the
    // test's own output.
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(program, arguments);
    if (!m_program.waitForStarted()) {
        qWarning().noquote() << program << "does not start";
        return false;
    }
    const auto ended = [&] { return m_program.state() != QProcess::Running; };

    Accessible app;
    waitUntil([&] {
        app = m_atspi->application(m_program.processId());
        return !app.isNull() || ended();
    });
    if (app.isNull()) {
        qWarning().noquote() << program << "never joins the accessibility tree";
        return false;
    }
    waitUntil([&] {
        for (const Accessible &top : m_atspi->children(app))
            if (m_atspi->role(top) == QLatin1String("frame") && nameOf(top) == caption)
                m_window = top;
        return !m_window.isNull() || ended();
    });
    if (m_window.isNull()) {
        qWarning().noquote() << "no window" << caption << "in the accessibility tree";
        return false;
    }

    m_xid = shownWindow(caption);
    if (m_xid == XCB_NONE || ended()) {
        qWarning().noquote() << "no window" << caption << "on the screen";
        return false;
    }
    // The window manager gives a new window the keyboard; this makes sure.
    if (!m_session->xdotool({QStringLiteral("windowactivate"), QString::number(m_xid)}))
        return false;
    if (!waitUntil([&] { return m_atspi->has(m_window, AtSpiState::Active); })) {
        qWarning().noquote() << caption << "does not become the active window";
        return false;
    }
    return true;
}

Accessible TestX11::control(const QString &role, const QString &name) const
{
    return m_atspi->find(m_window, [&](const Accessible &node) {
        return m_atspi->role(node) == role && nameOf(node) == name;
    });
}

Accessible TestX11::described(const QString &description) const
{
    return m_atspi->find(m_window, [&](const Accessible &node) {
        return m_atspi->description(node) == description;
    });
}

// Moves the pointer to the middle of the control, or that far from it.
bool TestX11::pointAt(const Accessible &node, QPoint nudge)
{
    const QRect where = m_atspi->extents(node);
    if (where.isEmpty()) {
        qWarning().noquote() << "no place on the screen for" << nameOf(node);
        return false;
    }
    const QPoint at = where.center() + nudge;
    return m_session->xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

bool TestX11::click(const Accessible &node)
{
    return pointAt(node) && m_session->xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

bool TestX11::press(const QString &keys)
{
    return m_session->xdotool({QStringLiteral("key"), keys});
}

// Alt pressed and released alone, then F10, each open the menu bar with the
// first menu dropped down; Escape twice closes it.
bool TestX11::menuKeysOpenTheMenuBar()
{
    const Accessible start = control(MenuItem, QStringLiteral("Starten"));
    if (start.isNull())
        return false;
    for (const QString &keys : {QStringLiteral("Alt_L"), QStringLiteral("F10")}) {
        if (!press(keys) || !waitUntil([&] { return m_atspi->has(start, AtSpiState::Showing); })) {
            qWarning().noquote() << keys << "does not open the menu bar";
            return false;
        }
        if (!press(QStringLiteral("Escape")) || !press(QStringLiteral("Escape"))
            || !waitUntil([&] { return !m_atspi->has(start, AtSpiState::Showing); }))
            return false;
    }
    return true;
}

// Opens the menu by its title in the menu bar and clicks the item.
bool TestX11::choose(const QString &menu, const QString &item)
{
    const Accessible title = control(MenuItem, menu);
    const Accessible entry = control(MenuItem, item);
    if (title.isNull() || entry.isNull() || !click(title))
        return false;
    if (!waitUntil([&] { return m_atspi->has(entry, AtSpiState::Showing); })) {
        qWarning().noquote() << item << "does not show in" << menu;
        return false;
    }
    // Qt reports the menu showing before the display server has put it on
    // the screen; a click there before that lands on the window below and
    // only closes the menu. The pointer is moved onto the item until the
    // menu lights it, and only then clicked; each move goes a pixel this way
    // or that, so that the server tells of a motion also where the pointer
    // rests already.
    int moves = 0;
    const bool lit = waitUntil([&] {
        const QPoint nudge(moves++ % 2, 0);
        return pointAt(entry, nudge)
            && QTest::qWaitFor([&] { return m_atspi->has(entry, AtSpiState::Focused); }, HoverMs);
    });
    if (!lit) {
        qWarning().noquote() << item << "does not light up under the pointer";
        return false;
    }
    return m_session->xdotool({QStringLiteral("click"), QStringLiteral("1")}) && waitUntil([&] { return !m_atspi->has(entry, AtSpiState::Showing); });
}

bool TestX11::endsCleanly()
{
    // A game that has ended already is not waited for: the wait would fail.
    const bool ended = m_program.state() == QProcess::NotRunning || m_program.waitForFinished(WaitMs);
    return ended && m_program.exitStatus() == QProcess::NormalExit && m_program.exitCode() == 0;
}

// Digits are judged by the key, not by what it types: a main-row digit
// scores with or without Shift (which types a symbol on the US layout of
// the X server), a keypad digit never does, though it types the digit.
void TestX11::keyGameScoresMainRowDigitsOnly()
{
    QVERIFY(launch(QStringLiteral(TIPPJAGD), QStringLiteral("Fingerjagd")));
    const Accessible button = control(Button, QStringLiteral("Start"));
    const Accessible target = described(QStringLiteral("Taste"));
    const Accessible time = described(QStringLiteral("Zeit"));
    const Accessible points = described(QStringLiteral("Punkte"));
    const Accessible digits = control(MenuItem, QStringLiteral("Ziffern"));
    const Accessible letters = control(MenuItem, QStringLiteral("Buchstaben"));
    for (const Accessible &found : {button, target, time, points, digits, letters})
        QVERIFY(!found.isNull());
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));
    QVERIFY(!m_atspi->has(digits, AtSpiState::Checked));
    QVERIFY(m_atspi->has(letters, AtSpiState::Checked));

    QVERIFY(menuKeysOpenTheMenuBar());
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));

    QVERIFY(choose(QStringLiteral("Optionen"), QStringLiteral("Ziffern")));
    QVERIFY(m_atspi->has(digits, AtSpiState::Checked));
    QVERIFY(!m_atspi->has(letters, AtSpiState::Checked));
    // A screen reader was told of both ticks.
    const QString state = QStringLiteral("StateChanged"), checked = QStringLiteral("checked");
    QVERIFY(waitUntil([&] {
        const auto ticked = m_atspi->heard(digits, state, checked);
        const auto unticked = m_atspi->heard(letters, state, checked);
        return ticked.size() == 1 && ticked.first().detail1 == 1 && unticked.size() == 1
            && unticked.first().detail1 == 0;
    }));
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));

    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Stop"); }));
    QCOMPARE(nameOf(points), QStringLiteral("0"));
    const QRegularExpression digit(QStringLiteral("^[0-8]$"));
    const auto scoreWith = [&](const QString &keys, const QString &score) {
        return press(keys) && waitUntil([&] { return nameOf(points) == score; });
    };

    QString shown = nameOf(target);
    QVERIFY2(digit.match(shown).hasMatch(), qPrintable(shown));
    QVERIFY2(scoreWith(mainRowKey(shown.toInt()), QStringLiteral("1")), qPrintable(nameOf(points)));

    shown = nameOf(target);
    QVERIFY2(digit.match(shown).hasMatch(), qPrintable(shown));
    QVERIFY2(scoreWith(QStringLiteral("shift+") + mainRowKey(shown.toInt()), QStringLiteral("2")),
             qPrintable(nameOf(points)));

    // With Num Lock on the keypad types digits; the target's digit there
    // must not score. Enter then stops the game, after the keypad key.
    shown = nameOf(target);
    QVERIFY2(digit.match(shown).hasMatch(), qPrintable(shown));
    QVERIFY(press(QStringLiteral("Num_Lock")));
    QVERIFY(press(keypadKey(shown.toInt())));
    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Start"); }));
    QCOMPARE(nameOf(points), QStringLiteral("2"));
    QCOMPARE(nameOf(target), QString());
    QVERIFY2(nameOf(time) != QLatin1String("0"), "the game ran out of time before the keys");
    QVERIFY(press(QStringLiteral("Num_Lock")));

    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("Beenden")));
    QVERIFY(endsCleanly());
}

// The program has handled every key and pointer event sent before, and so
// announced what they changed: a menu opened after them shows only then.
// "Info" does nothing.
bool TestX11::settled()
{
    return choose(QStringLiteral("Hilfe"), QStringLiteral("Info"));
}

bool TestX11::scorePoints(const Accessible &target, const Accessible &points, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString shown = nameOf(target);
        const QString score = QString::number(nameOf(points).toInt() + 1);
        if (shown.size() != 1 || !press(shown.toLower())
            || !waitUntil([&] { return nameOf(points) == score; })) {
            qWarning().noquote() << "no point for" << shown << "at" << nameOf(points);
            return false;
        }
    }
    return true;
}

// Both windows as a window manager (openbox) frames them: centred by their
// outer edges, the board at its outer size from its first showing on, and
// never resized by its first move, when a frame learned late would show.
void TestX11::keyGameWindowsFramedFromTheFirstShowing()
{
    QVERIFY(launch(QStringLiteral(TIPPJAGD), QStringLiteral("Fingerjagd")));
    XClient &x = m_session->x();
    const QRect mainOuter = x.outerArea(m_xid);
    QVERIFY2(mainOuter.isValid() && mainOuter != x.clientArea(m_xid), "no frame around the main window");
    QVERIFY(centredOnScreen(mainOuter));

    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("HighScore")));
    const xcb_window_t board = shownWindow(QStringLiteral("HighScore"));
    QVERIFY(board != XCB_NONE);
    const QRect first = x.outerArea(board);
    QCOMPARE(first.size(), QSize(373, 214));
    QVERIFY(centredOnScreen(first));
    QVERIFY(first.contains(mainOuter));

    const QPoint aside = x.clientArea(board).topLeft() - first.topLeft() + QPoint(20, 20);
    QVERIFY(m_session->xdotool({QStringLiteral("windowmove"), QString::number(board),
                                QString::number(aside.x()), QString::number(aside.y())}));
    QVERIFY(waitUntil([&] { return x.outerArea(board) == QRect(QPoint(20, 20), first.size()); }));
    // Nothing changes once the program has seen the move.
    QVERIFY(settled());
    QCOMPARE(x.outerArea(board), QRect(QPoint(20, 20), first.size()));

    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("Beenden")));
    QVERIFY(endsCleanly());
}

// The board stays above the main window also while that one is active and a
// game runs, goes away with it and comes back with it, while its own
// minimise button, maximise button and border act on the board alone.
void TestX11::keyGameBoardStaysWithTheMainWindow()
{
    QVERIFY(launch(QStringLiteral(TIPPJAGD), QStringLiteral("Fingerjagd")));
    XClient &x = m_session->x();
    const xcb_window_t main = m_xid;
    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("HighScore")));
    const xcb_window_t board = shownWindow(QStringLiteral("HighScore"));
    QVERIFY(board != XCB_NONE);
    QVERIFY(waitUntil([&] { return x.activeWindow() == board; }));
    // The board has no menu: its menu keys open the main window's.
    QVERIFY(menuKeysOpenTheMenuBar());
    QVERIFY(waitUntil([&] { return x.activeWindow() == board; }));
    const QStringList actions = x.allowedActions(board);
    for (const char *action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                               "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        QVERIFY2(actions.contains(QLatin1String(action)), action);

    // Aside, so that the main window can be clicked.
    const QRect place(QPoint(20, 20), x.outerArea(board).size());
    const QPoint aside = x.clientArea(board).topLeft() - x.outerArea(board).topLeft() + place.topLeft();
    QVERIFY(m_session->xdotool({QStringLiteral("windowmove"), QString::number(board),
                                QString::number(aside.x()), QString::number(aside.y())}));
    QVERIFY(waitUntil([&] { return x.outerArea(board) == place; }));
    QVERIFY(!place.intersects(x.outerArea(main)));

    const auto boardAboveMain = [&] {
        const QList<xcb_window_t> stack = x.stacking();
        return stack.contains(main) && stack.indexOf(board) > stack.indexOf(main);
    };
    const auto states = [&] {
        return QStringLiteral("WM_STATE main %1, board %2").arg(x.wmState(main)).arg(x.wmState(board));
    };

    // A click on the main window makes it active, but below the board.
    QVERIFY(click(control(Label, QStringLiteral("Taste:"))));
    QVERIFY(waitUntil([&] { return x.activeWindow() == main; }));
    QVERIFY(boardAboveMain());
    const Accessible button = control(Button, QStringLiteral("Start"));
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));
    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Stop"); }));
    QCOMPARE(x.activeWindow(), main);
    QVERIFY(boardAboveMain());

    // Minimised as the task bar does it, and back.
    QVERIFY(m_session->xdotool({QStringLiteral("windowminimize"), QString::number(main)}));
    QVERIFY2(waitUntil([&] { return x.wmState(main) == Iconic && x.wmState(board) == Iconic; }),
             qPrintable(states()));
    QVERIFY(m_session->xdotool({QStringLiteral("windowactivate"), QString::number(main)}));
    QVERIFY2(waitUntil([&] { return x.wmState(main) == Normal && x.wmState(board) == Normal; }),
             qPrintable(states()));
    QVERIFY(boardAboveMain());
    // Where it was.
    QVERIFY(waitUntil([&] { return x.outerArea(board) == place; }));

    // The board's own minimise button.
    QVERIFY(m_session->xdotool({QStringLiteral("windowminimize"), QString::number(board)}));
    QVERIFY(waitUntil([&] { return x.wmState(board) == Iconic; }));
    QVERIFY2(x.wmState(main) == Normal, qPrintable(states()));

    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("Beenden")));
    QVERIFY(endsCleanly());
}

// A character beyond the 16-bit range, typed by a key that the keyboard's
// map gives it, is one character for the rules: one wrong key costs one
// point. The key is mapped before the game starts, so that the game knows
// it (xdotool's own mapping for the stroke alone may be gone again by the
// time the game reads the key).
void TestX11::keyGameEmojiIsOneWrongKey()
{
    const QString spareKey = QStringLiteral("keycode 248 = ");
    QVERIFY(m_session->xmodmap({QStringLiteral("-e"), spareKey + QStringLiteral("U1F600")}));
    const auto unmap = qScopeGuard([&] { m_session->xmodmap({QStringLiteral("-e"), spareKey}); });
    QVERIFY(launch(QStringLiteral(TIPPJAGD), QStringLiteral("Fingerjagd")));
    const Accessible button = control(Button, QStringLiteral("Start"));
    const Accessible target = described(QStringLiteral("Taste"));
    const Accessible points = described(QStringLiteral("Punkte"));
    for (const Accessible &found : {button, target, points})
        QVERIFY(!found.isNull());
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));
    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Stop"); }));
    for (const QString &score : {QStringLiteral("1"), QStringLiteral("2")}) {
        QVERIFY(press(nameOf(target).toLower()));
        QVERIFY2(waitUntil([&] { return nameOf(points) == score; }), qPrintable(nameOf(points)));
    }
    QVERIFY(press(QStringLiteral("U1F600")));
    QVERIFY(settled());
    QCOMPARE(nameOf(points), QStringLiteral("1"));
    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Start"); }));

    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("Beenden")));
    QVERIFY(endsCleanly());
}

// With the X server's key repeat on, as a player's server has it: held
// Enter clicks with every repeat, a held letter is judged with every repeat,
// and held Space is judged with every repeat and clicks once, on release.
void TestX11::keyGameHeldKeysWithKeyRepeat()
{
    QVERIFY(launch(QStringLiteral(TIPPJAGD), QStringLiteral("Fingerjagd")));
    const Accessible button = control(Button, QStringLiteral("Start"));
    const Accessible target = described(QStringLiteral("Taste"));
    const Accessible points = described(QStringLiteral("Punkte"));
    for (const Accessible &found : {button, target, points})
        QVERIFY(!found.isNull());
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));
    // What was announced and has come in: the calls to the tree hold back
    // the delivery of announcements until events are processed.
    const auto clicks = [&] {
        QCoreApplication::processEvents();
        return announced(button, PropertyChange, NameChange);
    };
    const auto judged = [&] {
        QCoreApplication::processEvents();
        return announced(points, PropertyChange, NameChange);
    };

    // Enter: start, stop, start, ... one click for the press and each repeat.
    QVERIFY(holdKey(QStringLiteral("Return")));
    QVERIFY(releaseKey());
    QVERIFY(settled());
    const qsizetype enterClicks = clicks();
    QVERIFY2(enterClicks >= 3, qPrintable(QString::number(enterClicks)));
    QCOMPARE(nameOf(button), QLatin1String(enterClicks % 2 ? "Stop" : "Start"));
    if (enterClicks % 2) {
        QVERIFY(press(QStringLiteral("Return")));
        QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Start"); }));
    }

    // A wrong letter held during a game costs a point with every repeat.
    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Stop"); }));
    QVERIFY(scorePoints(target, points, 3));
    const QString wrong = nameOf(target) == QLatin1String("A") ? QStringLiteral("b") : QStringLiteral("a");
    qsizetype clicked = clicks(), judgedBefore = judged();
    QVERIFY(holdKey(wrong));
    QVERIFY(releaseKey());
    QVERIFY(settled());
    QCOMPARE(nameOf(points), QStringLiteral("0"));
    QVERIFY2(judged() >= judgedBefore + 3, qPrintable(QString::number(judged() - judgedBefore)));
    QCOMPARE(nameOf(button), QStringLiteral("Stop"));
    QCOMPARE(clicks(), clicked);

    // Space: judged with every repeat as the blank, a wrong character, and
    // the game stopped once, when the key goes up.
    QVERIFY(scorePoints(target, points, 3));
    clicked = clicks();
    judgedBefore = judged();
    QVERIFY(holdKey(QStringLiteral("space")));
    QVERIFY(waitUntil([&] { return nameOf(points) == QLatin1String("0"); }));
    QCOMPARE(nameOf(button), QStringLiteral("Stop"));
    QVERIFY(releaseKey());
    QVERIFY(settled());
    QCOMPARE(nameOf(button), QStringLiteral("Start"));
    QCOMPARE(clicks(), clicked + 1);
    QVERIFY2(judged() >= judgedBefore + 3, qPrintable(QString::number(judged() - judgedBefore)));

    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("Beenden")));
    QVERIFY(endsCleanly());
}

// The programs take no command line: none of Qt's own options, which would
// mirror the window, rename it, restyle, place or size it, or put it on
// another screen or none, changes anything.
void TestX11::gamesLargerThanTheScreen_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("settings");
    // Qt places windows on whole scaled pixels: by this many screen pixels.
    QTest::addColumn<int>("step");
    const QString balance = QStringLiteral(WIPPBALKEN), keys = QStringLiteral(TIPPJAGD);
    const QString scaled = QStringLiteral("QT_SCALE_FACTOR=4"), fontDpi = QStringLiteral("QT_FONT_DPI=288");
    QTest::newRow("balance, scaled") << balance << QStringLiteral("Wackelbalken") << QStringList{scaled} << 4;
    QTest::newRow("balance, large font") << balance << QStringLiteral("Wackelbalken") << QStringList{fontDpi} << 3;
    QTest::newRow("balance, both") << balance << QStringLiteral("Wackelbalken") << QStringList{scaled, fontDpi} << 12;
    QTest::newRow("keys, scaled") << keys << QStringLiteral("Fingerjagd") << QStringList{scaled} << 4;
}

// A window larger than the screen, where the desktop is scaled up, keeps its
// title bar and its left edge on the screen; in a direction where it fits
// it is centred.
void TestX11::gamesLargerThanTheScreen()
{
    QFETCH(QString, program);
    QFETCH(QString, caption);
    QFETCH(QStringList, settings);
    QFETCH(int, step);
    QVERIFY(launch(program, caption, {}, settings));
    const QRect outer = m_session->x().outerArea(m_xid);
    const QRect screen(QPoint(), m_session->x().screenSize());
    QVERIFY2(outer.width() > screen.width() || outer.height() > screen.height(),
             "the window fits the screen: nothing to hold");
    const auto placed = [step](int start, int length, int room) {
        return length > room ? start >= 0 && start < step : std::abs(2 * start + length - room) <= 2 * step;
    };
    QVERIFY2(placed(outer.left(), outer.width(), screen.width())
                 && placed(outer.top(), outer.height(), screen.height()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())));
    m_session->x().requestClose(m_xid);
    QVERIFY(endsCleanly());
}

void TestX11::gamesLeaveNothingBehind_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("caption");
    QTest::newRow("wippbalken") << QStringLiteral(WIPPBALKEN) << QStringLiteral("Wackelbalken");
    QTest::newRow("tippjagd") << QStringLiteral(TIPPJAGD) << QStringLiteral("Fingerjagd");
}

// Started outside a desktop session, with neither a session bus nor a
// runtime folder (as under xvfb-run), a game leaves nothing behind once it
// has ended: no process that it started runs on, and nothing stays in its
// home or its temporary folder.
void TestX11::gamesLeaveNothingBehind()
{
    QFETCH(QString, program);
    QFETCH(QString, caption);
    QTemporaryDir home, temp;
    QVERIFY(home.isValid() && temp.isValid());
    m_session->prepare(m_program);
    QProcessEnvironment env = m_program.processEnvironment();
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "AT_SPI_BUS_ADDRESS"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(program, {});
    QVERIFY(m_program.waitForStarted());
    // Out of reach of the accessibility tree, the window is known by its
    // title alone.
    m_xid = shownWindow(caption);
    QVERIFY(m_xid != XCB_NONE);
    m_session->x().requestClose(m_xid);
    QVERIFY(endsCleanly());

    // What the game started carries its home along.
    const QByteArray homeSetting = "HOME=" + QFile::encodeName(home.path());
    QStringList running;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (pid.toLongLong() > 0 && environ.open(QIODevice::ReadOnly)
            && environ.readAll().split('\0').contains(homeSetting))
            running << pid;
    }
    for (const QString &pid : running) // no longer than the test
        ::kill(pid_t(pid.toLongLong()), SIGTERM);
    QVERIFY2(running.isEmpty(), qPrintable(QLatin1String("still running: ") + running.join(QLatin1Char(' '))));
    for (const QTemporaryDir *folder : {&home, &temp}) {
        const QStringList left = QDir(folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(folder->path() + QLatin1String(": ") + left.join(QLatin1Char(' '))));
    }
}

void TestX11::balanceGameIgnoresItsCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("as it is") << QStringList{};
    QTest::newRow("mirrored") << QStringList{QStringLiteral("-reverse")};
    QTest::newRow("renamed") << QStringList{QStringLiteral("-qwindowtitle"), QStringLiteral("Fremd")};
    QTest::newRow("restyled") << QStringList{QStringLiteral("-style"), QStringLiteral("windows")};
    QTest::newRow("placed and sized") << QStringList{QStringLiteral("-geometry"), QStringLiteral("120x80+0+0")};
    QTest::newRow("no screen") << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    QTest::newRow("another screen") << QStringList{QStringLiteral("-display"), QStringLiteral(":99")};
    QTest::newRow("a game's own words") << QStringList{QStringLiteral("Neu"), QStringLiteral("--help")};
}

void TestX11::balanceGameIgnoresItsCommandLine()
{
    QFETCH(QStringList, arguments);
    // The pointer waits in a corner, so that no control shows it over them.
    QVERIFY(m_session->xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}));
    QVERIFY(launch(QStringLiteral(WIPPBALKEN), QStringLiteral("Wackelbalken"), arguments));
    QVERIFY(centredOnScreen(m_session->x().outerArea(m_xid)));
    const QRect client = m_session->x().clientArea(m_xid);
    QCOMPARE(client.size(), QSize(356, 215));
    // As the window looks when started without a word: not mirrored, not
    // restyled.
    if (m_plainBalance.isNull())
        QVERIFY(waitUntil([&] { return !(m_plainBalance = m_session->x().grab(m_xid)).isNull(); }));
    QVERIFY(waitUntil([&] { return m_session->x().grab(m_xid) == m_plainBalance; }));
    // The buttons stand as designed, from the left.
    const QRect neu = m_atspi->extents(control(Button, QStringLiteral("Neu")));
    const QRect pause = m_atspi->extents(control(Button, QStringLiteral("Pause")));
    QCOMPARE(neu.topLeft() - client.topLeft(), QPoint(8, 160));
    QCOMPARE(pause.topLeft() - client.topLeft(), QPoint(176, 160));
    QVERIFY(click(control(Button, QStringLiteral("Beenden"))));
    QVERIFY(endsCleanly());
}

void TestX11::balanceGameLostOverOneHalf_data()
{
    QTest::addColumn<bool>("leftHalf");
    QTest::addColumn<int>("end");
    QTest::newRow("left") << true << 0;
    QTest::newRow("right") << false << 100;
}

void TestX11::balanceGameLostOverOneHalf()
{
    QFETCH(bool, leftHalf);
    QFETCH(int, end);
    // The pointer waits in a corner, away from the window in the middle.
    QVERIFY(m_session->xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}));
    QVERIFY(launch(QStringLiteral(WIPPBALKEN), QStringLiteral("Wackelbalken")));
    // Centred by its outer edges, frame included.
    const QRect outer = m_session->x().outerArea(m_xid);
    QVERIFY(outer.isValid() && outer != m_session->x().clientArea(m_xid));
    QVERIFY(centredOnScreen(outer));
    const Accessible status = control(Label, QStringLiteral("Klicke 'Neu' um das Spiel zu starten."));
    const Accessible left = described(QStringLiteral("linke Hälfte"));
    const Accessible right = described(QStringLiteral("rechte Hälfte"));
    const Accessible bar = control(QStringLiteral("progress bar"), QStringLiteral("Leiste"));
    const Accessible neu = control(Button, QStringLiteral("Neu"));
    const Accessible quit = control(Button, QStringLiteral("Beenden"));
    for (const Accessible &found : {status, left, right, bar, neu, quit})
        QVERIFY(!found.isNull());
    QCOMPARE(m_atspi->role(left), Label);
    QCOMPARE(m_atspi->role(right), Label);
    QCOMPARE(nameOf(left), QString());
    QCOMPARE(nameOf(right), QString());
    QCOMPARE(m_atspi->value(bar), 50.0);
    QVERIFY(waitUntil([&] { return m_atspi->has(neu, AtSpiState::Focused); }));

    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(waitUntil([&] {
        return nameOf(status) == QStringLiteral("Bewege die Maus über das Feld unter dieser Leiste.");
    }));

    QVERIFY(pointAt(leftHalf ? left : right));
    QVERIFY2(waitUntil([&] {
                 return nameOf(left) == QLatin1String("DEA") && nameOf(right) == QLatin1String("TH");
             }),
             qPrintable(nameOf(left) + QLatin1Char('|') + nameOf(right)));
    QCOMPARE(m_atspi->value(bar), double(end));
    const QRegularExpression time(QStringLiteral("^-?[0-9][0-9.,]*[.,][0-9]{2}$"));
    QVERIFY2(time.match(nameOf(status)).hasMatch(), qPrintable(nameOf(status)));
    QCOMPARE(m_atspi->description(left), QStringLiteral("linke Hälfte"));
    QCOMPARE(m_atspi->description(right), QStringLiteral("rechte Hälfte"));
    // A screen reader was told of every new status, the message after
    // "Neu" and the times after it, and of the texts of the loss.
    const QString change = QStringLiteral("PropertyChange");
    QVERIFY(waitUntil([&] {
        return announced(status, change, NameChange) >= 2 && announced(left, change, NameChange) >= 1
            && announced(right, change, NameChange) >= 1;
    }));

    QVERIFY(click(quit));
    QVERIFY(endsCleanly());
}

// A left-button release that never reaches the window (minimised while the
// button is held) ends the capture of the half where the button went down at
// the next movement without the button: from then on the right half drives
// the bar to 100.
void TestX11::balanceGameCaptureEndsWithTheLostRelease()
{
    QVERIFY(m_session->xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}));
    QVERIFY(launch(QStringLiteral(WIPPBALKEN), QStringLiteral("Wackelbalken")));
    XClient &x = m_session->x();
    const Accessible status = control(Label, QStringLiteral("Klicke 'Neu' um das Spiel zu starten."));
    const Accessible left = described(QStringLiteral("linke Hälfte"));
    const Accessible right = described(QStringLiteral("rechte Hälfte"));
    const Accessible bar = control(QStringLiteral("progress bar"), QStringLiteral("Leiste"));
    const Accessible neu = control(Button, QStringLiteral("Neu"));
    for (const Accessible &found : {status, left, right, bar, neu})
        QVERIFY(!found.isNull());
    const QRect rightHalf = m_atspi->extents(right);
    QVERIFY(!rightHalf.isEmpty());

    QVERIFY(pointAt(left));
    QVERIFY(m_session->xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    QVERIFY(m_session->xdotool({QStringLiteral("windowminimize"), QString::number(m_xid)}));
    QVERIFY(waitUntil([&] { return x.wmState(m_xid) == Iconic; }));
    QVERIFY(m_session->xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QVERIFY(m_session->xdotool({QStringLiteral("windowactivate"), QString::number(m_xid)}));
    QVERIFY(waitUntil([&] { return x.wmState(m_xid) == Normal; }));
    QVERIFY(waitUntil([&] { return m_atspi->has(m_window, AtSpiState::Active); }));

    QVERIFY(waitUntil([&] { return m_atspi->has(neu, AtSpiState::Focused); }));
    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(waitUntil([&] {
        return nameOf(status) == QStringLiteral("Bewege die Maus über das Feld unter dieser Leiste.");
    }));
    // Across the right half, no button held.
    for (int step = 1; step <= 4; ++step) {
        const QPoint at(rightHalf.left() + rightHalf.width() * step / 5, rightHalf.center().y());
        QVERIFY(m_session->xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                                    QString::number(at.y())}));
    }
    QVERIFY2(waitUntil([&] {
                 return nameOf(left) == QLatin1String("DEA") && nameOf(right) == QLatin1String("TH");
             }),
             qPrintable(nameOf(left) + QLatin1Char('|') + nameOf(right)));
    QCOMPARE(m_atspi->value(bar), 100.0);

    QVERIFY(click(control(Button, QStringLiteral("Beenden"))));
    QVERIFY(endsCleanly());
}

QTEST_GUILESS_MAIN(TestX11)
#include "tst_x11.moc"
