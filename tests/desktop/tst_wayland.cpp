// The two games on Wayland, as their players meet them there: the built
// programs on Qt's Wayland platform under a sway of the test's own, typed at
// by wtype and pointed at by a virtual pointer through the compositor, read
// back through the accessibility tree and sway's own account of its windows.
#include "atspi.h"
#include "swayipc.h"
#include "waylandsession.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <functional>
#include <memory>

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

const QString Label = QStringLiteral("label");
const QString Button = QStringLiteral("push button");
const QString MenuItem = QStringLiteral("menu item");
const QString NameChange = QStringLiteral("accessible-name");
const QString PropertyChange = QStringLiteral("PropertyChange");
const QString StateChanged = QStringLiteral("StateChanged");
const QString Focused = QStringLiteral("focused");
const QString Playing = QStringLiteral("Bewege die Maus über das Feld unter dieser Leiste.");

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void startsOnWaylandByQtsOwnChoice();
    void keyGameLettersDigitsAndTheMenuKeys();
    void keyGameHeldKeysWithClientSideRepeat();
    void keyGameBoardIsAChildOfTheMainWindow();
    void keyGameBoardClosedBeforeTheGameCaughtUp();
    void balanceGameHalves_data();
    void balanceGameHalves();
    void balanceGameCaptureEndsWithTheLostRelease();
    void balanceGameMinimised();
    void keyGameClockRunsWhileHidden();

private:
    bool launch(const QString &program, const QString &caption, const QProcessEnvironment &env = {});
    SwayWindow window(const QString &title);
    QPoint onScreen(const Accessible &node, const QString &windowTitle);
    bool pointAt(const Accessible &node, const QString &windowTitle = {}, QPoint nudge = {});
    bool click(const Accessible &node, const QString &windowTitle = {});
    bool key(unsigned code) { return m_session->input(QStringLiteral("key %1").arg(code)); }
    bool type(const QString &text) { return m_session->wtype({text}); }
    bool holdKey(const QString &name);
    bool choose(const QString &menu, const QString &item);
    bool menuOpen(const QString &item);
    bool settled();
    bool scorePoints(const Accessible &target, const Accessible &points, int count);
    Accessible control(const QString &role, const QString &name, const Accessible &in = {}) const;
    Accessible described(const QString &description) const;
    Accessible topLevel(const QString &caption) const;
    bool endsCleanly();
    QString nameOf(const Accessible &node) const { return m_atspi->name(node); }
    // Focus changes the object announced; whether it took the focus after
    // the first `since` of them.
    qsizetype focusEvents(const Accessible &node) const
    {
        QCoreApplication::processEvents();
        return m_atspi->heard(node, StateChanged, Focused).size();
    }
    bool focusedAfter(const Accessible &node, qsizetype since) const
    {
        QCoreApplication::processEvents();
        const QList<AtSpi::Event> heard = m_atspi->heard(node, StateChanged, Focused);
        return std::any_of(heard.begin() + std::min(since, heard.size()), heard.end(),
                           [](const AtSpi::Event &e) { return e.detail1 == 1; });
    }
    qsizetype announced(const Accessible &node) const
    {
        QCoreApplication::processEvents();
        return m_atspi->heard(node, PropertyChange, NameChange).size();
    }

    std::unique_ptr<WaylandSession> m_session;
    std::unique_ptr<AtSpi> m_atspi;
    QProcess m_program;
    Accessible m_app;
    Accessible m_window;
    QString m_caption;
};

void TestWayland::initTestCase()
{
    m_session = std::make_unique<WaylandSession>();
    const QString failure = m_session->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_atspi = std::make_unique<AtSpi>(m_session->accessibilityBus());
    QVERIFY(m_atspi->listen(QStringLiteral("object:property-change:accessible-name")));
    QVERIFY(m_atspi->listen(QStringLiteral("object:state-changed:checked")));
    QVERIFY(m_atspi->listen(QStringLiteral("object:state-changed:focused")));
}

void TestWayland::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
    m_app = m_window = {};
    m_atspi->forget();
}

SwayWindow TestWayland::window(const QString &title)
{
    return findWindow(m_session->sway().tree(), m_program.processId(), title);
}

Accessible TestWayland::topLevel(const QString &caption) const
{
    for (const Accessible &top : m_atspi->children(m_app))
        if (m_atspi->role(top) == QLatin1String("frame") && nameOf(top) == caption)
            return top;
    return {};
}

// Starts a game and waits until its window is in the accessibility tree and
// on sway's screen with the keyboard focus.
bool TestWayland::launch(const QString &program, const QString &caption, const QProcessEnvironment &env)
{
    m_session->prepare(m_program);
    if (!env.isEmpty())
        m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(program, {});
    if (!m_program.waitForStarted()) {
        qWarning().noquote() << program << "does not start";
        return false;
    }
    m_caption = caption;
    const auto ended = [&] { return m_program.state() != QProcess::Running; };
    waitUntil([&] {
        m_app = m_atspi->application(m_program.processId());
        return !m_app.isNull() || ended();
    });
    waitUntil([&] {
        m_window = m_app.isNull() ? Accessible() : topLevel(caption);
        return !m_window.isNull() || ended();
    });
    if (m_window.isNull()) {
        qWarning().noquote() << "no window" << caption << "in the accessibility tree";
        return false;
    }
    if (!waitUntil([&] {
            const SwayWindow shown = window(caption);
            return (shown.visible() && shown.focused() && shown.decorated()) || ended();
        }) || ended()) {
        qWarning().noquote() << "no window" << caption << "with the focus on sway's screen";
        return false;
    }
    return waitUntil([&] { return m_atspi->has(m_window, AtSpiState::Active); });
}

// Where a control is on the screen. Qt on Wayland does not know where the
// compositor put its windows: the accessibility tree gives the control's
// place as Qt sees it, and the window it belongs to says by how much sway's
// placement differs. Menus open as popups placed relative to their window,
// so the same difference holds for them.
QPoint TestWayland::onScreen(const Accessible &node, const QString &windowTitle)
{
    const QString title = windowTitle.isEmpty() ? m_caption : windowTitle;
    const Accessible top = topLevel(title);
    const SwayWindow shown = window(title);
    if (top.isNull() || shown.isNull())
        return {-1, -1};
    const QPoint offset = shown.clientArea().topLeft() - m_atspi->extents(top).topLeft();
    return m_atspi->extents(node).center() + offset;
}

bool TestWayland::pointAt(const Accessible &node, const QString &windowTitle, QPoint nudge)
{
    const QPoint at = onScreen(node, windowTitle) + nudge;
    if (at.x() < 0 || at.y() < 0) {
        qWarning().noquote() << "no place on the screen for" << nameOf(node);
        return false;
    }
    return m_session->input(QStringLiteral("move %1 %2").arg(at.x()).arg(at.y()));
}

bool TestWayland::click(const Accessible &node, const QString &windowTitle)
{
    return pointAt(node, windowTitle) && m_session->input(QStringLiteral("click"));
}

// A key held down while the compositor's keyboard repeats nothing: Qt makes
// the repeats itself, at the rate sway tells it.
bool TestWayland::holdKey(const QString &name)
{
    QProcess held;
    if (!m_session->wtypeDetached({QStringLiteral("-P"), name, QStringLiteral("-s"),
                                   QString::number(HoldMs), QStringLiteral("-p"), name},
                                  held))
        return false;
    return QTest::qWaitFor([&] { return held.state() == QProcess::NotRunning; }, HoldMs + WaitMs)
        && held.exitCode() == 0;
}

bool TestWayland::menuOpen(const QString &item)
{
    const Accessible entry = control(MenuItem, item);
    return !entry.isNull() && waitUntil([&] { return m_atspi->has(entry, AtSpiState::Showing); });
}

// Opens the menu by its title in the menu bar and clicks the item, both with
// the pointer.
bool TestWayland::choose(const QString &menu, const QString &item)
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
        return pointAt(entry, {}, nudge)
            && QTest::qWaitFor([&] { return m_atspi->has(entry, AtSpiState::Focused); }, HoverMs);
    });
    if (!lit) {
        qWarning().noquote() << item << "does not light up under the pointer";
        return false;
    }
    return m_session->input(QStringLiteral("click")) && waitUntil([&] { return !m_atspi->has(entry, AtSpiState::Showing); });
}

// The program has handled every key and pointer event sent before: a menu
// opened after them shows only then. "Info" does nothing.
bool TestWayland::settled()
{
    return choose(QStringLiteral("Hilfe"), QStringLiteral("Info"));
}

bool TestWayland::scorePoints(const Accessible &target, const Accessible &points, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString shown = nameOf(target);
        const QString score = QString::number(nameOf(points).toInt() + 1);
        if (shown.size() != 1 || !type(shown.toLower())
            || !waitUntil([&] { return nameOf(points) == score; })) {
            qWarning().noquote() << "no point for" << shown << "at" << nameOf(points);
            return false;
        }
    }
    return true;
}

Accessible TestWayland::control(const QString &role, const QString &name, const Accessible &in) const
{
    return m_atspi->find(in.isNull() ? m_window : in, [&](const Accessible &node) {
        return m_atspi->role(node) == role && nameOf(node) == name;
    });
}

Accessible TestWayland::described(const QString &description) const
{
    return m_atspi->find(m_window, [&](const Accessible &node) {
        return m_atspi->description(node) == description;
    });
}

bool TestWayland::endsCleanly()
{
    // A game that has ended already is not waited for: the wait would fail.
    if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(WaitMs)) {
        qWarning().noquote() << "the game has not ended" << WaitMs << "ms later";
        return false;
    }
    if (m_program.exitStatus() != QProcess::NormalExit || m_program.exitCode() != 0) {
        qWarning().noquote() << "the game ended"
                             << (m_program.exitStatus() == QProcess::NormalExit ? "with status" : "by signal")
                             << m_program.exitCode();
        return false;
    }
    return true;
}

// Where only WAYLAND_DISPLAY tells of a desktop, Qt goes to Wayland, and the
// check for a display before it lets the game start.
void TestWayland::startsOnWaylandByQtsOwnChoice()
{
    QProcessEnvironment env = m_session->environment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QVERIFY(launch(QStringLiteral(WIPPBALKEN), QStringLiteral("Wackelbalken"), env));
    const SwayWindow shown = window(QStringLiteral("Wackelbalken"));
    QCOMPARE(shown.node.value(QLatin1String("shell")).toString(), QStringLiteral("xdg_shell"));
    QCOMPARE(shown.clientArea().size(), m_atspi->extents(m_window).size());
    QVERIFY(click(control(Button, QStringLiteral("Beenden"))));
    QVERIFY(endsCleanly());
}

// Letters by their character and digits by their key, the option chosen
// from the menu bar opened by F10.
void TestWayland::keyGameLettersDigitsAndTheMenuKeys()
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

    // Letters: hits score, a wrong letter costs a point.
    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Stop"); }));
    QVERIFY(scorePoints(target, points, 3));
    QVERIFY(type(nameOf(target) == QLatin1String("A") ? QStringLiteral("b") : QStringLiteral("a")));
    QVERIFY(waitUntil([&] { return nameOf(points) == QLatin1String("2"); }));
    // An emoji, two units of UTF-16, is one wrong key.
    QVERIFY(type(QStringLiteral("\U0001F600")));
    QVERIFY(settled());
    QCOMPARE(nameOf(points), QStringLiteral("1"));
    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Start"); }));

    // Alt alone and F10 open the menu bar on "Spiel"; the arrows lead to
    // "Ziffern".
    const Accessible start = control(MenuItem, QStringLiteral("Starten"));
    QVERIFY(key(KEY_LEFTALT));
    QVERIFY(menuOpen(QStringLiteral("Starten")));
    QVERIFY(key(KEY_ESC));
    QVERIFY(key(KEY_ESC));
    QVERIFY(waitUntil([&] { return !m_atspi->has(start, AtSpiState::Showing); }));
    QVERIFY(key(KEY_F10));
    QVERIFY(menuOpen(QStringLiteral("Starten")));
    QVERIFY(key(KEY_RIGHT));
    QVERIFY(menuOpen(QStringLiteral("Ziffern")));
    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return m_atspi->has(digits, AtSpiState::Checked); }));
    QVERIFY(!m_atspi->has(letters, AtSpiState::Checked));
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));

    // Digits: the main-row key scores, with Shift too; the keypad's does not.
    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Stop"); }));
    const QRegularExpression digit(QStringLiteral("^[0-8]$"));
    QString shown = nameOf(target);
    QVERIFY2(digit.match(shown).hasMatch(), qPrintable(shown));
    QVERIFY(type(shown));
    QVERIFY2(waitUntil([&] { return nameOf(points) == QLatin1String("1"); }), qPrintable(nameOf(points)));
    shown = nameOf(target);
    QVERIFY2(digit.match(shown).hasMatch(), qPrintable(shown));
    QVERIFY(m_session->wtype({QStringLiteral("-M"), QStringLiteral("shift"), shown,
                              QStringLiteral("-m"), QStringLiteral("shift")}));
    QVERIFY2(waitUntil([&] { return nameOf(points) == QLatin1String("2"); }), qPrintable(nameOf(points)));
    // With Num Lock on the keypad types digits; the target's there must
    // not score.
    static const unsigned keypad[10] = {KEY_KP0, KEY_KP1, KEY_KP2, KEY_KP3, KEY_KP4,
                                        KEY_KP5, KEY_KP6, KEY_KP7, KEY_KP8, KEY_KP9};
    shown = nameOf(target);
    QVERIFY(key(KEY_NUMLOCK));
    QVERIFY(key(keypad[shown.toInt()]));
    QVERIFY(m_session->wtype({QStringLiteral("-k"), QStringLiteral("KP_") + shown}));
    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Start"); }));
    QCOMPARE(nameOf(points), QStringLiteral("2"));
    QVERIFY2(nameOf(time) != QLatin1String("0"), "the game ran out of time before the keys");
    QVERIFY(key(KEY_NUMLOCK));

    // The pointer on the menu bar and in the menu it opens.
    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("Beenden")));
    QVERIFY(endsCleanly());
}

// sway tells Qt its key repeat and Qt repeats held keys itself, marked as
// repeats: held Enter clicks with every repeat, a held letter is judged with
// every repeat, held Space is judged with every repeat and clicks once, when
// it goes up.
void TestWayland::keyGameHeldKeysWithClientSideRepeat()
{
    QVERIFY(launch(QStringLiteral(TIPPJAGD), QStringLiteral("Fingerjagd")));
    const Accessible button = control(Button, QStringLiteral("Start"));
    const Accessible target = described(QStringLiteral("Taste"));
    const Accessible points = described(QStringLiteral("Punkte"));
    for (const Accessible &found : {button, target, points})
        QVERIFY(!found.isNull());
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));

    QVERIFY(holdKey(QStringLiteral("Return")));
    QVERIFY(settled());
    const qsizetype enterClicks = announced(button);
    QVERIFY2(enterClicks >= 3, qPrintable(QString::number(enterClicks)));
    QCOMPARE(nameOf(button), QLatin1String(enterClicks % 2 ? "Stop" : "Start"));
    if (enterClicks % 2) {
        QVERIFY(key(KEY_ENTER));
        QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Start"); }));
    }

    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Stop"); }));
    QVERIFY(scorePoints(target, points, 3));
    const QString wrong = nameOf(target) == QLatin1String("A") ? QStringLiteral("b") : QStringLiteral("a");
    qsizetype clicked = announced(button), judged = announced(points);
    QVERIFY(holdKey(wrong));
    QVERIFY(settled());
    QCOMPARE(nameOf(points), QStringLiteral("0"));
    QVERIFY2(announced(points) >= judged + 3, qPrintable(QString::number(announced(points) - judged)));
    QCOMPARE(nameOf(button), QStringLiteral("Stop"));
    QCOMPARE(announced(button), clicked);

    QVERIFY(scorePoints(target, points, 3));
    clicked = announced(button);
    judged = announced(points);
    QVERIFY(holdKey(QStringLiteral("space")));
    QVERIFY(settled());
    QCOMPARE(nameOf(points), QStringLiteral("0"));
    QCOMPARE(nameOf(button), QStringLiteral("Start"));
    QCOMPARE(announced(button), clicked + 1);
    QVERIFY2(announced(points) >= judged + 3, qPrintable(QString::number(announced(points) - judged)));

    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("Beenden")));
    QVERIFY(endsCleanly());
}

// The board is the main window's child on Wayland too (xdg_toplevel's
// parent), which sway shows by floating it although it can be resized; F10
// from the board opens the main window's menu bar, and a game started there
// takes the keys at once.
void TestWayland::keyGameBoardIsAChildOfTheMainWindow()
{
    QVERIFY(launch(QStringLiteral(TIPPJAGD), QStringLiteral("Fingerjagd")));
    const QString main = QStringLiteral("Fingerjagd"), high = QStringLiteral("HighScore");
    QVERIFY(key(KEY_F10));
    QVERIFY(menuOpen(QStringLiteral("Starten")));
    QVERIFY(key(KEY_DOWN));
    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return window(high).focused() && window(high).visible() && window(high).decorated(); }));

    const SwayWindow board = window(high);
    const SwayWindow parent = window(main);
    QVERIFY(board.floating());
    QCOMPARE(board.workspace, parent.workspace);
    QVERIFY2(board.floatingIndex > parent.floatingIndex, "the board opens below the main window");
    // No frame is known before the window shows: the client area takes the
    // board's outer size.
    QCOMPARE(board.clientArea().size(), QSize(373, 214));
    Accessible boardWindow;
    QVERIFY(waitUntil([&] { return !(boardWindow = topLevel(high)).isNull(); }));
    QVERIFY(waitUntil([&] { return m_atspi->has(boardWindow, AtSpiState::Active); }));
    for (const char *rank : {"1. ", "2. ", "3. ", "4. ", "5. "})
        QVERIFY2(!control(Label, QLatin1String(rank), boardWindow).isNull(), rank);

    // Keys on the board reach no rule; F10 and Alt alone open the main
    // window's menu bar.
    const Accessible button = control(Button, QStringLiteral("Start"));
    const Accessible target = described(QStringLiteral("Taste"));
    const Accessible points = described(QStringLiteral("Punkte"));
    const Accessible start = control(MenuItem, QStringLiteral("Starten"));
    QVERIFY(type(QStringLiteral("x")));
    QVERIFY(key(KEY_F10));
    QVERIFY(menuOpen(QStringLiteral("Starten")));
    QVERIFY(key(KEY_ESC));
    QVERIFY(key(KEY_ESC));
    QVERIFY(waitUntil([&] { return !m_atspi->has(start, AtSpiState::Showing); }));
    QVERIFY(waitUntil([&] { return window(high).focused(); }));
    QVERIFY(key(KEY_LEFTALT));
    QVERIFY(menuOpen(QStringLiteral("Starten")));
    QCOMPARE(nameOf(points), QString());
    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Stop"); }));
    // The game asks for the activation; sway, set to grant it, gives the main
    // window the keyboard, and the next key is judged.
    QVERIFY(waitUntil([&] { return window(main).focused(); }));
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));
    QVERIFY(scorePoints(target, points, 1));
    QVERIFY(window(high).visible());

    // Closed, the board hands the keyboard back to the main window. The game
    // ends first, so that on a busy machine its end does not fall amid the
    // hand-back and hide the button's focus.
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Start"); }));
    QVERIFY(m_session->sway().command(QStringLiteral("[pid=%1 title=\"^HighScore$\"] focus")
                                          .arg(m_program.processId())));
    QVERIFY(waitUntil([&] { return window(high).focused(); }));
    const qsizetype focusBefore = focusEvents(button);
    QVERIFY(m_session->sway().command(QStringLiteral("[pid=%1 title=\"^HighScore$\"] kill")
                                          .arg(m_program.processId())));
    QVERIFY(waitUntil([&] { return window(high).isNull() && window(main).focused(); }));
    QVERIFY(waitUntil([&] { return focusedAfter(button, focusBefore); }));
    QVERIFY(m_atspi->has(button, AtSpiState::Focused));

    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("Beenden")));
    QVERIFY(endsCleanly());
}

// The keyboard goes to the board and the board is closed before the game has
// caught up, as on a busy machine: with its Wayland connection made to lag,
// the game reads the keyboard's leave of the main window, its enter of the
// board and the board's close in one go, and the hand-back to the main
// window comes while Qt still holds the activations before it. The main
// window takes the keyboard back, and its button the focus, every time.
void TestWayland::keyGameBoardClosedBeforeTheGameCaughtUp()
{
    QProcessEnvironment env = m_session->environment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(LAGGYWAYLAND));
    QVERIFY(launch(QStringLiteral(TIPPJAGD), QStringLiteral("Fingerjagd"), env));
    const QString main = QStringLiteral("Fingerjagd"), high = QStringLiteral("HighScore");
    const QString criteria = QStringLiteral("[pid=%1 title=\"^%2$\"] ").arg(m_program.processId());
    const Accessible button = control(Button, QStringLiteral("Start"));
    QVERIFY(!button.isNull());
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));

    for (int round = 1; round <= 3; ++round) {
        QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("HighScore")));
        QVERIFY(waitUntil([&] { return window(high).focused() && window(high).visible(); }));
        QVERIFY(m_session->sway().command(criteria.arg(main) + QStringLiteral("focus")));
        QVERIFY(waitUntil([&] { return focusedAfter(button, 0); }));

        const qsizetype before = focusEvents(button);
        QVERIFY(m_session->sway().command(criteria.arg(high) + QStringLiteral("focus")));
        QVERIFY(m_session->sway().command(criteria.arg(high) + QStringLiteral("kill")));
        QVERIFY(waitUntil([&] { return window(high).isNull() && window(main).focused(); }));
        QVERIFY2(waitUntil([&] { return focusedAfter(button, before); }),
                 qPrintable(QStringLiteral("round %1").arg(round)));
        QVERIFY(m_atspi->has(button, AtSpiState::Focused));
    }

    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("Beenden")));
    QVERIFY(endsCleanly());
}

void TestWayland::balanceGameHalves_data()
{
    QTest::addColumn<QString>("pressedIn"); // the half where the left button goes down
    QTest::addColumn<QString>("over");      // the half the pointer ends over
    QTest::addColumn<int>("end");
    const QString left = QStringLiteral("linke Hälfte"), right = QStringLiteral("rechte Hälfte");
    QTest::newRow("left") << QString() << left << 0;
    QTest::newRow("right") << QString() << right << 100;
    QTest::newRow("captured by the left half, over the right") << left << right << 0;
    QTest::newRow("captured by the right half, over the left") << right << left << 100;
}

// The pointer drives the bar by the half it is over, or, with the left button
// held, by the half where it went down.
void TestWayland::balanceGameHalves()
{
    QFETCH(QString, pressedIn);
    QFETCH(QString, over);
    QFETCH(int, end);
    QVERIFY(m_session->input(QStringLiteral("move 0 0")));
    QVERIFY(launch(QStringLiteral(WIPPBALKEN), QStringLiteral("Wackelbalken")));
    const Accessible status = control(Label, QStringLiteral("Klicke 'Neu' um das Spiel zu starten."));
    const Accessible left = described(QStringLiteral("linke Hälfte"));
    const Accessible right = described(QStringLiteral("rechte Hälfte"));
    const Accessible bar = control(QStringLiteral("progress bar"), QStringLiteral("Leiste"));
    const Accessible neu = control(Button, QStringLiteral("Neu"));
    for (const Accessible &found : {status, left, right, bar, neu})
        QVERIFY(!found.isNull());
    QCOMPARE(m_atspi->value(bar), 50.0);
    QVERIFY(waitUntil([&] { return m_atspi->has(neu, AtSpiState::Focused); }));

    if (!pressedIn.isEmpty()) {
        QVERIFY(pointAt(described(pressedIn)));
        QVERIFY(m_session->input(QStringLiteral("down")));
    }
    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return nameOf(status) == Playing; }));
    QVERIFY(pointAt(described(over)));
    QVERIFY2(waitUntil([&] {
                 return nameOf(left) == QLatin1String("DEA") && nameOf(right) == QLatin1String("TH");
             }),
             qPrintable(nameOf(left) + QLatin1Char('|') + nameOf(right)));
    QCOMPARE(m_atspi->value(bar), double(end));
    if (!pressedIn.isEmpty())
        QVERIFY(m_session->input(QStringLiteral("up")));
    const QRegularExpression time(QStringLiteral("^-?[0-9][0-9.,]*[.,][0-9]{2}$"));
    QVERIFY2(time.match(nameOf(status)).hasMatch(), qPrintable(nameOf(status)));

    QVERIFY(click(control(Button, QStringLiteral("Beenden"))));
    QVERIFY(endsCleanly());
}

// A left-button release that never reaches the window (sway hid it in its
// scratchpad while the button was held, as a task bar minimises) ends the
// capture at the next movement without the button.
void TestWayland::balanceGameCaptureEndsWithTheLostRelease()
{
    QVERIFY(m_session->input(QStringLiteral("move 0 0")));
    QVERIFY(launch(QStringLiteral(WIPPBALKEN), QStringLiteral("Wackelbalken")));
    const Accessible status = control(Label, QStringLiteral("Klicke 'Neu' um das Spiel zu starten."));
    const Accessible left = described(QStringLiteral("linke Hälfte"));
    const Accessible right = described(QStringLiteral("rechte Hälfte"));
    const Accessible bar = control(QStringLiteral("progress bar"), QStringLiteral("Leiste"));
    for (const Accessible &found : {status, left, right, bar})
        QVERIFY(!found.isNull());
    const QString title = QStringLiteral("Wackelbalken");
    const QString criteria = QStringLiteral("[pid=%1] ").arg(m_program.processId());

    QVERIFY(pointAt(left));
    QVERIFY(m_session->input(QStringLiteral("down")));
    QVERIFY(m_session->sway().command(criteria + QStringLiteral("move scratchpad")));
    QVERIFY(waitUntil([&] { return !window(title).visible(); }));
    QVERIFY(m_session->input(QStringLiteral("up")));
    QVERIFY(m_session->sway().command(criteria + QStringLiteral("scratchpad show")));
    QVERIFY(waitUntil([&] { return window(title).visible() && window(title).focused(); }));
    QVERIFY(waitUntil([&] { return m_atspi->has(m_window, AtSpiState::Active); }));

    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return nameOf(status) == Playing; }));
    const QRect rightHalf = m_atspi->extents(right);
    const QPoint offset = onScreen(right, title) - rightHalf.center();
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = QPoint(rightHalf.left() + rightHalf.width() * step / 5, rightHalf.center().y())
            + offset;
        QVERIFY(m_session->input(QStringLiteral("move %1 %2").arg(at.x()).arg(at.y())));
    }
    QVERIFY2(waitUntil([&] {
                 return nameOf(left) == QLatin1String("DEA") && nameOf(right) == QLatin1String("TH");
             }),
             qPrintable(nameOf(left) + QLatin1Char('|') + nameOf(right)));
    QCOMPARE(m_atspi->value(bar), 100.0);

    QVERIFY(click(control(Button, QStringLiteral("Beenden"))));
    QVERIFY(endsCleanly());
}

// "Minimieren" asks the compositor to minimise the window, which sway, with
// no minimised state of its own, leaves on the screen: the game plays on.
void TestWayland::balanceGameMinimised()
{
    QVERIFY(m_session->input(QStringLiteral("move 0 0")));
    QVERIFY(launch(QStringLiteral(WIPPBALKEN), QStringLiteral("Wackelbalken")));
    const QString title = QStringLiteral("Wackelbalken");
    const Accessible status = control(Label, QStringLiteral("Klicke 'Neu' um das Spiel zu starten."));
    const Accessible left = described(QStringLiteral("linke Hälfte"));
    const Accessible neu = control(Button, QStringLiteral("Neu"));
    for (const Accessible &found : {status, left, neu})
        QVERIFY(!found.isNull());

    QVERIFY(click(control(Button, QStringLiteral("Minimieren"))));
    QVERIFY(click(neu));
    QVERIFY(waitUntil([&] { return nameOf(status) == Playing; }));
    QVERIFY(window(title).visible());

    QVERIFY(pointAt(left));
    QVERIFY(waitUntil([&] { return nameOf(left) == QLatin1String("DEA"); }));
    QVERIFY(click(control(Button, QStringLiteral("Beenden"))));
    QVERIFY(endsCleanly());
}

// Hidden the way sway hides windows (its scratchpad, where a task bar would
// minimise), the game's clock runs on to the end; shown again, the window is
// as the game left it.
void TestWayland::keyGameClockRunsWhileHidden()
{
    QVERIFY(launch(QStringLiteral(TIPPJAGD), QStringLiteral("Fingerjagd")));
    const QString title = QStringLiteral("Fingerjagd");
    const Accessible button = control(Button, QStringLiteral("Start"));
    const Accessible time = described(QStringLiteral("Zeit"));
    QVERIFY(!button.isNull() && !time.isNull());
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));
    QVERIFY(key(KEY_ENTER));
    QVERIFY(waitUntil([&] { return nameOf(button) == QLatin1String("Stop"); }));

    const QString criteria = QStringLiteral("[pid=%1] ").arg(m_program.processId());
    QVERIFY(m_session->sway().command(criteria + QStringLiteral("move scratchpad")));
    QVERIFY(waitUntil([&] { return !window(title).visible(); }));
    const qsizetype before = announced(time);
    QVERIFY(QTest::qWaitFor([&] { return nameOf(button) == QLatin1String("Start"); }, WaitMs + 10000));
    QCOMPARE(nameOf(time), QStringLiteral("0"));
    QVERIFY(!window(title).visible());
    QVERIFY2(announced(time) >= before + 3, "the time was not told while hidden");

    QVERIFY(m_session->sway().command(criteria + QStringLiteral("scratchpad show")));
    QVERIFY(waitUntil([&] { return window(title).visible() && window(title).focused(); }));
    QVERIFY(waitUntil([&] { return m_atspi->has(button, AtSpiState::Focused); }));
    QVERIFY(choose(QStringLiteral("Spiel"), QStringLiteral("Beenden")));
    QVERIFY(endsCleanly());
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
