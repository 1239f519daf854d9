// What a screen reader finds in the balance game's window, and what it reads
// there during a game.
#include "accessibletree.h"
#include "Deutsch.h"
#include "realticks.h"

#include "platform/qt/ticker.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// Time stands still until a test moves it, so every time shown follows from the numbers in the
// test.
struct FakeClock : platform::TickCounter {
    std::uint32_t now = 1000;
    std::uint32_t milliseconds() override { return now; }
};

struct FakeRandom : platform::RandomSource {
    void reseed() override {}
    int draw(int) override { return 1; }
};

} // namespace

// Each test gets a new window from init and looks its controls up by object name in the accessible
// tree gathered there.
class TestBalanceAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void barReadsItsPosition();
    void halvesReadTheLoss_data();
    void halvesReadTheLoss();
    void statusReadsWhatItShows();

private:
    QAccessibleInterface *found(const char *name) const;
    // Null until the window has been shown, which init does.
    QWindow *window() const { return form->windowHandle(); }
    // Panel1's corner is at (8, 32) in the window, so (60, 70) becomes (68, 102).
    QPoint inField(int x, int y) const { return QPoint(8 + x, 32 + y); }
    // Emits the signal itself, so a tick comes exactly where the test wants it, whether or not the
    // timer runs.
    void tick() { emit form->timer()->ticked(); }

    FakeClock clock;
    FakeRandom random;
    TForm1 *form = nullptr;
    // The tests count ticks exactly; one from the real timer in between would move the bar two
    // further.
    std::unique_ptr<RealTicksHeldBack> realTicks;
    // Accessible interfaces by object name. They belong to Qt and go with their widgets, so init
    // gathers them anew for each window.
    QHash<QString, QAccessibleInterface *> reached;
};

void TestBalanceAccessibility::init()
{
    form = new TForm1(&clock, &random);
    realTicks = std::make_unique<RealTicksHeldBack>(form->timer());
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Away from the field, so that every test's first move is a move.
    QTest::mouseMove(window(), QPoint(200, 12));
    reached.clear();
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(form);
    QVERIFY(top);
    QStringList strays;
    collectAccessible(top, reached, strays);
    // Whatever collectAccessible reports as a stray fails the test before it starts, with the
    // strays in the message.
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(QStringLiteral(", "))));
}

void TestBalanceAccessibility::cleanup()
{
    delete form;
    form = nullptr;
}

// Ends the whole run when a name is missing, so callers can use the result without a check.
QAccessibleInterface *TestBalanceAccessibility::found(const char *name) const
{
    QAccessibleInterface *iface = reached.value(QString::fromLatin1(name));
    if (!iface)
        qFatal("a screen reader does not reach %s", name);
    return iface;
}

// One row per control. The panels count as not focusable here, although the arrow keys do give
// them the focus.
void TestBalanceAccessibility::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("focusable");
    QTest::newRow("window") << "Form1" << int(QAccessible::Window) << "Wackelbalken" << "" << false;
    QTest::newRow("new game") << "Button1" << int(QAccessible::Button) << "Neu" << "" << true;
    QTest::newRow("pause") << "Button3" << int(QAccessible::Button) << "Pause" << "" << true;
    QTest::newRow("minimise") << "Button6" << int(QAccessible::Button) << "Minimieren" << "" << true;
    QTest::newRow("quit") << "Button2" << int(QAccessible::Button) << "Beenden" << "" << true;
    QTest::newRow("status line") << "Panel2" << int(QAccessible::StaticText)
                                 << "Klicke 'Neu' um das Spiel zu starten." << "" << false;
    // A panel without a caption is a grouping with an empty name, while Panel2, which has one,
    // reads as static text.
    QTest::newRow("frame of bar and field") << "Panel1" << int(QAccessible::Grouping) << "" << ""
                                            << false;
    QTest::newRow("bar") << "ProgressBar1" << int(QAccessible::ProgressBar) << "Leiste" << ""
                         << false;
    // The halves are empty before a loss, so the description is all that tells them apart.
    QTest::newRow("left half") << "Label1" << int(QAccessible::StaticText) << ""
                               << "linke Hälfte" << false;
    QTest::newRow("right half") << "Label2" << int(QAccessible::StaticText) << ""
                                << "rechte Hälfte" << false;
}

void TestBalanceAccessibility::controls()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, focusable);
    QAccessibleInterface *iface = found(control.toLatin1().constData());
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QCOMPARE(bool(iface->state().focusable), focusable);
    QVERIFY(!iface->state().invisible);
}

// A new game leaves the bar at 50; the pointer over the left half sets a drift of -2, and one tick
// makes that 48.
void TestBalanceAccessibility::barReadsItsPosition()
{
    QAccessibleValueInterface *value = found("ProgressBar1")->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 100);
    QCOMPARE(value->currentValue().toInt(), 50);
    form->Button1Click();
    QTest::mouseMove(window(), inField(60, 70));
    tick();
    QCOMPARE(value->currentValue().toInt(), 48);
}

void TestBalanceAccessibility::halvesReadTheLoss_data()
{
    QTest::addColumn<QPoint>("pointer"); // in Panel1
    QTest::addColumn<int>("end");
    QTest::newRow("over the left half") << QPoint(60, 70) << 0;
    QTest::newRow("over the right half") << QPoint(250, 70) << 100;
}

// After a loss the two halves read out "DEA" and "TH", and still say which
// half is which.
void TestBalanceAccessibility::halvesReadTheLoss()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, end);
    QAccessibleInterface *left = found("Label1");
    QAccessibleInterface *right = found("Label2");
    QTest::keyClick(window(), Qt::Key_Return); // "Neu" has the focus
    QTest::mouseMove(window(), inField(pointer.x(), pointer.y()));
    // 24 ticks of 2 take the bar from 50 to 2 or 98, one step short of the end, so nothing may be
    // read out yet. The 25th tick brings the loss.
    for (int i = 0; i < 24; ++i)
        tick();
    QCOMPARE(left->text(QAccessible::Name), QString());
    QCOMPARE(right->text(QAccessible::Name), QString());
    tick();
    QCOMPARE(found("ProgressBar1")->valueInterface()->currentValue().toInt(), end);
    QCOMPARE(left->text(QAccessible::Name), QStringLiteral("DEA"));
    QCOMPARE(right->text(QAccessible::Name), QStringLiteral("TH"));
    QCOMPARE(left->text(QAccessible::Description), QStringLiteral("linke Hälfte"));
    QCOMPARE(right->text(QAccessible::Description), QStringLiteral("rechte Hälfte"));

    // A new game empties them again.
    QTest::keyClick(window(), Qt::Key_Return);
    QCOMPARE(left->text(QAccessible::Name), QString());
    QCOMPARE(right->text(QAccessible::Name), QString());
}

// Follows the status line from the start of a game through two times to a pause, with the button
// pressed by key each time.
void TestBalanceAccessibility::statusReadsWhatItShows()
{
    QAccessibleInterface *status = found("Panel2");
    QTest::keyClick(window(), Qt::Key_Space);
    QCOMPARE(status->text(QAccessible::Name),
             QStringLiteral("Bewege die Maus über das Feld unter dieser Leiste."));
    QTest::mouseMove(window(), inField(250, 70));
    // The time runs from the first move onto a half, so 1234 ms read as 1.23 and 1244 ms as 1.24.
    clock.now += 1234;
    tick();
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("1.23"));
    clock.now += 10;
    tick();
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("1.24"));

    // Pause by keyboard: Tab to the pause button, Enter.
    QTest::keyClick(window(), Qt::Key_Tab);
    QTest::keyClick(window(), Qt::Key_Return);
    // The pause button takes a new caption when pressed, and the screen reader must find that too,
    // with the focus still on it.
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Klicke 'Start', um das Spiel fortzusetzen."));
    QCOMPARE(found("Button3")->text(QAccessible::Name), QStringLiteral("Start"));
    QVERIFY(found("Button3")->state().focused);
}

// Creates the QApplication that the windows and their event filter need, then runs the private
// slots.
QTEST_MAIN(TestBalanceAccessibility)
#include "tst_balanceaccessibility.moc"
