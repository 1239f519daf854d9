/*
 * Tests the platform helpers as a caller sees them: number formatting, the clamping bar, the
 * ticker, the guarded call, key codes, and keys sent to a shown window. The ticker cases work on a
 * process-wide timer count and limit, so they compare counts with a starting value and lift the
 * limit again. The window cases wait until the window is active before they send keys, because
 * focus decides which control gets them.
 */
#include "platform/qt/bevelpanel.h"
#include "platform/qt/clampingbar.h"
#include "platform/qt/error.h"
#include "platform/qt/focusorder.h"
#include "platform/qt/keycodes.h"
#include "platform/qt/numberformat.h"
#include "platform/qt/pushbutton.h"
#include "platform/qt/ticker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace platform;

// Qt Test runs the private slots as cases; one whose name ends in _data only fills the table, and
// its partner then runs once for each row.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void separatorsFromLocale_data();
    void separatorsFromLocale();

    void clampingBarClampsAndReadsBack_data();
    void clampingBarClampsAndReadsBack();

    void tickerSwitching();
    void tickerOutOfTimersStaysOffAndRetries();
    void tickerTicksAtTheRequestedPace();

    void guardedShowsTheBoxAndCarriesOn_data();
    void guardedShowsTheBoxAndCarriesOn();

    void virtualKeyCodes_data();
    void virtualKeyCodes();

    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
    void arrowsWalkTheControlsInOrder();
};

void TestPlatform::separatorsFromLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text"); // 1 234 567 ms
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "1,234.57";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "1.234,57";
    // The group separator is asked of QLocale, so the row holds whichever character Qt's locale
    // data has for Switzerland.
    QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland)
                           << "1" + QLocale(QLocale::German, QLocale::Switzerland).groupSeparator() + "234.57";
}

void TestPlatform::separatorsFromLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    const Separators s = Separators::fromLocale(locale);
    // 1234567 thousandths are 1234.567; the expected texts round that to two decimals, hence 57 at
    // the end and not 56.
    QCOMPARE(QString::fromStdString(platform::formatThousandths(1234567, s)), text);
}

void TestPlatform::clampingBarClampsAndReadsBack_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("read");
    QTest::newRow("inside") << 37 << 37;
    QTest::newRow("below") << -2 << 0;
    QTest::newRow("above") << 102 << 100;
    QTest::newRow("ends") << 100 << 100;
}

void TestPlatform::clampingBarClampsAndReadsBack()
{
    QFETCH(int, written);
    QFETCH(int, read);
    ClampingBar bar;
    bar.setRange(0, 100);
    // No row expects 50, so a write that was dropped instead of clamped would read back as 50 and
    // fail.
    bar.setPosition(50);
    bar.setPosition(written);
    QCOMPARE(bar.position(), read);
}

void TestPlatform::tickerSwitching()
{
    Ticker ticker(1);
    QCOMPARE(ticker.effectiveInterval(), 10);
    QVERIFY(!ticker.isEnabled());
    const int before = Ticker::timersInUse();
    ticker.setEnabled(true);
    ticker.setEnabled(true); // no second timer
    QVERIFY(ticker.isEnabled());
    QCOMPARE(Ticker::timersInUse(), before + 1);
    ticker.setEnabled(false);
    // A repeated switch-off must not count down twice, or the total would end one below where it
    // began.
    ticker.setEnabled(false);
    QVERIFY(!ticker.isEnabled());
    QCOMPARE(Ticker::timersInUse(), before);
}

void TestPlatform::tickerOutOfTimersStaysOffAndRetries()
{
    Ticker ticker(1000);
    // With the limit equal to the number already running, timersLive < timerLimit is false, so the
    // next switch-on gets no timer and throws.
    Ticker::setTimerLimit(Ticker::timersInUse());
    QString message;
    try {
        ticker.setEnabled(true);
    } catch (const Error &e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, QString("Nicht genügend Timer verfügbar"));
    QVERIFY(!ticker.isEnabled());

    // The limit is static and would hold for later cases too; -1 lifts it, and the same object
    // must now start.
    Ticker::setTimerLimit(-1);
    ticker.setEnabled(true);
    QVERIFY(ticker.isEnabled());
}

void TestPlatform::tickerTicksAtTheRequestedPace()
{
    // Real time, but bounded by the event loop and not a sleep: three ticks
    // of 10 ms must come, and none before the first full interval.
    Ticker ticker(1);
    QSignalSpy spy(&ticker, &Ticker::ticked);
    QElapsedTimer clock;
    clock.start();
    ticker.setEnabled(true);
    QVERIFY(spy.wait(1000));
    // The period is max(1, 10) = 10 ms; elapsed() gives whole milliseconds, so 9 leaves room for
    // rounding.
    QVERIFY2(clock.elapsed() >= 9, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 3, 1000);
    ticker.setEnabled(false);
    const int seen = int(spy.count());
    // Switched off, it stays silent while another one ticks three times.
    Ticker witness(1);
    QSignalSpy witnessed(&witness, &Ticker::ticked);
    witness.setEnabled(true);
    // Three ticks of the witness take about 30 ms of running event loop, time enough for a stray
    // tick of the stopped ticker to reach spy.
    QTRY_VERIFY_WITH_TIMEOUT(witnessed.count() >= 3, 1000);
    QCOMPARE(spy.count(), seen);
}

void TestPlatform::guardedShowsTheBoxAndCarriesOn_data()
{
    QTest::addColumn<bool>("raises");
    QTest::newRow("the handler raises") << true;
    QTest::newRow("the handler runs through") << false;
}

void TestPlatform::guardedShowsTheBoxAndCarriesOn()
{
    QFETCH(bool, raises);
    QGuiApplication::setApplicationDisplayName("Probe");
    int boxes = 0;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Queued before the guarded call, because a modal box holds that call until it is closed: the
    // timer fires in the box's own event loop, reads the box and accepts it. With no box it fires
    // in processEvents() below and finds no modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++boxes;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    const auto service = [raises] {
        if (raises)
            throw Error("Nicht genügend Timer verfügbar");
    };
    bool before = false, after = false;
    guarded(nullptr, [&] {
        before = true;
        service();
        after = true;
    });
    // Nothing escaped: the caller goes on from here.
    QCoreApplication::processEvents();

    QVERIFY(before);
    // A throw leaves the lambda at service(), so after is set only in the row that does not raise.
    QCOMPARE(after, !raises);
    QCOMPARE(boxes, raises ? 1 : 0);
    if (raises) {
        QCOMPARE(title, QString("Probe"));
        // The thrown text has no full stop; the box is expected to show one.
        QCOMPARE(text, QString("Nicht genügend Timer verfügbar."));
        QCOMPARE(icon, QMessageBox::Critical);
    }
}

void TestPlatform::virtualKeyCodes_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<uint>("keysym");
    QTest::addColumn<int>("code");
    QTest::newRow("main row 0") << int(Qt::Key_0) << false << 0u << 0u << 48;
    QTest::newRow("main row 8") << int(Qt::Key_8) << false << 0u << 0u << 56;
    // Keypad digits are 96 plus the digit, main-row digits 48 plus it: 9 gives 105 with the keypad
    // flag, 8 gives 56 without.
    QTest::newRow("keypad 0") << int(Qt::Key_0) << true << 0u << 0u << 96;
    QTest::newRow("keypad 9") << int(Qt::Key_9) << true << 0u << 0u << 105;
    QTest::newRow("letter") << int(Qt::Key_Q) << false << 0u << 0u << 81;
    QTest::newRow("space") << int(Qt::Key_Space) << false << 0u << 0u << 32;
    // With Shift on a German layout the main row's 5 yields '%'; the
    // physical key still says 5.
    QTest::newRow("x11 shifted 5") << int(Qt::Key_Percent) << false << 14u << 0u << 53;
    // The main row runs from scan code 10 for 1, through 14 for 5, to 19 for 0, which comes last;
    // the digit counts, whatever character Qt reports.
    QTest::newRow("x11 main row 1") << int(Qt::Key_Exclam) << false << 10u << 0u << 49;
    QTest::newRow("x11 main row 0") << int(Qt::Key_Equal) << false << 19u << 0u << 48;
    QTest::newRow("x11 keypad 5") << int(Qt::Key_5) << true << 84u << 0u << 101;
    QTest::newRow("x11 keypad 0") << int(Qt::Key_Insert) << true << 90u << 0u << 96;
    QTest::newRow("x11 other key falls back") << int(Qt::Key_A) << false << 38u << 0u << 65;
    // Keyboards that bring their own keymap (wtype, on-screen keyboards on
    // Wayland) put any key on any code.
    QTest::newRow("own keymap: keypad 5 by its keysym") << int(Qt::Key_5) << false << 9u << 0xffb5u << 101;
    // Scan code 19 gave 48 above, where the keysym was 0; a keysym that is set outranks it, so
    // this is 96.
    QTest::newRow("own keymap: keypad 0 on a main-row code") << int(Qt::Key_0) << false << 19u << 0xffb0u << 96;
    QTest::newRow("own keymap: main-row 5") << int(Qt::Key_5) << false << 9u << 0x35u << 53;
    QTest::newRow("own keymap: letter on a main-row code") << int(Qt::Key_B) << false << 11u << 0x62u << 66;
    QTest::newRow("unknown") << int(Qt::Key_Dead_Circumflex) << false << 0u << 0u << 0;
}

void TestPlatform::virtualKeyCodes()
{
    QFETCH(int, qtKey);
    QFETCH(bool, keypad);
    QFETCH(uint, scanCode);
    QFETCH(uint, keysym);
    QFETCH(int, code);
    QCOMPARE(int(virtualKeyCode(qtKey, keypad, scanCode, keysym, false)), code);
}

void TestPlatform::enterClicksTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");
    QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    // Shift or Ctrl keeps Enter from clicking, while the keypad modifier in the row above does
    // not.
    QTest::newRow("shift return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0;
    QTest::newRow("ctrl return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    QTest::newRow("space clicks on release") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
}

void TestPlatform::enterClicksTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    QWidget window;
    auto *button = new PushButton(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QSignalSpy spy(button, &QPushButton::clicked);
    // Sends a press and a release to the window, not to the button, so they arrive only through
    // focus; both halves together must give the expected count.
    QTest::keyClick(window.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(spy.count(), clicks);
}

void TestPlatform::arrowsWalkTheControlsInOrder()
{
    QWidget window;
    auto *panel = new BevelPanel(&window);
    auto *first = new PushButton(&window);
    auto *second = new PushButton(&window);
    new FocusOrder({panel, first, second}, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QSignalSpy clicks(first, &QPushButton::clicked);

    // Each step starts where the last one stopped. From first, Right moves on to second, Down
    // wraps round to panel, Left wraps back to second, and Up twice passes first and ends on
    // panel.
    const struct { Qt::Key key; QWidget *expected; } steps[] = {
        {Qt::Key_Right, second}, {Qt::Key_Down, panel}, {Qt::Key_Left, second},
        {Qt::Key_Up, first}, {Qt::Key_Up, panel},
    };
    for (const auto &step : steps) {
        QTest::keyClick(window.windowHandle(), step.key);
        QCOMPARE(QApplication::focusWidget(), step.expected);
    }
    // A focused panel takes neither Space nor Enter as a click.
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), panel);
    // The spy was set before the walk, so this also shows that no arrow key clicked the first
    // button.
    QCOMPARE(clicks.count(), 0);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
