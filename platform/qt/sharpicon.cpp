/*
 * Scales a picture by choosing source columns and rows independently and copying the pixel where
 * each chosen pair crosses. sourceLines makes the choice: by nearest centre when enlarging, and by
 * comparing neighbouring lines with linesOf and distance when shrinking. sharpIcon loads a picture
 * once and repeats this for each icon size. A picture that is not square is stretched to a square,
 * as both directions get the same size.
 */
#include "sharpicon.h"

#include <QPixmap>

#include <cmath>
#include <vector>

namespace platform {

namespace {

// How far apart two rows (columns) of a premultiplied picture look.
using Line = std::vector<QRgb>;

// Sums the differences of all four channels; b must be at least as long as a. Opaque white against
// full transparency adds 1020 per pixel, opaque black against it 255.
int distance(const Line &a, const Line &b)
{
    int sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(qAlpha(a[i]) - qAlpha(b[i])) + std::abs(qRed(a[i]) - qRed(b[i]))
               + std::abs(qGreen(a[i]) - qGreen(b[i])) + std::abs(qBlue(a[i]) - qBlue(b[i]));
    return sum;
}

std::vector<Line> linesOf(const QImage &image, Qt::Orientation orientation)
{
    // Horizontal means the lines are columns, indexed by x; otherwise they are rows, indexed by y.
    const bool columns = orientation == Qt::Horizontal;
    const int count = columns ? image.width() : image.height();
    const int length = columns ? image.height() : image.width();
    std::vector<Line> lines(count, Line(length));
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < length; ++j)
            lines[i][j] = columns ? image.pixel(i, j) : image.pixel(j, i);
    return lines;
}

// For each of `size` output lines, the source line it copies.
std::vector<int> sourceLines(const QImage &image, Qt::Orientation orientation, int size)
{
    const int count = orientation == Qt::Horizontal ? image.width() : image.height();
    const double step = double(count) / size;
    std::vector<int> chosen(size);
    if (size >= count) {
        for (int i = 0; i < size; ++i)
            chosen[i] = std::min(count - 1, int(std::floor((i + 0.5) * step)));
        return chosen;
    }

    // Each output line covers the source lines whose centres fall in its
    // span. Pick one per span so that the summed difference between
    // neighbouring picks is greatest (a small dynamic programme; ties go to
    // the lower line).
    std::vector<std::vector<int>> spans(size);
    for (int j = 0; j < count; ++j)
        spans[std::min(size - 1, int((j + 0.5) / step))].push_back(j);
    for (int i = 0; i < size; ++i)
        if (spans[i].empty()) // only by rounding; the nearest line then
            spans[i].push_back(std::min(count - 1, int(std::floor((i + 0.5) * step))));
    const std::vector<Line> lines = linesOf(image, orientation);

    // best holds the highest sum of any path ending in a candidate, from the index of its
    // predecessor within the span before.
    std::vector<std::vector<long>> best(size);
    std::vector<std::vector<int>> from(size);
    best[0].assign(spans[0].size(), 0);
    from[0].assign(spans[0].size(), -1);
    for (int i = 1; i < size; ++i) {
        // Distances are never negative, so -1 makes the first predecessor win and from always
        // names a real one.
        best[i].assign(spans[i].size(), -1);
        from[i].assign(spans[i].size(), 0);
        for (size_t c = 0; c < spans[i].size(); ++c)
            for (size_t p = 0; p < spans[i - 1].size(); ++p) {
                const long score = best[i - 1][p]
                                   + distance(lines[spans[i - 1][p]], lines[spans[i][c]]);
                // Strictly greater, so that a tie keeps the lower line.
                if (score > best[i][c]) {
                    best[i][c] = score;
                    from[i][c] = int(p);
                }
            }
    }
    int pick = 0;
    for (size_t c = 1; c < best[size - 1].size(); ++c)
        if (best[size - 1][c] > best[size - 1][pick])
            pick = int(c);
    // Follows the predecessors back from the best final candidate. The -1 of span 0 is read last
    // and not used.
    for (int i = size - 1; i >= 0; --i) {
        chosen[i] = spans[i][pick];
        pick = from[i][pick];
    }
    return chosen;
}

} // namespace

QImage sharpScaled(const QImage &picture, int size)
{
    // A size of zero would be a divisor in sourceLines, and a null picture has no lines to choose
    // from.
    if (picture.isNull() || size <= 0)
        return {};
    // Premultiplied, a fully transparent pixel is zero in every channel, so colour hidden under it
    // does not count as contrast.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::vector<int> columns = sourceLines(source, Qt::Horizontal, size);
    const std::vector<int> rows = sourceLines(source, Qt::Vertical, size);
    QImage scaled(size, size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            scaled.setPixel(x, y, source.pixel(columns[x], rows[y]));
    return scaled.convertToFormat(QImage::Format_ARGB32);
}

QIcon sharpIcon(const QString &path, const char *format)
{
    const QImage picture(path, format);
    QIcon icon;
    // A file that cannot be read gives a null icon, not an error.
    if (picture.isNull())
        return icon;
    for (int size : IconSizes)
        icon.addPixmap(QPixmap::fromImage(sharpScaled(picture, size)));
    return icon;
}

} // namespace platform
