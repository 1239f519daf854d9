/*
 * Packs a picture into the bytes of a Windows icon file, with one 4-bit bitmap for each of
 * WindowsIconSizes. The palette is gathered once from the unscaled picture and shared by all
 * sizes, which works because sharpScaled copies pixels and mixes no new colours. An empty array
 * stands for refusal, both from the drawing of a single bitmap and from the whole.
 */
#include "windowsicon.h"

#include "platform/qt/sharpicon.h"

#include <QList>

namespace platform {

namespace {

constexpr int PaletteSize = 16;

// Low byte first, as the format wants on any host: 296 is 0x0128 and goes out as 28 01.
void put16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void put32(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

bool transparent(QRgb pixel)
{
    return qAlpha(pixel) == 0;
}

// The picture's opaque colours in the order its colour table lists them
// (an XPM's order of definitions), else in the order they first appear.
QList<QRgb> coloursOf(const QImage &picture)
{
    QList<QRgb> colours;
    const auto add = [&](QRgb c) {
        if (qAlpha(c) == 255 && !colours.contains(qRgb(qRed(c), qGreen(c), qBlue(c))))
            colours << qRgb(qRed(c), qGreen(c), qBlue(c));
    };
    // Table entries count towards the 16 even if no pixel uses them. A null picture has neither
    // table nor pixels and yields an empty list.
    for (QRgb c : picture.colorTable())
        add(c);
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            add(argb.pixel(x, y));
    return colours;
}

// One image of the file: a 4-bit bitmap of twice the height, its colour
// rows then its mask rows, each bottom-up and padded to four bytes.
QByteArray bitmapOf(const QImage &image, const QList<QRgb> &palette)
{
    const int size = image.width();
    // Rounds the bits of a row up to whole 32-bit words: at size 24, 96 bits make 12 bytes, and
    // the mask's 24 bits make 4.
    const int colourStride = (size * 4 + 31) / 32 * 4;
    const int maskStride = (size + 31) / 32 * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(size));
    put32(out, quint32(2 * size));
    put16(out, 1);
    put16(out, 4);
    put32(out, 0); // BI_RGB
    put32(out, quint32(colourStride * size));
    put32(out, 0);
    put32(out, 0);
    put32(out, PaletteSize);
    put32(out, PaletteSize);
    for (int i = 0; i < PaletteSize; ++i) {
        // The table is filled up to 16 entries, since the header promises that many and the pixel
        // rows follow right after it.
        const QRgb c = i < palette.size() ? palette[i] : 0;
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(colourStride, '\0');
        for (int x = 0; x < size; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) != 0 && qAlpha(p) != 255)
                return {};
            // Transparent pixels are black under a set mask bit.
            const int index = transparent(p) ? 0 : int(palette.indexOf(qRgb(qRed(p), qGreen(p), qBlue(p))));
            if (index < 0)
                return {};
            // The left pixel of a pair takes the high half of the byte: index 5 at x = 4 and index
            // 3 at x = 5 make byte 2 0x53.
            row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
        }
        out += row;
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < size; ++x)
            if (transparent(image.pixel(x, y)))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

} // namespace

QByteArray windowsIconFile(const QImage &picture)
{
    const QList<QRgb> palette = coloursOf(picture);
    if (picture.isNull() || palette.size() > PaletteSize)
        return {};
    QList<QByteArray> bitmaps;
    for (int size : WindowsIconSizes) {
        bitmaps << bitmapOf(sharpScaled(picture, size), palette);
        // A finished bitmap holds at least its header, so empty can only mean refusal, and one
        // refused size drops the whole file.
        if (bitmaps.last().isEmpty())
            return {};
    }

    QByteArray out;
    put16(out, 0);
    put16(out, 1); // an icon, not a cursor
    put16(out, quint16(bitmaps.size()));
    // The first bitmap follows the directory; three sizes, for instance, would put it at 6 + 48 =
    // 54.
    quint32 offset = quint32(6 + 16 * bitmaps.size());
    for (int i = 0; i < bitmaps.size(); ++i) {
        const int size = WindowsIconSizes[std::size_t(i)];
        // 256 is written as 0.
        out.append(char(size & 0xFF));
        out.append(char(size & 0xFF));
        out.append(char(PaletteSize));
        out.append('\0');
        put16(out, 1);
        put16(out, 4);
        put32(out, quint32(bitmaps[i].size()));
        put32(out, offset);
        offset += quint32(bitmaps[i].size());
    }
    // Must keep the order of the directory, whose offsets were summed in it.
    for (const QByteArray &bitmap : bitmaps)
        out += bitmap;
    return out;
}

} // namespace platform
