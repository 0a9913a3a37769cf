/*
 * Encodes paletted images into one icon file: a 6-byte header, a 16-byte directory entry for each
 * image, then the bitmaps in the same order. The images are checked and encoded first, because a
 * directory entry needs its bitmap's byte count and starting offset. One rule picks 1 or 4 bits
 * per pixel, so the row packing, colour table and directory agree.
 */
#include "iconfile.h"

#include <QFile>
#include <QtEndian>

namespace {

void put16(QByteArray &out, int value)
{
    char bytes[2];
    qToLittleEndian<quint16>(quint16(value), bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, qint64 value)
{
    char bytes[4];
    qToLittleEndian<quint32>(quint32(value), bytes);
    out.append(bytes, 4);
}

// Rows of a bitmap are stored bottom row first, each padded to whole 32-bit words.
int rowBytes(int width, int bitsPerPixel)
{
    // Adding 31 rounds up to a whole word: 33 pixels at 1 bit take 64 / 32 * 4 = 8 bytes.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

int bitsFor(const IconImage &image)
{
    return image.palette.size() <= 2 ? 1 : 4;
}

QByteArray packBits(const IconImage &image)
{
    const int bits = bitsFor(image);
    const int width = image.pixels.width(), height = image.pixels.height();
    const int stride = rowBytes(width, bits);
    QByteArray colourBits(stride * height, '\0');
    QByteArray maskBits(rowBytes(width, 1) * height, '\0');
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y;
        char *colourRow = colourBits.data() + row * stride;
        char *maskRow = maskBits.data() + row * rowBytes(width, 1);
        const uchar *in = image.pixels.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // If there are fewer flags than pixels, value() yields false and the rest count as
            // opaque.
            const bool clear = image.transparent.value(y * width + x);
            // Where the mask lets the desktop through, the colour bits must be
            // black, or the desktop is shown inverted there.
            const int index = clear ? 0 : in[x];
            // The leftmost pixel takes the highest bits: at 1 bit, x = 10 sets bit 5 of byte 1; at
            // 4 bits, x = 5 fills the low half of byte 2.
            if (bits == 1)
                colourRow[x / 8] = char(colourRow[x / 8] | ((index & 1) << (7 - x % 8)));
            else
                colourRow[x / 2] = char(colourRow[x / 2] | ((index & 15) << (x % 2 ? 0 : 4)));
            if (clear)
                maskRow[x / 8] = char(maskRow[x / 8] | (1 << (7 - x % 8)));
        }
    }
    return colourBits + maskBits;
}

QByteArray bitmapOf(const IconImage &image)
{
    const int bits = bitsFor(image);
    const QByteArray pixelData = packBits(image);
    QByteArray out;
    put32(out, 40);                          // header size
    put32(out, image.pixels.width());
    put32(out, image.pixels.height() * 2);   // colour bits and mask together
    put16(out, 1);                           // planes
    put16(out, bits);
    put32(out, 0);                           // no compression
    put32(out, pixelData.size());
    put32(out, 0);                           // resolution: none given
    put32(out, 0);
    put32(out, 0);                           // colours used: all 2^bits
    put32(out, 0);                           // colours important: all
    for (int i = 0; i < (1 << bits); ++i) {
        // The table has 2 or 16 entries whatever the palette's length, so black fills the missing
        // ones.
        const QRgb c = image.palette.value(i, qRgb(0, 0, 0));
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    return out + pixelData;
}

} // namespace

bool writeIconFile(const QString &path, const QList<IconImage> &images, QString *error)
{
    QList<QByteArray> bitmaps;
    for (const IconImage &image : images) {
        // The directory gives width and height one byte each, hence the limit of 255. A rejected
        // image ends the call before the file is opened, so an existing file stays as it was.
        if (image.pixels.format() != QImage::Format_Indexed8 || image.pixels.width() > 255
            || image.pixels.height() > 255 || image.palette.size() > 16) {
            *error = QStringLiteral("%1: an icon image must be paletted, at most 255 pixels square, "
                                    "with at most 16 colours").arg(path);
            return false;
        }
        bitmaps.append(bitmapOf(image));
    }

    QByteArray out;
    put16(out, 0);                  // reserved
    put16(out, 1);                  // resource type: icon
    put16(out, int(images.size()));
    // Offsets count from the start of the file: with three images the first bitmap lies at 6 + 16
    // * 3 = 54.
    qint64 offset = 6 + 16 * images.size();
    for (int i = 0; i < images.size(); ++i) {
        const IconImage &image = images[i];
        out.append(char(image.pixels.width()));
        out.append(char(image.pixels.height()));
        out.append(char(1 << bitsFor(image))); // colour count
        out.append('\0');
        put16(out, 1);                         // planes
        put16(out, bitsFor(image));
        put32(out, bitmaps[i].size());
        put32(out, offset);
        offset += bitmaps[i].size();
    }
    for (const QByteArray &bitmap : bitmaps)
        out += bitmap;

    QFile file(path);
    // QFile buffers what it writes, so flushing brings out a late failure, such as a full disk,
    // before success is reported.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
