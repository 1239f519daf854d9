// The key game's windows on a screen of 144 dpi, where the window font
// measures more than the 13 pixels the windows were laid out for.
#include "HighScore.h"
#include "TastenForm.h"
#include "headless.h"

#include "platform/qt/bevelpanel.h"
#include "platform/qt/designscale.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// Both tests build their expected positions from the factor of the font actually in use, so they
// hold for whichever substitute font the machine supplies.
class TestKeyScaling : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindowScalesItsClientArea();
    void boardKeepsItsOuterSizeAndScalesWhatItHolds();

private:
    // Design pixels to screen pixels for the window font of a window.
    static double factorFor(const QWidget *fontOwner)
    {
        // A font 20 pixels high against a design height of 13 would give about 1.54.
        return QFontMetrics(fontOwner->font()).height() / double(platform::DesignTextHeight);
    }
    static QRect scaled(const QRect &r, double f)
    {
        // Each of the four values is rounded by itself. At a factor of 1.5, (192, 16, 75, 25)
        // becomes (288, 24, 113, 38), since 112.5 and 37.5 round up.
        return QRect(qRound(r.x() * f), qRound(r.y() * f), qRound(r.width() * f), qRound(r.height() * f));
    }
};

void TestKeyScaling::initTestCase()
{
    silenceHeadlessNoise();
    platform::installFontSubstitutes();
    // If the settings made in main() had not taken effect, the tests below would measure windows
    // at another dpi, so the run stops here.
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144.0);
}

void TestKeyScaling::mainWindowScalesItsClientArea()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *client = form.findChild<QWidget *>(QStringLiteral("Client"));
    // 11 pixels at 96 dpi are 16.5 at 144.
    QCOMPARE(client->font().pixelSize(), 17);
    const double f = factorFor(client);
    // Without this bound a factor near 1 would let the comparisons below pass for windows that do
    // not scale at all.
    QVERIFY(f > 1.2);

    QCOMPARE(client->size(), QSize(qRound(280 * f), qRound(50 * f)));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.height(), form.findChild<QMenuBar *>()->height() + client->height());
    QCOMPARE(client->findChild<QPushButton *>(QStringLiteral("Button1"))->geometry(),
             scaled(QRect(192, 16, 75, 25), f));
    auto *heading = client->findChild<QLabel *>(QStringLiteral("Label6"));
    QCOMPARE(heading->pos(), scaled(QRect(144, 8, 0, 0), f).topLeft());
    // The size follows from the text in the label's own font, not from a scaled design size, so
    // the rectangle above carries no width or height.
    QCOMPARE(heading->size(), QFontMetrics(heading->font()).size(Qt::TextSingleLine, "Punkte:"));
}

void TestKeyScaling::boardKeepsItsOuterSizeAndScalesWhatItHolds()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    THighForm *board = form.highForm();
    QMetaObject::invokeMethod(&form, "HighScoreMenuClick");
    QVERIFY(QTest::qWaitForWindowExposed(board));

    // The outer size is compared without the factor, whereas the label and the panel below are
    // compared with it.
    QCOMPARE(board->frameGeometry().size(), THighForm::OuterSize);
    const double f = factorFor(board);
    QVERIFY(f > 1.2);
    auto *rank = board->findChild<QLabel *>(QStringLiteral("Label2"));
    QCOMPARE(rank->font().pixelSize(), qRound(19 * f));
    QCOMPARE(rank->mapTo(board, QPoint()), scaled(QRect(8, 40, 0, 0), f).topLeft());
    auto *panel = board->findChild<platform::BevelPanel *>(QStringLiteral("Panel1"));
    QCOMPARE(QRect(panel->mapTo(board, QPoint()), panel->size()), scaled(QRect(32, 8, 105, 25), f));
}

int main(int argc, char *argv[])
{
    // Qt would otherwise turn the dpi into a device pixel ratio and leave
    // the logical dpi at 96.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Qt reads both variables while the application object is set up, so they have to be in place
    // before the next line.
    qputenv("QT_FONT_DPI", "144");
    QApplication app(argc, argv);
    TestKeyScaling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyscaling.moc"
