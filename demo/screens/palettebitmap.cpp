/*
 * Reduces an image to 256 indexed colours and saves it as a bitmap. One pass over the pixels
 * counts the colours, the counts decide which get a palette entry of their own and which share the
 * nearest one, and a second pass writes the indexes. Both passes force the alpha byte to opaque
 * before using a pixel as a key, so the second finds every colour the first has counted.
 */
#include "palettebitmap.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QVector>

#include <algorithm>
#include <limits>
#include <vector>

namespace picture {

namespace {

constexpr int PaletteSize = 256;

// Weighted by how strongly the eye tells the channels apart.
int distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

} // namespace

QImage toPaletted(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();

    QHash<QRgb, int> counts;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            ++counts[line[x] | 0xff000000u];
    }

    std::vector<std::pair<QRgb, int>> byCount(counts.keyValueBegin(), counts.keyValueEnd());
    // Ties broken by colour value so that the same drawing always gives the
    // same file.
    std::sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });

    QVector<QRgb> table;
    table.reserve(PaletteSize);
    QHash<QRgb, uchar> index;
    for (const auto &[colour, count] : byCount) {
        if (table.size() == PaletteSize)
            break;
        // The index is the table's size before the append, so these two steps must keep their
        // order; the check above holds it within 0 to 255, the range of a uchar.
        index.insert(colour, uchar(table.size()));
        table.append(colour);
    }
    for (const auto &[colour, count] : byCount) {
        if (index.contains(colour))
            continue;
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < table.size(); ++i) {
            const int d = distance(colour, table.at(i));
            // The comparison is strict, so of two equally near entries the lower index wins, which
            // is the more frequent colour.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        index.insert(colour, uchar(best));
    }
    while (table.size() < PaletteSize)
        table.append(qRgb(0, 0, 0));

    QImage out(w, h, QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *target = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            target[x] = index.value(line[x] | 0xff000000u);
    }
    return out;
}

bool saveBitmap(const QImage &image, const QString &path)
{
    return toPaletted(image).save(path, "BMP");
}

} // namespace picture
