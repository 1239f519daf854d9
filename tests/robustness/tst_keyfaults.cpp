#include "TastenForm.h"

#include "boxwatcher.h"
#include "realticks.h"

#include "platform/qt/ticker.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {

// A random source that fails on demand, as a platform service may fail
// inside any handler.
struct FaultyRandom : platform::RandomSource {
    bool fail = false;
    void reseed() override {}
    int draw(int) override
    {
        if (fail)
            throw std::runtime_error("Ungültige Gleitkommaoperation");
        return 4; // "E"
    }
};

} // namespace

// The key window when a service throws inside a handler: the box, the
// handler ended where it threw, and the program carries on.
class TestKeyFaults : public QObject {
    Q_OBJECT
private slots:
    void throwingDrawEndsTheStartThere();
    void throwingDrawEndsAHitThere();
};

void TestKeyFaults::throwingDrawEndsTheStartThere()
{
    FaultyRandom random;
    TForm1 form(&random);
    // No real tick may count down while the box is up, however long it
    // takes on a busy machine.
    RealTicksHeldBack realTicks(form.timer());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    BoxWatcher boxes;
    auto *button = form.findChild<QPushButton *>("Button1");
    const auto text = [&](const char *name) { return form.findChild<QLabel *>(name)->text(); };

    random.fail = true;
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QString("tst_keyfaults"));
    QCOMPARE(boxes.boxes.at(0).text, QString("Ungültige Gleitkommaoperation."));
    QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Critical);
    // The start got as far as drawing the first target: the game runs and
    // ticks, but nothing of it is on show yet.
    QVERIFY(!form.rules().state().Stopped);
    QVERIFY(form.timer()->isEnabled());
    QCOMPARE(button->text(), QString("Start"));
    QCOMPARE(text("Label1"), QString());
    QCOMPARE(text("Label2"), QString());
    QCOMPARE(text("Label3"), QString());

    // The program carries on: the real ticker's next tick counts down, and
    // the button stops the game.
    random.fail = false;
    realTicks.letThrough();
    QSignalSpy ticks(form.timer(), &platform::Ticker::ticked);
    QVERIFY(ticks.wait(3000));
    QCOMPARE(text("Label2"), QString("9"));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QVERIFY(form.rules().state().Stopped);
    QVERIFY(!form.timer()->isEnabled());
    QCOMPARE(button->text(), QString("Start"));
    QCOMPARE(boxes.boxes.size(), 1);
}

void TestKeyFaults::throwingDrawEndsAHitThere()
{
    FaultyRandom random;
    TForm1 form(&random);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    BoxWatcher boxes;
    const auto text = [&](const char *name) { return form.findChild<QLabel *>(name)->text(); };

    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QCOMPARE(text("Label1"), QString("E"));
    random.fail = true;
    QTest::keyClick(form.windowHandle(), Qt::Key_E);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).text, QString("Ungültige Gleitkommaoperation."));
    // The point was scored before the draw; the points text was not reached.
    QCOMPARE(form.rules().state().Points, 1);
    QCOMPARE(text("Label3"), QString("0"));

    // The key handlers go on working once the source is sound again.
    random.fail = false;
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.windowHandle(), Qt::Key_X);
    QCOMPARE(text("Label3"), QString("1"));
    QCOMPARE(boxes.boxes.size(), 1);
}

QTEST_MAIN(TestKeyFaults)
#include "tst_keyfaults.moc"
