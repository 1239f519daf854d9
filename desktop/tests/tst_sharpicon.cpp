/*
 * Checks the scaled drawings of two pictures, as bare images, as a QIcon and as a Windows icon
 * file, by rules and not by stored reference images. sharpScaled is first held to its source pixel
 * by pixel; the icon tests then take its result as the standard for what QIcon and Qt's .ico
 * reader give back. The helpers in the anonymous namespace load the pictures in one pixel format,
 * draw line patterns and work out which source pixels an output pixel may come from. The tests
 * share no state, so each can run alone.
 */
#include "platform/qt/sharpicon.h"
#include "windowsicon.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

QImage picture(const QString &which)
{
    // A name other than "balance" gives the keys picture. The conversion to ARGB32 lets images be
    // compared whole, since QImage counts different formats as unequal, and lets a test set a
    // pixel with its own alpha. It also drops a colour table, which matters where the order of the
    // palette counts.
    return QImage(which == QLatin1String("balance") ? QStringLiteral(BALANCE_PICTURE)
                                                     : QStringLiteral(KEYS_PICTURE))
        .convertToFormat(QImage::Format_ARGB32);
}

// White 32 × 32 with black one-pixel lines at the given offsets, across
// (rows) or down (columns).
QImage lines(const QList<int> &at, Qt::Orientation orientation)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int i : at)
        for (int j = 0; j < 32; ++j) {
            if (orientation == Qt::Vertical)
                image.setPixel(i, j, qRgb(0, 0, 0));
            else
                image.setPixel(j, i, qRgb(0, 0, 0));
        }
    return image;
}

// Offsets of the black runs along the middle row (or column).
QList<int> blackRuns(const QImage &image, Qt::Orientation orientation)
{
    QList<int> runs;
    const int n = orientation == Qt::Vertical ? image.width() : image.height();
    bool inRun = false;
    for (int i = 0; i < n; ++i) {
        // One row or column is enough, because lines() draws from edge to edge. n / 2 serves as
        // the offset along the other axis, so the image is taken to be square.
        const QRgb p = orientation == Qt::Vertical ? image.pixel(i, n / 2) : image.pixel(n / 2, i);
        const bool black = qGray(p) < 128;
        // Only the step from light to black is noted, so a line drawn two pixels wide still counts
        // once, at its first pixel.
        if (black && !inRun)
            runs << i;
        inRun = black;
    }
    return runs;
}

// Source pixels an output pixel covers, along one axis.
std::pair<int, int> covered(int i, int size, int count)
{
    // Output pixel i spans i * step to (i + 1) * step in the source, and a source pixel touched
    // only in part counts too. From 32 to 24 the step is 1.33, so pixel 1 spans 1.33 to 2.67 and
    // covers 1..2; from 32 to 64 the step is 0.5 and pixel 1 covers 0..0.
    const double step = double(count) / size;
    const int first = int(std::floor(i * step));
    // The 1 taken off keeps out a source pixel that merely begins where the span ends: from 32 to
    // 16, pixel 3 spans 6 to 8 and covers 6..7. The min guards against rounding past the last
    // source pixel, the max below against an empty range.
    const int last = std::min(count - 1, int(std::ceil((i + 1) * step)) - 1);
    return {first, std::max(first, last)};
}

} // namespace

// Qt Test runs each private slot as a test, but a slot ending in _data fills the rows for the test
// it is named after, which then runs once per row. With Q_OBJECT in a .cpp file, the .moc file has
// to be included at the end.
class TestSharpIcon : public QObject {
    Q_OBJECT
private slots:
    void everyPixelCopiesOneItCovers_data();
    void everyPixelCopiesOneItCovers();
    void wholeFactorsRepeatEachPixel_data();
    void wholeFactorsRepeatEachPixel();
    void shrinkingKeepsOnePixelLines_data();
    void shrinkingKeepsOnePixelLines();
    void iconHoldsEverySizeSharp_data();
    void iconHoldsEverySizeSharp();
    void unreadablePictureGivesANullIcon();
    void windowsIconHoldsEverySizeSharpIn16Colours_data();
    void windowsIconHoldsEverySizeSharpIn16Colours();
    void windowsIconFilesAreCurrent_data();
    void windowsIconFilesAreCurrent();
    void windowsIconRefusesWhatItCannotHold();
};

void TestSharpIcon::everyPixelCopiesOneItCovers_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("size");
    for (const char *which : {"balance", "keys"})
        for (int size : platform::IconSizes)
            QTest::addRow("%s %d", which, size) << QString::fromLatin1(which) << size;
}

// No blending: each output pixel is exactly one of the source pixels under
// it, so no new colour and no half-transparent edge can appear.
void TestSharpIcon::everyPixelCopiesOneItCovers()
{
    QFETCH(QString, which);
    QFETCH(int, size);
    const QImage source = picture(which);
    const QImage scaled = platform::sharpScaled(source, size);
    QCOMPARE(scaled.size(), QSize(size, size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const auto [x0, x1] = covered(x, size, source.width());
            const auto [y0, y1] = covered(y, size, source.height());
            bool found = false;
            // A match anywhere in the covered block passes, so this leaves open which of the
            // covered pixels is chosen; the test with thin lines narrows that choice.
            for (int sy = y0; sy <= y1 && !found; ++sy)
                for (int sx = x0; sx <= x1 && !found; ++sx)
                    found = source.pixel(sx, sy) == scaled.pixel(x, y);
            if (!found)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 (#%3) is none of the source's %4..%5, %6..%7")
                                     .arg(x).arg(y).arg(scaled.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(x0).arg(x1).arg(y0).arg(y1)));
        }
}

void TestSharpIcon::wholeFactorsRepeatEachPixel_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("factor");
    for (const char *which : {"balance", "keys"})
        for (int factor : {1, 2, 4})
            QTest::addRow("%s x%d", which, factor) << QString::fromLatin1(which) << factor;
}

void TestSharpIcon::wholeFactorsRepeatEachPixel()
{
    QFETCH(QString, which);
    QFETCH(int, factor);
    const QImage source = picture(which);
    // The size presumes a source of 32 × 32. Integer division then maps a block of output pixels
    // to one source pixel: at factor 4, columns 4 to 7 all belong to source column 1. Factor 1
    // demands an unchanged copy.
    const QImage scaled = platform::sharpScaled(source, 32 * factor);
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            if (scaled.pixel(x, y) != source.pixel(x / factor, y / factor))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not source pixel %3,%4")
                                     .arg(x).arg(y).arg(x / factor).arg(y / factor)));
}

void TestSharpIcon::shrinkingKeepsOnePixelLines_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("size");
    // Lines on even and odd offsets alike, and the two outermost ones:
    // taking every other source line would lose half of them.
    QTest::newRow("columns to 16") << Qt::Vertical << 16;
    QTest::newRow("columns to 24") << Qt::Vertical << 24;
    QTest::newRow("rows to 16") << Qt::Horizontal << 16;
    QTest::newRow("rows to 24") << Qt::Horizontal << 24;
}

void TestSharpIcon::shrinkingKeepsOnePixelLines()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, size);
    // At 16 pixels an output pixel covers two source pixels, so these lines fall on 0, 2, 4, 7, 9
    // and 15. No two of them touch, and six separate runs must remain.
    const QList<int> at{0, 5, 9, 14, 18, 31};
    const QImage scaled = platform::sharpScaled(lines(at, orientation), size);
    const QList<int> runs = blackRuns(scaled, orientation);
    QCOMPARE(runs.size(), at.size());
    // The outermost lines must stay on the edges. As a run is noted where it starts, the last one
    // must also be a single pixel wide.
    QCOMPARE(runs.first(), 0);
    QCOMPARE(runs.last(), size - 1);
}

void TestSharpIcon::iconHoldsEverySizeSharp_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("balance") << QStringLiteral("balance");
    QTest::newRow("keys") << QStringLiteral("keys");
}

// The window and the task bar ask for 16 to 64 pixels, twice that on a
// screen at 200 %; each must come as drawn, not smoothed by QIcon.
void TestSharpIcon::iconHoldsEverySizeSharp()
{
    QFETCH(QString, which);
    const QString path = which == QLatin1String("balance") ? QStringLiteral(BALANCE_PICTURE)
                                                           : QStringLiteral(KEYS_PICTURE);
    const QIcon icon = platform::sharpIcon(path);
    QList<QSize> expected;
    for (int size : platform::IconSizes)
        expected << QSize(size, size);
    // The order is compared too: the icon must list its sizes as IconSizes does.
    QCOMPARE(icon.availableSizes(), expected);

    const QImage source = picture(which);
    for (int size : platform::IconSizes) {
        // A pixmap may keep its pixels in another format, which alone would make the comparison
        // fail.
        const QImage got = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(got, platform::sharpScaled(source, size));
    }
    // 32 × 32 at a ratio of 2 must come as the 64-pixel drawing, marked with that ratio.
    const QPixmap doubled = icon.pixmap(QSize(32, 32), 2.0);
    QCOMPARE(doubled.size(), QSize(64, 64));
    QCOMPARE(doubled.devicePixelRatio(), 2.0);
    QImage pixels = doubled.toImage().convertToFormat(QImage::Format_ARGB32);
    pixels.setDevicePixelRatio(1);
    QCOMPARE(pixels, platform::sharpScaled(source, 64));
}

void TestSharpIcon::unreadablePictureGivesANullIcon()
{
    // Failure shows as a null result in both functions, so isNull is the test for it.
    QVERIFY(platform::sharpIcon(QStringLiteral(":/no/such/picture.xpm")).isNull());
    QVERIFY(platform::sharpScaled(QImage(), 16).isNull());
}

void TestSharpIcon::windowsIconHoldsEverySizeSharpIn16Colours_data()
{
    iconHoldsEverySizeSharp_data();
}

// Read back by Qt's own reader of .ico files: each size as the desktop
// icons draw it, the 32 × 32 one the picture itself, all in 16 colours.
void TestSharpIcon::windowsIconHoldsEverySizeSharpIn16Colours()
{
    QFETCH(QString, which);
    const QImage source = picture(which);
    QByteArray file = platform::windowsIconFile(source);
    QBuffer buffer(&file);
    // The buffer works on file itself, not on a copy, so file must outlive the reader and stay
    // unchanged while it reads.
    QImageReader reader(&buffer, "ico");
    QCOMPARE(reader.imageCount(), int(platform::WindowsIconSizes.size()));
    for (std::size_t i = 0; i < platform::WindowsIconSizes.size(); ++i) {
        const int size = platform::WindowsIconSizes[i];
        // Images are numbered by their place in the file, so this also ties their order to
        // WindowsIconSizes.
        QVERIFY(reader.jumpToImage(int(i)));
        const QImage got = reader.read();
        QVERIFY2(!got.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(got.size(), QSize(size, size));
        // Alpha is compared as well, which tests the mask bits along with the colours.
        QCOMPARE(got.convertToFormat(QImage::Format_ARGB32), platform::sharpScaled(source, size));
        if (size == 32)
            QCOMPARE(got.convertToFormat(QImage::Format_ARGB32), source);
    }
    // Each directory entry: 16 colours, 4 bits a pixel.
    for (std::size_t i = 0; i < platform::WindowsIconSizes.size(); ++i) {
        // The file header takes 6 bytes and each entry 16, so entry 2 starts at byte 38. Bytes 6
        // and 7 hold the bits per pixel, low byte first.
        const auto entry = reinterpret_cast<const uchar *>(file.constData()) + 6 + 16 * i;
        QCOMPARE(int(entry[0] ? entry[0] : 256), platform::WindowsIconSizes[i]);
        QCOMPARE(int(entry[2]), 16);
        QCOMPARE(int(entry[6] | entry[7] << 8), 4);
    }
}

void TestSharpIcon::windowsIconFilesAreCurrent_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("file");
    QTest::newRow("balance") << QStringLiteral("balance") << QStringLiteral(BALANCE_WINDOWS_ICON);
    QTest::newRow("keys") << QStringLiteral("keys") << QStringLiteral(KEYS_WINDOWS_ICON);
}

// The Windows tree builds its programs from the icon files in the source
// tree; they must be what the pictures give now.
void TestSharpIcon::windowsIconFilesAreCurrent()
{
    QFETCH(QString, which);
    QFETCH(QString, file);
    QFile committed(file);
    QVERIFY(committed.open(QIODevice::ReadOnly));
    // The picture is loaded directly, not through picture(), because the files are compared byte
    // by byte and a colour table, where there is one, sets the order of the palette.
    const QString picturePath = which == QLatin1String("balance") ? QStringLiteral(BALANCE_PICTURE)
                                                                  : QStringLiteral(KEYS_PICTURE);
    QVERIFY2(committed.readAll() == platform::windowsIconFile(QImage(picturePath)),
             qPrintable(QStringLiteral("%1 is not drawn from %2; redraw it with "
                                       "iconscale --ico %2 %1").arg(file, picturePath)));
}

void TestSharpIcon::windowsIconRefusesWhatItCannotHold()
{
    // Each pixel gets a colour of its own, 1024 in all, far more than the palette holds.
    QImage many(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            many.setPixel(x, y, qRgb(x * 8, y * 8, 0));
    QVERIFY(platform::windowsIconFile(many).isEmpty());
    QImage halfSeen = picture(QStringLiteral("balance"));
    // A half-transparent pixel adds nothing to the palette, so the count of colours does not catch
    // it; the refusal has to come while the bitmap is drawn.
    halfSeen.setPixel(16, 16, qRgba(0, 0, 0, 128));
    QVERIFY(platform::windowsIconFile(halfSeen).isEmpty());
    QVERIFY(platform::windowsIconFile(QImage()).isEmpty());
}

QTEST_MAIN(TestSharpIcon)
#include "tst_sharpicon.moc"
