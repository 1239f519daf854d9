// The balance window on a screen at 200 %: Qt doubles the device pixels; the
// window must keep its layout in logical pixels and not be scaled again.
#include "Deutsch.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>

// Runs TForm1 under a scale factor of 2 and compares its logical geometry and font sizes with
// fixed numbers. main sets the factor before the application exists, initTestCase confirms that it
// took effect, and each test then builds and shows a form of its own. The expected values are
// undoubled; only the grabbed picture has twice the pixels.
class TestBalanceHighDpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void balanceWindowKeepsItsLayout_data();
    void balanceWindowKeepsItsLayout();
    void balanceWindowKeepsItsFonts();
};

void TestBalanceHighDpi::initTestCase()
{
    // A failure here makes Qt Test skip the other tests, which mean nothing at another ratio.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestBalanceHighDpi::balanceWindowKeepsItsLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Form1") << "Form1" << QRect(0, 0, 356, 215);
    QTest::newRow("Panel2") << "Panel2" << QRect(8, 8, 337, 25);
    QTest::newRow("Panel1") << "Panel1" << QRect(8, 32, 337, 121);
    QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(8, 8, 321, 25);
    QTest::newRow("Label1") << "Label1" << QRect(8, 32, 161, 81);
    QTest::newRow("Label2") << "Label2" << QRect(168, 32, 161, 81);
    QTest::newRow("Button1") << "Button1" << QRect(8, 160, 169, 25);
    QTest::newRow("Button3") << "Button3" << QRect(176, 160, 169, 25);
    QTest::newRow("Button6") << "Button6" << QRect(8, 184, 169, 25);
    QTest::newRow("Button2") << "Button2" << QRect(176, 184, 169, 25);
}

void TestBalanceHighDpi::balanceWindowKeepsItsLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowHandle()->devicePixelRatio(), 2.0);
    // findChild searches only below the form, so the form itself is matched by its object name.
    QWidget *control = name == form.objectName() ? &form : form.findChild<QWidget *>(name);
    QVERIFY(control);
    // A window's geometry() includes its place on the screen, so only the form's size is compared,
    // as a rectangle at (0, 0).
    QCOMPARE(control == &form ? QRect(QPoint(), form.size()) : control->geometry(), geometry);
    if (control == &form) {
        QCOMPARE(form.minimumSize(), form.maximumSize());
        // Drawn at twice the density, not enlarged afterwards.
        const QPixmap shot = form.grab();
        // 356 x 215 logical pixels must give a picture of 712 x 430.
        QCOMPARE(shot.size(), 2 * geometry.size());
        QCOMPARE(shot.devicePixelRatio(), 2.0);
    }
}

void TestBalanceHighDpi::balanceWindowKeepsItsFonts()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // pixelSize() counts logical pixels: a second scaling would show here as 22.
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.findChild<QLabel *>("Label1")->font().pixelSize(), 64);
    QCOMPARE(form.findChild<QLabel *>("Label2")->font().pixelSize(), 64);
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestBalanceHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_balancehidpi.moc"
