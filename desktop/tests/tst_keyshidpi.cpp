// The key game's windows on a screen at 200 %: Qt doubles the device
// pixels; the windows must keep their layout in logical pixels and not be
// scaled again.
#include "HighScore.h"
#include "TastenForm.h"
#include "headless.h"

#include "platform/qt/bevelpanel.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

// Runs the main window and the high-score board under a scale factor of 2 and checks positions,
// sizes and fonts in logical pixels. The factor is set in main before the application is
// constructed, and initTestCase stops the run if it has not taken effect. Every test shows a fresh
// TForm1; the board is reached through that form, by its menu handler.
class TestKeysHighDpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindowKeepsItsLayout_data();
    void mainWindowKeepsItsLayout();
    void mainWindowDrawsAtDoubleDensity();
    void boardKeepsItsLayout();
};

void TestKeysHighDpi::initTestCase()
{
    silenceHeadlessNoise();
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

// Positions count from the corner of Client, not of the form, so the menu bar's height does not
// enter into them.
void TestKeysHighDpi::mainWindowKeepsItsLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("Label4") << "Label4" << QPoint(32, 8);
    QTest::newRow("Label5") << "Label5" << QPoint(104, 8);
    QTest::newRow("Label6") << "Label6" << QPoint(144, 8);
    QTest::newRow("Label1") << "Label1" << QPoint(35, 24);
    QTest::newRow("Label2") << "Label2" << QPoint(104, 24);
    QTest::newRow("Label3") << "Label3" << QPoint(144, 24);
    QTest::newRow("Button1") << "Button1" << QPoint(192, 16);
}

void TestKeysHighDpi::mainWindowKeepsItsLayout()
{
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowHandle()->devicePixelRatio(), 2.0);
    auto *client = form.findChild<QWidget *>(QStringLiteral("Client"));
    QVERIFY(client);
    QCOMPARE(client->size(), QSize(280, 50));
    // Searched below Client only: the board has a Label5 as well, which must not be taken for this
    // one.
    auto *control = client->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), position);
    // Labels size themselves to their text; the button has a size of its own.
    if (qobject_cast<QPushButton *>(control))
        QCOMPARE(control->size(), QSize(75, 25));
}

void TestKeysHighDpi::mainWindowDrawsAtDoubleDensity()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("Client"))->font().pixelSize(), 11);
    QCOMPARE(form.minimumSize(), form.maximumSize());
    // The menu bar's height depends on the style and font, so it is measured; the remaining 50 is
    // the height of Client.
    QCOMPARE(form.height(), form.findChild<QMenuBar *>()->height() + 50);
    const QPixmap shot = form.grab();
    QCOMPARE(shot.size(), 2 * form.size());
    QCOMPARE(shot.devicePixelRatio(), 2.0);
}

void TestKeysHighDpi::boardKeepsItsLayout()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    THighForm *board = form.highForm();
    // Calls the menu's handler by name, as the menu would, without needing access to it. In the
    // same thread the call runs at once, so the board can be awaited on the next line.
    QMetaObject::invokeMethod(&form, "HighScoreMenuClick");
    QVERIFY(QTest::qWaitForWindowExposed(board));
    QCOMPARE(board->windowHandle()->devicePixelRatio(), 2.0);

    // frameGeometry() takes in the window frame, so this compares the outer size rather than the
    // client area.
    QCOMPARE(board->frameGeometry().size(), THighForm::OuterSize);
    auto *rank = board->findChild<QLabel *>(QStringLiteral("Label5"));
    QCOMPARE(rank->font().pixelSize(), 19);
    // mapTo adds up the offsets of all parents in between, which pos() alone would not.
    QCOMPARE(rank->mapTo(board, QPoint()), QPoint(8, 136));
    auto *panel = board->findChild<platform::BevelPanel *>(QStringLiteral("Panel1"));
    QCOMPARE(QRect(panel->mapTo(board, QPoint()), panel->size()), QRect(32, 8, 105, 25));
}

int main(int argc, char *argv[])
{
    // Has to precede the QApplication, which reads the variable while it is constructed.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestKeysHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyshidpi.moc"
