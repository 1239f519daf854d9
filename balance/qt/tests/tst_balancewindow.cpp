/*
 * Drives the real window with synthetic mouse and key events and checks its layout, pointer
 * capture, focus and a game up to its loss. Each test gets its own window from init, with a clock
 * and a random source under its control, and ticks are sent by hand. What the window does is read
 * from its controls and from the public fields of the rules, above all Direction: -2 over the left
 * half, 2 over the right, 1 or -1 after a resume. State that outlives a window, such as held
 * buttons, timer limit and locale, is put back in cleanup.
 */
#include "Deutsch.h"
#include "realticks.h"
#include "tablecheck.h"

#include "balance/layout/deutschlayout.h"

#include "platform/qt/bevelpanel.h"
#include "platform/qt/clampingbar.h"
#include "platform/qt/designscale.h"
#include "platform/qt/ticker.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Starts at 1000 rather than 0, so that a StartTime taken from it differs from one never set,
// which is 0.
struct FakeClock : platform::TickCounter {
    std::uint32_t now = 1000;
    std::uint32_t milliseconds() override { return now; }
};

// Gives the same number on each draw, whatever range is asked for. After a resume 1 makes the bar
// drift right and 0 left.
struct FakeRandom : platform::RandomSource {
    int next = 1;
    void reseed() override {}
    int draw(int) override { return next; }
};

// Counts the double clicks that reach one control.
struct DoubleClicks : QObject {
    // Meant for the application's filter list, where events for other objects come past too; hence
    // the control to compare with.
    explicit DoubleClicks(QObject *control) : control(control) {}
    QObject *control;
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A double click that the control ignores goes on to its parents and passes here again, so
        // without the comparison one click would count more than once.
        if (event->type() == QEvent::MouseButtonDblClick && watched == control)
            ++count;
        // The event must go on, since the window's own filter has to see it as well.
        return false;
    }
};

} // namespace

// One window per test, shown and active, with a clock the test sets.
class TestBalanceWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layoutAsDefined_data();
    void layoutAsDefined();
    void windowAsItsTable();
    void windowIsFixedWithoutMaximise();
    void startState();

    void pointerRoutedByPosition_data();
    void pointerRoutedByPosition();
    void leftPressInAHalfCapturesUntilRelease();
    void doubleClickAloneCaptures();
    void leftPressElsewhereBlocksBothHalves();
    void otherButtonsCaptureNothing_data();
    void otherButtonsCaptureNothing();
    void otherButtonsKeepTheLeftCapture_data();
    void otherButtonsKeepTheLeftCapture();
    void lostReleaseEndsTheCapture_data();
    void lostReleaseEndsTheCapture();

    void keyboardFocusAndKeys();
    void focusedButtonLooksLikeTheDefault();
    void arrowsVisitPanelsWhereKeysDoNothing();
    void focusKeysFromAnyControl_data();
    void focusKeysFromAnyControl();

    void playedToALoss();
    void barClampedPastAnEndFromAnOddPosition_data();
    void barClampedPastAnEndFromAnOddPosition();
    void timeFollowsTheUsersSeparators();
    void separatorsReadWhenTheWindowIsCreated();
    void tickerFailureShowsTheBoxAndRetries();
    void minimiseAndQuit();
    void scaledOnAnotherDpi();

private:
    QPoint inField(int x, int y) const; // Panel1 coordinates to window ones
    QWindow *window() const { return form->windowHandle(); }
    // Looks a control up by type and object name. A missing one ends the whole run, so callers
    // need not check for null.
    template <typename T> T *child(const char *name) const
    {
        auto *w = form->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Sends the signal without the timer, so the rules take one step even while the timer is off.
    void tick() { emit form->timer()->ticked(); }
    // What the window system sends when the left button's release went
    // elsewhere: the next event holds no left button.
    void forgetTheLeftButton() { QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, false); }

    FakeClock clock;
    FakeRandom random;
    TForm1 *form = nullptr;
    // Built on the ticker of the window at hand. Tests rely on exact tick counts, which real ticks
    // in between would spoil.
    std::unique_ptr<RealTicksHeldBack> realTicks;
};

void TestBalanceWindow::init()
{
    // The test object lives through all tests, so what an earlier one did to the clock and the
    // random source is undone here.
    clock.now = 1000;
    random.next = 1;
    form = new TForm1(&clock, &random);
    realTicks = std::make_unique<RealTicksHeldBack>(form->timer());
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Qt drops a movement to where the pointer already is: every test's
    // first movement must be one.
    QTest::mouseMove(window(), QPoint(200, 12));
}

void TestBalanceWindow::cleanup()
{
    // No test leaves a button held for the next one.
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    // Let go first, while the ticker it was built on still exists.
    realTicks.reset();
    delete form;
    form = nullptr;
    // Lifts the limit that the ticker failure test sets, also when that test stopped half way.
    platform::Ticker::setTimerLimit(-1);
    // The default locale belongs to the whole process; a German one left behind would turn a later
    // 0.24 into 0,24.
    QLocale::setDefault(QLocale::c());
}

// Adds Panel1's corner, (8, 32): the point (60, 70) in the panel is (68, 102) in the window.
QPoint TestBalanceWindow::inField(int x, int y) const
{
    return QPoint(8 + x, 32 + y);
}

// The numbers are written out here and not taken from the layout table, so a change to the table
// by mistake fails this test. Positions count from the parent, Panel1 or the window.
void TestBalanceWindow::layoutAsDefined_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Button1") << "Button1" << "Form1" << QRect(8, 160, 169, 25);
    QTest::newRow("Panel1") << "Panel1" << "Form1" << QRect(8, 32, 337, 121);
    QTest::newRow("Label2") << "Label2" << "Panel1" << QRect(168, 32, 161, 81);
    QTest::newRow("Label1") << "Label1" << "Panel1" << QRect(8, 32, 161, 81);
    QTest::newRow("ProgressBar1") << "ProgressBar1" << "Panel1" << QRect(8, 8, 321, 25);
    QTest::newRow("Button3") << "Button3" << "Form1" << QRect(176, 160, 169, 25);
    QTest::newRow("Panel2") << "Panel2" << "Form1" << QRect(8, 8, 337, 25);
    QTest::newRow("Button6") << "Button6" << "Form1" << QRect(8, 184, 169, 25);
    QTest::newRow("Button2") << "Button2" << "Form1" << QRect(176, 184, 169, 25);
}

void TestBalanceWindow::layoutAsDefined()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    auto *w = child<QWidget>(name.toLatin1().constData());
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), geometry);
    QVERIFY(w->isVisible());
}

// Compares the window with the very table it was built from. This finds a property the builder
// drops or alters, while layoutAsDefined finds a changed table.
void TestBalanceWindow::windowAsItsTable()
{
    testsupport::compareWithTable(form, wippbalken::layout::Form1, wippbalken::layout::Controls);
}

void TestBalanceWindow::windowIsFixedWithoutMaximise()
{
    QCOMPARE(form->objectName(), QString("Form1"));
    QCOMPARE(form->windowTitle(), QString("Wackelbalken"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Wackelbalken"));
    QCOMPARE(form->size(), QSize(356, 215));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    // Label1 lies above Label2; the bar above both.
    auto *panel = child<QWidget>("Panel1");
    // Qt stacks siblings in the order of this list, with the last on top. The layout table lists
    // the bar first and Label2 last, so the order here is the reverse.
    const QObjectList &order = panel->children();
    QVERIFY(order.indexOf(child<QLabel>("Label2")) < order.indexOf(child<QLabel>("Label1")));
    QVERIFY(order.indexOf(child<QLabel>("Label1")) < order.indexOf(child<QWidget>("ProgressBar1")));

    // The halves carry 64-pixel Comic Sans, flush towards the middle.
    for (const char *name : {"Label1", "Label2"}) {
        auto *label = child<QLabel>(name);
        QCOMPARE(label->font().family(), QString("Comic Sans MS"));
        QCOMPARE(label->font().pixelSize(), 64);
        QVERIFY(label->autoFillBackground());
    }
    QCOMPARE(child<QLabel>("Label1")->alignment(), Qt::AlignRight | Qt::AlignTop);
    // Only the left and top bits are compared; other alignment flags may be set on this label.
    QCOMPARE(child<QLabel>("Label2")->alignment() & (Qt::AlignLeft | Qt::AlignTop),
             Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(form->font().pixelSize(), 11);

    auto *status = child<platform::BevelPanel>("Panel2");
    QCOMPARE(status->bevelOuter(), platform::BevelPanel::Lowered);
    QCOMPARE(status->bevelInner(), platform::BevelPanel::Raised);
    auto *frame = child<platform::BevelPanel>("Panel1");
    QCOMPARE(frame->bevelOuter(), platform::BevelPanel::Raised);
    QCOMPARE(frame->bevelInner(), platform::BevelPanel::Lowered);
    QCOMPARE(frame->bevelWidth(), 2);

    QCOMPARE(form->timer()->objectName(), QString("Timer1"));
    QCOMPARE(form->timer()->interval(), 1);
    // The ticker is asked for 1 ms but runs at 10, so a tick comes at most about a hundred times a
    // second.
    QCOMPARE(form->timer()->effectiveInterval(), 10);
}

void TestBalanceWindow::startState()
{
    QCOMPARE(child<platform::BevelPanel>("Panel2")->caption(),
             QString("Klicke 'Neu' um das Spiel zu starten."));
    QCOMPARE(child<platform::ClampingBar>("ProgressBar1")->position(), 50);
    QCOMPARE(child<QLabel>("Label1")->text(), QString());
    QCOMPARE(child<QLabel>("Label2")->text(), QString());
    QCOMPARE(child<QPushButton>("Button1")->text(), QString("Neu"));
    QCOMPARE(child<QPushButton>("Button3")->text(), QString("Pause"));
    QCOMPARE(child<QPushButton>("Button6")->text(), QString("Minimieren"));
    QCOMPARE(child<QPushButton>("Button2")->text(), QString("Beenden"));
    // The ticker must stay off until a button starts it, even with the pointer already over the
    // window.
    QVERIFY(!form->timer()->isEnabled());
}

// The rows lie on both sides of each border of the halves. Label1 covers columns 8 to 168 and
// Label2 168 to 328, both in rows 32 to 112; a direction of 0 means that neither half heard the
// movement.
void TestBalanceWindow::pointerRoutedByPosition_data()
{
    QTest::addColumn<QPoint>("at"); // in Panel1
    QTest::addColumn<int>("direction");
    QTest::newRow("left half") << QPoint(60, 70) << -2;
    QTest::newRow("left edge of left half") << QPoint(8, 70) << -2;
    // Column 168 is the last of Label1 (8 + 161 - 1) and the first of Label2; Label1 lies on top
    // and gets it.
    QTest::newRow("shared column is left") << QPoint(168, 70) << -2;
    QTest::newRow("right of shared column") << QPoint(169, 70) << 2;
    QTest::newRow("right half") << QPoint(300, 100) << 2;
    QTest::newRow("last column of right half") << QPoint(328, 100) << 2;
    QTest::newRow("bottom row of field") << QPoint(60, 112) << -2;
    // The last row of the halves is 32 + 81 - 1 = 112, so 113 is already the frame of Panel1.
    QTest::newRow("below the field") << QPoint(60, 113) << 0;
    QTest::newRow("right of the field") << QPoint(329, 100) << 0;
    // The bar covers rows 8 to 32 and lies above the halves, so their first row does not react.
    QTest::newRow("top row is the bar's") << QPoint(60, 32) << 0;
    QTest::newRow("top row right") << QPoint(250, 32) << 0;
    QTest::newRow("first row below the bar") << QPoint(250, 33) << 2;
    QTest::newRow("on the bar") << QPoint(100, 20) << 0;
}

void TestBalanceWindow::pointerRoutedByPosition()
{
    QFETCH(QPoint, at);
    QFETCH(int, direction);
    QTest::mouseMove(window(), QPoint(200, 12)); // over the status line
    QCOMPARE(form->rules().Direction, 0);
    QTest::mouseMove(window(), inField(at.x(), at.y()));
    QCOMPARE(form->rules().Direction, direction);
    // The first movement over a half also takes the start time, here the clock's 1000. No game was
    // started with "Neu", so this holds before one too.
    QCOMPARE(form->rules().StartTime, direction ? 1000u : 0u);
}

// While the left button is held, the half it went down on gets every movement, wherever the
// pointer is.
void TestBalanceWindow::leftPressInAHalfCapturesUntilRelease()
{
    const QPoint left = inField(60, 70), right = inField(250, 70);
    QTest::mouseMove(window(), left);
    QTest::mousePress(window(), Qt::LeftButton, {}, left);
    QTest::mouseMove(window(), right);
    QCOMPARE(form->rules().Direction, -2);

    // A new game clears the drift; movements far outside the window still
    // reach the captured half.
    form->Button1Click();
    QCOMPARE(form->rules().Direction, 0);
    // The window is 356 by 215, so this point is outside it. The drift comes back as -2 because
    // the left half still has the capture.
    QTest::mouseMove(window(), QPoint(600, 500));
    QCOMPARE(form->rules().Direction, -2);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(600, 500));

    QTest::mouseMove(window(), right);
    QCOMPARE(form->rules().Direction, 2);
}

void TestBalanceWindow::doubleClickAloneCaptures()
{
    // A double click and nothing more: press, release and the second press,
    // held, which Qt follows with its double click event.
    const QPoint left = inField(60, 70), right = inField(250, 70);
    QTest::mouseMove(window(), right);
    QCOMPARE(form->rules().Direction, 2);
    DoubleClicks seen(child<QLabel>("Label2"));
    qApp->installEventFilter(&seen);
    const QPointF global = window()->mapToGlobal(QPointF(right));
    // Qt tells a double click by the time between presses. The step of 1000 keeps the first press
    // apart from any earlier click; the steps of 10 bring the second close enough to make a pair.
    int &time = QTest::lastMouseTimestamp;
    qt_handleMouseEvent(window(), right, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, time += 1000);
    qt_handleMouseEvent(window(), right, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, time += 10);
    qt_handleMouseEvent(window(), right, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, time += 10);
    QCoreApplication::processEvents();
    // The events above went past QTest's own record of held buttons. Without this the next
    // mouseMove would carry no left button, and the field would take the release for lost.
    QTestPrivate::qtestMouseButtons = Qt::LeftButton;
    // Makes sure that Qt did send a double click to Label2; otherwise the rest would only test a
    // plain press.
    QCOMPARE(seen.count, 1);

    QTest::mouseMove(window(), left);
    QCOMPARE(form->rules().Direction, 2);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, left);
    // One pixel further, since a movement to where the pointer already is would be dropped.
    QTest::mouseMove(window(), left + QPoint(1, 0));
    QCOMPARE(form->rules().Direction, -2);
}

// A left press on the bar holds the pointer outside both halves: crossing them sets neither a
// drift nor the start time until the button is released.
void TestBalanceWindow::leftPressElsewhereBlocksBothHalves()
{
    const QPoint bar = inField(100, 20);
    QTest::mouseMove(window(), bar);
    QTest::mousePress(window(), Qt::LeftButton, {}, bar);
    QTest::mouseMove(window(), inField(60, 70));
    QTest::mouseMove(window(), inField(250, 70));
    QCOMPARE(form->rules().Direction, 0);
    QCOMPARE(form->rules().StartTime, 0u);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, inField(250, 70));
    // Column 251, because the release left the pointer at 250 and the same place would be no
    // movement.
    QTest::mouseMove(window(), inField(251, 70));
    QCOMPARE(form->rules().Direction, 2);
}

void TestBalanceWindow::otherButtonsCaptureNothing_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

// With the right or middle button held, the halves go on following the pointer, unlike with the
// left.
void TestBalanceWindow::otherButtonsCaptureNothing()
{
    QFETCH(Qt::MouseButton, button);
    const QPoint left = inField(60, 70), right = inField(250, 70);
    QTest::mouseMove(window(), left);
    QTest::mousePress(window(), button, {}, left);
    QTest::mouseMove(window(), right);
    QCOMPARE(form->rules().Direction, 2);
    // The way back leads over the bar, which changes no drift, so the -2 that follows comes from
    // the left half itself.
    QTest::mouseMove(window(), inField(100, 20)); // onto the bar
    QTest::mouseMove(window(), left);
    QCOMPARE(form->rules().Direction, -2);
    QTest::mouseRelease(window(), button, {}, left);

    // Pressed over a button, it still captures nothing.
    const QPoint neu(50, 170);
    QTest::mouseMove(window(), neu);
    QTest::mousePress(window(), button, {}, neu);
    QTest::mouseMove(window(), right);
    QCOMPARE(form->rules().Direction, 2);
    QTest::mouseRelease(window(), button, {}, right);
}

void TestBalanceWindow::otherButtonsKeepTheLeftCapture_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestBalanceWindow::otherButtonsKeepTheLeftCapture()
{
    // Another button pressed and released while the left one is held
    // leaves the left capture as it is.
    QFETCH(Qt::MouseButton, button);
    const QPoint left = inField(60, 70), right = inField(250, 70);
    QTest::mouseMove(window(), left);
    QTest::mousePress(window(), Qt::LeftButton, {}, left);
    QTest::mouseMove(window(), right);
    QTest::mousePress(window(), button, {}, right);
    QTest::mouseRelease(window(), button, {}, right);
    QTest::mouseMove(window(), right + QPoint(1, 0));
    // The pointer is over the right half, yet the drift is still the left half's: the other
    // button's release did not end the capture.
    QCOMPARE(form->rules().Direction, -2);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, right);
    QTest::mouseMove(window(), right + QPoint(2, 0));
    QCOMPARE(form->rules().Direction, 2);
}

void TestBalanceWindow::lostReleaseEndsTheCapture_data()
{
    // Three rows lose the release and expect the capture to end with the next event; "held" is the
    // counter-check, where the button is really down and the capture must stay.
    QTest::addColumn<QString>("next"); // the first event after the lost release
    QTest::addColumn<bool>("captureEnds");
    QTest::newRow("movement, left still held") << "held" << false;
    QTest::newRow("movement, no button held") << "move" << true;
    QTest::newRow("right press, no left button") << "right" << true;
    QTest::newRow("middle press, no left button") << "middle" << true;
}

void TestBalanceWindow::lostReleaseEndsTheCapture()
{
    // The left button went down in the left half; its release never came
    // (the window was minimised, or a grab took it).
    QFETCH(QString, next);
    QFETCH(bool, captureEnds);
    const QPoint left = inField(60, 70), right = inField(250, 70);
    QTest::mouseMove(window(), left);
    QTest::mousePress(window(), Qt::LeftButton, {}, left);
    QCOMPARE(form->rules().Direction, -2);
    if (next != "held")
        forgetTheLeftButton();

    // Here the first event after the lost release is a press that reports no left button, and that
    // alone must end the capture.
    if (next == "right" || next == "middle") {
        const Qt::MouseButton button = next == "right" ? Qt::RightButton : Qt::MiddleButton;
        QTest::mousePress(window(), button, {}, right);
        QTest::mouseRelease(window(), button, {}, right);
    }
    QTest::mouseMove(window(), right);
    QCOMPARE(form->rules().Direction, captureEnds ? 2 : -2);

    // From then on the halves follow the pointer again.
    if (captureEnds) {
        QTest::mouseMove(window(), left);
        QCOMPARE(form->rules().Direction, -2);
        QTest::mouseMove(window(), right);
        QCOMPARE(form->rules().Direction, 2);
    }
}

void TestBalanceWindow::keyboardFocusAndKeys()
{
    auto *neu = child<QPushButton>("Button1");
    QCOMPARE(QApplication::focusWidget(), neu);

    auto *status = child<platform::BevelPanel>("Panel2");
    QTest::keyClick(window(), Qt::Key_Space);
    QCOMPARE(status->caption(), QString("Bewege die Maus über das Feld unter dieser Leiste."));
    QVERIFY(form->timer()->isEnabled());

    // Tab goes through the buttons in the order of the layout table and wraps from Button2 to
    // Button1; the panels are left out.
    const char *tabOrder[] = {"Button3", "Button6", "Button2", "Button1"};
    for (const char *name : tabOrder) {
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(name));
    }
    QTest::keyClick(window(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Button2"));
    // Back to Button1, so that the next Tab lands on the pause button.
    QTest::keyClick(window(), Qt::Key_Tab);

    // Enter on the pause button pauses, Space resumes.
    QTest::keyClick(window(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Button3"));
    QTest::keyClick(window(), Qt::Key_Return);
    QCOMPARE(child<QPushButton>("Button3")->text(), QString("Start"));
    QCOMPARE(status->caption(), QString("Klicke 'Start', um das Spiel fortzusetzen."));
    QVERIFY(!form->timer()->isEnabled());
    QTest::keyClick(window(), Qt::Key_Space);
    QCOMPARE(child<QPushButton>("Button3")->text(), QString("Pause"));
    QVERIFY(form->timer()->isEnabled());
    // A resume draws the drift anew: the random source gives 1, which means one step to the right,
    // not the 2 of a pointer over a half.
    QCOMPARE(form->rules().Direction, 1);
}

void TestBalanceWindow::focusedButtonLooksLikeTheDefault()
{
    // Where Space and Enter go shows from the start, before any key.
    auto *neu = child<QPushButton>("Button1");
    auto *pause = child<QPushButton>("Button3");
    QCOMPARE(QApplication::focusWidget(), neu);
    QVERIFY(neu->isDefault());
    QVERIFY(!pause->isDefault());
    // Kept from before the focus arrives, to compare with the same button, same text, once it has
    // it.
    const QImage unfocused = pause->grab().toImage();
    // Both buttons get the same text and have the same size, so a difference in the images can
    // only come from the look of the default button.
    pause->setText(neu->text());
    QVERIFY(neu->grab().toImage() != pause->grab().toImage());
    // Put back before the comparison with the first image, which would otherwise differ by its
    // text alone.
    pause->setText(QStringLiteral("Pause"));

    // The look goes with the focus, and no panel has it.
    QTest::keyClick(window(), Qt::Key_Tab);
    QVERIFY(pause->isDefault());
    QVERIFY(!neu->isDefault());
    QVERIFY(pause->grab().toImage() != unfocused);
    // Two steps back in the arrows' order: from Button3 to Button1, then to Panel2.
    QTest::keyClick(window(), Qt::Key_Left);
    QTest::keyClick(window(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Panel2"));
    for (const char *name : {"Button1", "Button3", "Button6", "Button2"})
        QVERIFY2(!child<QPushButton>(name)->isDefault(), name);
}

void TestBalanceWindow::arrowsVisitPanelsWhereKeysDoNothing()
{
    // Right and Down go forward, Left and Up back, through Panel2, Button1, Button3, Button6,
    // Button2 and Panel1. Both ends wrap, as the steps from Panel1 to Panel2 and back show.
    const struct { Qt::Key key; const char *to; } steps[] = {
        {Qt::Key_Right, "Button3"}, {Qt::Key_Down, "Button6"}, {Qt::Key_Right, "Button2"},
        {Qt::Key_Right, "Panel1"}, {Qt::Key_Down, "Panel2"}, {Qt::Key_Left, "Panel1"},
        {Qt::Key_Up, "Button2"},
    };
    for (const auto &step : steps) {
        QTest::keyClick(window(), step.key);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(step.to));
    }
    QTest::keyClick(window(), Qt::Key_Right);
    QTest::keyClick(window(), Qt::Key_Right); // Panel2
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Panel2"));
    // With a panel focused, neither key may reach a button: no game starts and the window stays
    // open.
    QTest::keyClick(window(), Qt::Key_Space);
    QTest::keyClick(window(), Qt::Key_Return);
    QVERIFY(form->isVisible());
    QVERIFY(!form->timer()->isEnabled());
    QCOMPARE(child<platform::BevelPanel>("Panel2")->caption(),
             QString("Klicke 'Neu' um das Spiel zu starten."));
    QTest::keyClick(window(), Qt::Key_Right); // Button1 again
    QTest::keyClick(window(), Qt::Key_Return);
    QVERIFY(form->timer()->isEnabled());
}

void TestBalanceWindow::focusKeysFromAnyControl_data()
{
    // Where the focus starts (reached with the arrows from "Neu"), the key,
    // and where the focus must be after it.
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier,
              meta = Qt::MetaModifier, shift = Qt::ShiftModifier;
    // Tab skips panels, so from either one it ends on the first button, and Shift+Tab on the last,
    // wrapping where needed.
    QTest::newRow("Panel2, Tab") << "Panel2" << int(Qt::Key_Tab) << none << "Button1";
    QTest::newRow("Panel2, Shift+Tab") << "Panel2" << int(Qt::Key_Backtab) << shift << "Button2";
    QTest::newRow("Panel1, Tab") << "Panel1" << int(Qt::Key_Tab) << none << "Button1";
    QTest::newRow("Panel1, Shift+Tab") << "Panel1" << int(Qt::Key_Backtab) << shift << "Button2";
    QTest::newRow("Button6, Tab") << "Button6" << int(Qt::Key_Tab) << none << "Button2";
    QTest::newRow("Button1, Shift+Tab") << "Button1" << int(Qt::Key_Backtab) << shift << "Button2";
    // With Ctrl the arrows work as they do alone, and they wrap in the same way.
    QTest::newRow("Button1, Ctrl+Right") << "Button1" << int(Qt::Key_Right) << ctrl << "Button3";
    QTest::newRow("Button1, Ctrl+Left") << "Button1" << int(Qt::Key_Left) << ctrl << "Panel2";
    QTest::newRow("Button2, Ctrl+Down") << "Button2" << int(Qt::Key_Down) << ctrl << "Panel1";
    QTest::newRow("Panel2, Ctrl+Up") << "Panel2" << int(Qt::Key_Up) << ctrl << "Panel1";
    // With Alt or Meta held, the arrows must leave the focus where it is.
    QTest::newRow("Button3, Alt+Right") << "Button3" << int(Qt::Key_Right) << alt << "Button3";
    QTest::newRow("Button3, Alt+Down") << "Button3" << int(Qt::Key_Down) << alt << "Button3";
    QTest::newRow("Button6, Meta+Right") << "Button6" << int(Qt::Key_Right) << meta << "Button6";
    QTest::newRow("Button6, Meta+Up") << "Button6" << int(Qt::Key_Up) << meta << "Button6";
    QTest::newRow("Panel1, Alt+Left") << "Panel1" << int(Qt::Key_Left) << alt << "Panel1";
}

void TestBalanceWindow::focusKeysFromAnyControl()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    // The arrows' order: every direct control in tab order.
    const QStringList order = {"Panel2", "Button1", "Button3", "Button6", "Button2", "Panel1"};
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Button1"));
    // Starts at 1, the place of Button1, which has the focus at first. Each pass presses Right
    // once, so reaching Panel2 at place 0 takes five presses and the wrap.
    for (int at = 1; order.at(at) != from; at = (at + 1) % int(order.size()))
        QTest::keyClick(window(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(from.toLatin1().constData()));

    QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(to.toLatin1().constData()));
    // No key of these pressed a button.
    QVERIFY(form->isVisible());
    // A ticker that runs or a pause caption of "Start" would show that a key had pressed a button
    // on the way.
    QVERIFY(!form->timer()->isEnabled());
    QCOMPARE(child<QPushButton>("Button3")->text(), QString("Pause"));
}

void TestBalanceWindow::playedToALoss()
{
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(50, 170)); // "Neu"
    QVERIFY(form->timer()->isEnabled());
    // Moved between the click on "Neu" and the first movement: time counts from the movement, so
    // the 4000 ms in between must not appear in the status line.
    clock.now = 5000;
    QTest::mouseMove(window(), inField(250, 70));
    auto *bar = child<platform::ClampingBar>("ProgressBar1");
    auto *status = child<platform::BevelPanel>("Panel2");
    // 24 ticks of 2 bring the bar from 50 to 98, and 24 times 10 ms makes 0.24.
    for (int i = 1; i < 25; ++i) {
        clock.now += 10;
        tick();
    }
    QCOMPARE(bar->position(), 98);
    QCOMPARE(status->caption(), QString("0.24"));
    QCOMPARE(child<QLabel>("Label1")->text(), QString());
    // The 25th tick reaches 100 and ends the game. The status line keeps 0.24, although the clock
    // is now at 250 ms.
    clock.now += 10;
    tick();
    QCOMPARE(bar->position(), 100);
    QCOMPARE(child<QLabel>("Label1")->text(), QString("DEA"));
    QCOMPARE(child<QLabel>("Label2")->text(), QString("TH"));
    QCOMPARE(status->caption(), QString("0.24"));
    // The losing tick leaves the ticker on; the one after it switches it off.
    QVERIFY(form->timer()->isEnabled());
    tick();
    QVERIFY(!form->timer()->isEnabled());
}

void TestBalanceWindow::barClampedPastAnEndFromAnOddPosition_data()
{
    QTest::addColumn<bool>("towardsRight");
    QTest::newRow("past 100") << true;
    QTest::newRow("past 0") << false;
}

void TestBalanceWindow::barClampedPastAnEndFromAnOddPosition()
{
    // A resume drifts by one, so the bar stands on odd positions; a drift
    // of two then overshoots the end, and the bar clamps it there.
    QFETCH(bool, towardsRight);
    // The draw decides which way the resume drifts, and must be set before the second click.
    random.next = towardsRight ? 1 : 0;
    auto *bar = child<platform::ClampingBar>("ProgressBar1");
    // The first click pauses and the second resumes, even with no game begun by "Neu".
    form->Button3Click();
    form->Button3Click();
    QCOMPARE(form->rules().Direction, towardsRight ? 1 : -1);
    tick();
    QCOMPARE(bar->position(), towardsRight ? 51 : 49);
    QTest::mouseMove(window(), towardsRight ? inField(250, 70) : inField(60, 70));
    // From 51, 24 ticks of 2 lead to 99, and from 49 to 1. The next one asks for 101 or -1, which
    // must count as a loss just as 100 and 0 do.
    for (int i = 0; i < 24; ++i)
        tick();
    QCOMPARE(bar->position(), towardsRight ? 99 : 1);
    QCOMPARE(child<QLabel>("Label1")->text(), QString());
    tick();
    QCOMPARE(bar->position(), towardsRight ? 100 : 0);
    QCOMPARE(child<QLabel>("Label1")->text(), QString("DEA"));
    QCOMPARE(child<QLabel>("Label2")->text(), QString("TH"));
}

void TestBalanceWindow::timeFollowsTheUsersSeparators()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Changing the default locale does not by itself tell the window here, so the event is sent by
    // hand; the window then reads the separators again.
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(form, &change);
    form->Button1Click();
    QTest::mouseMove(window(), inField(60, 70));
    // 1234.567 s is rounded to two places and shown with the German point between thousands and
    // comma before decimals: 1.234,57.
    clock.now += 1234567;
    tick();
    QCOMPARE(child<platform::BevelPanel>("Panel2")->caption(), QString("1.234,57"));
}

void TestBalanceWindow::separatorsReadWhenTheWindowIsCreated()
{
    // The user's settings hold from the start, with no change announced.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A second window, since the one from init was built before the locale changed.
    TForm1 german(&clock, &random);
    RealTicksHeldBack heldBack(german.timer());
    german.Button1Click();
    // Called directly, because this window is never shown and gets no pointer.
    german.Label1MouseMove();
    clock.now += 240;
    emit german.timer()->ticked();
    QCOMPARE(german.findChild<platform::BevelPanel *>("Panel2")->caption(), QString("0,24"));
    // Together with the 240 ms before, this makes 1234567 ms, which also brings in the separator
    // between thousands.
    clock.now += 1234327;
    emit german.timer()->ticked();
    QCOMPARE(german.findChild<platform::BevelPanel *>("Panel2")->caption(), QString("1.234,57"));
}

void TestBalanceWindow::tickerFailureShowsTheBoxAndRetries()
{
    // With the limit at the number of timers now in use, the next ticker to start finds none left.
    platform::Ticker::setTimerLimit(platform::Ticker::timersInUse());
    QString title, text;
    // The click below does not return until the message box is closed. This call runs in the box's
    // own event loop, notes its texts and closes it; without it the test would hang.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(50, 170));
    QCOMPARE(title, QString("Wackelbalken"));
    QCOMPARE(text, QString("Nicht genügend Timer verfügbar."));
    QVERIFY(!form->timer()->isEnabled());

    platform::Ticker::setTimerLimit(-1);
    // The box took the activation from the window, which needs it back before the next click.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // The same click now succeeds: the failure has left nothing behind that stops a later start.
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(50, 170));
    QVERIFY(form->timer()->isEnabled());
}

void TestBalanceWindow::minimiseAndQuit()
{
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(50, 170));
    // Row 195 lies in the lower pair of buttons, which cover rows 184 to 208; column 50 is Button6
    // and 250 Button2.
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(50, 195)); // "Minimieren"
    QVERIFY(form->isMinimized());
    QVERIFY(form->timer()->isEnabled()); // the game goes on
    form->showNormal();
    QVERIFY(QTest::qWaitForWindowActive(form));

    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(250, 195)); // "Beenden"
    // Closing only hides the window, so it can still be asked here; cleanup deletes it.
    QVERIFY(!form->isVisible());
}

void TestBalanceWindow::scaledOnAnotherDpi()
{
    TForm1 scaled(&clock, &random);
    platform::applyDesignScaling(&scaled, 144);
    // 144 dpi is 1.5 times 96, and 16.5 is rounded up.
    QCOMPARE(scaled.font().pixelSize(), 17); // 11 px at 150 %
    // Places and sizes follow the measured height of the scaled font, not the 1.5 itself. With a
    // height of 20, for example, the factor is about 1.54 and the left edge of 168 becomes 258.
    const double factor = QFontMetrics(scaled.font()).height() / 13.0;
    QVERIFY(factor > 1.0);
    const auto round = [](double v) { return int(std::lround(v)); };
    auto *label = scaled.findChild<QLabel *>("Label2");
    QCOMPARE(label->geometry(), QRect(round(168 * factor), round(32 * factor),
                                      round(161 * factor), round(81 * factor)));
    QCOMPARE(label->font().pixelSize(), round(64 * factor));
    QCOMPARE(scaled.size(), QSize(round(356 * factor), round(215 * factor)));
    // The window must stay fixed at its new size, so both limits have to be scaled with it.
    QCOMPARE(scaled.minimumSize(), scaled.maximumSize());
}

// Provides main with a QApplication and runs the private slots in the order they are declared,
// with init and cleanup around each data row.
QTEST_MAIN(TestBalanceWindow)
#include "tst_balancewindow.moc"
