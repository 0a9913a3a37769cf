#include "bitmapcheck.h"

#include "fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {

constexpr qint64 FileHeaderSize = 14;
constexpr qint64 LargestInfoHeader = 124;
constexpr qint64 CoreHeaderSize = 12;

// Room between the headers and the pixels for the largest colour table and
// the three colour masks. A pixel offset within this room that lies beyond
// the end means the file was cut in its colour table; one further out is a
// header that makes no sense.
constexpr qint64 LargestHeaderArea = FileHeaderSize + LargestInfoHeader + 12 + 256 * 4;

// A screen picture is the size of a screen. Anything far beyond that is a
// damaged header, and the image reader would refuse to allocate for it.
constexpr qint64 LargestSide = 32767;
constexpr qint64 LargestPixelCount = qint64(1) << 26;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return quint16(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8);
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return quint32(u16(bytes, at)) | quint32(u16(bytes, at + 2)) << 16;
}

BitmapCheck problem(BitmapCheck::Status status, const QString &reason)
{
    return {status, reason};
}

bool isKnownInfoHeader(quint32 size)
{
    switch (size) {
    case 12: case 40: case 52: case 56: case 108: case 124:
        return true;
    default:
        return false;
    }
}

bool isKnownDepth(quint32 bitsPerPixel, bool coreHeader)
{
    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 24:
        return true;
    case 16: case 32:
        return !coreHeader;
    default:
        return false;
    }
}

// Whether the reader can unpack pixels stored this way at this depth.
bool isReadableStorage(quint32 compression, quint32 bitsPerPixel)
{
    switch (compression) {
    case Rgb:
        return true;
    case Rle8:
        return bitsPerPixel == 8;
    case Rle4:
        return bitsPerPixel == 4;
    case BitFields:
        return bitsPerPixel == 16 || bitsPerPixel == 32;
    default:
        return false;
    }
}

// The start of the file holds both headers; fileSize is the whole file.
BitmapCheck checkHeader(const QByteArray &head, qint64 fileSize)
{
    using S = BitmapCheck;
    if (fileSize == 0)
        return problem(S::NotBitmap, QStringLiteral("it is empty"));
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        return problem(S::NotBitmap,
                       QStringLiteral("it does not begin with the letters BM of a bitmap file"));
    if (head.size() < FileHeaderSize + 4)
        return problem(S::NotBitmap, QStringLiteral("its header is incomplete"));

    const qint64 pixelOffset = u32(head, 10);
    const quint32 infoSize = u32(head, 14);
    if (!isKnownInfoHeader(infoSize))
        return problem(S::NotBitmap, QStringLiteral("its header is of an unknown kind"));
    if (head.size() < FileHeaderSize + infoSize)
        return problem(S::NotBitmap, QStringLiteral("its header is incomplete"));

    const bool core = infoSize == CoreHeaderSize;
    qint64 width = 0;
    qint64 height = 0;
    quint32 planes = 0;
    quint32 bitsPerPixel = 0;
    quint32 compression = Rgb;
    qint64 imageSize = 0;
    qint64 coloursUsed = 0;
    if (core) {
        width = u16(head, 18);
        height = u16(head, 20);
        planes = u16(head, 22);
        bitsPerPixel = u16(head, 24);
    } else {
        width = qint32(u32(head, 18));
        height = qint32(u32(head, 22)); // negative: stored top row first
        planes = u16(head, 26);
        bitsPerPixel = u16(head, 28);
        compression = u32(head, 30);
        imageSize = u32(head, 34);
        coloursUsed = u32(head, 46);
    }
    const qint64 rows = std::llabs(height);

    if (width <= 0 || height == 0)
        return problem(S::NotBitmap, QStringLiteral("its header gives it a size of %1 by %2 pixels")
                                         .arg(width)
                                         .arg(height));
    if (width > LargestSide || rows > LargestSide || width * rows > LargestPixelCount)
        return problem(S::NotBitmap,
                       QStringLiteral("its header gives it a size of %1 by %2 pixels, "
                                      "far too large for a screen")
                           .arg(width)
                           .arg(rows));
    if (!isKnownDepth(bitsPerPixel, core))
        return problem(S::NotBitmap, QStringLiteral("its header gives %1 bits for each pixel, "
                                                    "which a bitmap cannot have")
                                         .arg(bitsPerPixel));
    if (!isReadableStorage(compression, bitsPerPixel))
        return problem(S::NotBitmap,
                       QStringLiteral("its pixels are stored in a way this program cannot show"));

    // A picture of colour indexes has a table of at most 256 colours.
    const bool indexed = bitsPerPixel <= 8;
    if (planes != 1 || (indexed && coloursUsed > 256))
        return problem(S::NotBitmap, QStringLiteral("its header is damaged"));

    if (pixelOffset > fileSize && pixelOffset > LargestHeaderArea)
        return problem(S::NotBitmap, QStringLiteral("its header places its pixels beyond its end"));

    // The pixels follow the colour masks and the colour table at the
    // latest; an offset that points into them is not taken at its word.
    const qint64 masks = compression == BitFields && infoSize == 40 ? 12 : 0;
    const qint64 colours = !indexed ? 0 : coloursUsed != 0 ? coloursUsed : 1 << bitsPerPixel;
    const qint64 tableEnd = FileHeaderSize + infoSize + masks + colours * (core ? 3 : 4);
    const qint64 pixelStart = std::max(pixelOffset, tableEnd);

    qint64 needed = 0;
    if (compression == Rle8 || compression == Rle4) {
        // Packed rows have no fixed length; the header's image size is all
        // there is to go by, and an empty one still needs the end marker.
        needed = pixelStart + std::max<qint64>(imageSize, 2);
    } else {
        // Every row is padded to a multiple of four bytes.
        const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        needed = pixelStart + rowBytes * rows;
    }
    if (fileSize < needed)
        return problem(S::Truncated, QStringLiteral("it holds %1 bytes, its header needs %2")
                                         .arg(fileSize)
                                         .arg(needed));
    return {S::Ok, {}};
}

} // namespace

BitmapCheck checkBitmapFile(const QString &path)
{
    using S = BitmapCheck;
    const QFileInfo info(path);
    if (!info.exists())
        return {S::Missing, {}};
    if (info.isDir())
        return problem(S::Unreadable, QStringLiteral("it is a folder"));
    // A pipe or a device would block the program or never end.
    if (!info.isFile())
        return problem(S::Unreadable, QStringLiteral("it is not an ordinary file"));
    if (!info.isReadable())
        return problem(S::Unreadable, QStringLiteral("permission denied"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return problem(S::Unreadable, systemReason(file));
    const qint64 fileSize = file.size();
    const QByteArray head = file.read(FileHeaderSize + LargestInfoHeader);
    if (file.error() != QFileDevice::NoError)
        return problem(S::Unreadable, systemReason(file));
    return checkHeader(head, fileSize);
}

QString bitmapProblemMessage(const QString &path, const BitmapCheck &check)
{
    QString what;
    switch (check.status) {
    case BitmapCheck::Ok:
        return {};
    case BitmapCheck::Missing:
        what = QStringLiteral("is missing");
        break;
    case BitmapCheck::Unreadable:
        what = QStringLiteral("cannot be read");
        break;
    case BitmapCheck::NotBitmap:
        what = QStringLiteral("is not a bitmap picture");
        break;
    case BitmapCheck::Truncated:
        what = QStringLiteral("is cut short");
        break;
    }
    QString message =
        QStringLiteral("The screen picture %1 %2").arg(QDir::toNativeSeparators(path), what);
    if (!check.reason.isEmpty())
        message += QStringLiteral(": ") + check.reason;
    return message + QLatin1Char('.');
}
