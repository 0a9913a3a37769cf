#include "bitmapcheck.h"

#include "datafile.h"
#include "fileerror.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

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

// Why pixels stored this way cannot be read: packed rows and colour masks
// each belong to certain depths only, and a flag that does not fit the
// depth is a damaged header (one changed byte turns plain pixels "packed").
QString storageMismatch(quint32 compression, quint32 bitsPerPixel)
{
    const char *way = nullptr;
    const char *fits = nullptr;
    switch (compression) {
    case Rle8: way = "packed 8 bits at a time"; fits = "only 8-bit pictures are"; break;
    case Rle4: way = "packed 4 bits at a time"; fits = "only 4-bit pictures are"; break;
    case BitFields: way = "given by colour masks"; fits = "only 16- and 32-bit pictures are"; break;
    default: return QStringLiteral("its pixels are stored in a way this program cannot show");
    }
    return QStringLiteral("its header says its pixels are %1, but it has %2 bits for each pixel and %3")
        .arg(QLatin1String(way))
        .arg(bitsPerPixel)
        .arg(QLatin1String(fits));
}

// What the pixel check needs to know of a picture whose header passed.
struct PixelLayout
{
    qint64 width = 0;
    qint64 rows = 0;
    quint32 bitsPerPixel = 0;
    quint32 compression = Rgb;
    qint64 pixelStart = 0;
    qint64 rowBytes = 0;
    qint64 colours = 0; // entries of the palette; 0 when there is none
    // Packed rows: the bytes the header's image size, or else the file's
    // end, leaves for them.
    qint64 packedRoom = 0;
};

// A plain picture's header gives its pixels' size twice: as width, height
// and depth, and as the image size. Qt's reader goes by the first alone, so
// when one field of either is damaged the rows are read at the wrong length
// and the picture is drawn sheared or cut. An image size of 0 is no
// disagreement: the format lets a plain picture leave it out. Qt's,
// ImageMagick's and GIMP's writers all give the exact size, without the
// padding some writers add after the last row, so none is allowed for.
BitmapCheck plainSizeDisagreement(const PixelLayout &p, qint64 imageSize)
{
    const qint64 rowsTake = p.rowBytes * p.rows;
    if (p.rowBytes == 0 || imageSize == 0 || imageSize == rowsTake)
        return {BitmapCheck::Ok, {}};
    if (imageSize < rowsTake)
        return problem(BitmapCheck::Damaged,
                       QStringLiteral("its header gives its pixels %1 bytes, which cannot hold its %2 rows of %3 bytes")
                           .arg(imageSize)
                           .arg(p.rows)
                           .arg(p.rowBytes));
    return problem(BitmapCheck::Damaged,
                   QStringLiteral("its header gives its pixels %1 bytes, but its %2 rows of %3 bytes take %4")
                       .arg(imageSize)
                       .arg(p.rows)
                       .arg(p.rowBytes)
                       .arg(rowsTake));
}

// The start of the file holds both headers; fileSize is the whole file.
BitmapCheck checkHeader(const QByteArray &head, qint64 fileSize, PixelLayout &layout)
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
        return problem(S::NotBitmap, storageMismatch(compression, bitsPerPixel));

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

    layout = {width, rows, bitsPerPixel, compression, pixelStart, 0, indexed ? colours : 0};
    qint64 needed = 0;
    const bool packed = compression == Rle8 || compression == Rle4;
    if (packed) {
        // Packed rows have no fixed length; the header's image size is all
        // there is to go by, and an empty one still needs the end marker.
        needed = pixelStart + std::max<qint64>(imageSize, 2);
        layout.packedRoom = imageSize > 0 ? std::min(imageSize, fileSize - pixelStart) : fileSize - pixelStart;
    } else {
        // Every row is padded to a multiple of four bytes.
        layout.rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        needed = pixelStart + layout.rowBytes * rows;
    }
    if (fileSize < needed)
        return problem(S::Truncated, QStringLiteral("it holds %1 bytes, its header needs %2")
                                         .arg(fileSize)
                                         .arg(needed));
    if (packed && height < 0)
        return problem(S::Damaged, QStringLiteral("its header says its packed rows are stored top row first, "
                                                  "which packed rows never are"));
    return plainSizeDisagreement(layout, imageSize);
}

// Hands out the pixel bytes one at a time from a buffer of the device's.
class ByteReader
{
public:
    explicit ByteReader(QIODevice &device) : m_device(device) {}

    int get()
    {
        if (m_pos == m_end) {
            const qint64 got = m_device.read(m_buffer, sizeof m_buffer);
            if (got <= 0) {
                m_failed = got < 0;
                return -1;
            }
            m_pos = 0;
            m_end = got;
        }
        ++m_taken;
        return uchar(m_buffer[m_pos++]);
    }
    bool failed() const { return m_failed; }
    qint64 taken() const { return m_taken; } // bytes handed out so far

private:
    QIODevice &m_device;
    char m_buffer[16 * 1024];
    qint64 m_pos = 0;
    qint64 m_end = 0;
    qint64 m_taken = 0;
    bool m_failed = false;
};

BitmapCheck outsidePalette(int colour, qint64 colours)
{
    return problem(BitmapCheck::Damaged, QStringLiteral("its pixels use colour %1, but its palette has only %2")
                                             .arg(colour)
                                             .arg(colours));
}

BitmapCheck cutShort()
{
    return problem(BitmapCheck::Truncated, QStringLiteral("its packed pixels end before its last row"));
}

// Rows are counted as they are stored, the bottom row first.
BitmapCheck runPastRowEnd(qint64 row, qint64 rows)
{
    return problem(BitmapCheck::Damaged,
                   QStringLiteral("a run of its packed pixels crosses the end of row %1 of %2, counted from the bottom")
                       .arg(row + 1)
                       .arg(rows));
}

BitmapCheck noRowEnd(qint64 row, qint64 rows)
{
    return problem(BitmapCheck::Damaged,
                   QStringLiteral("its packed pixels have no end-of-row mark after row %1 of %2, counted from the bottom")
                       .arg(row + 1)
                       .arg(rows));
}

BitmapCheck rowEndedEarly(qint64 row, qint64 rows, qint64 pixels, qint64 width)
{
    return problem(BitmapCheck::Damaged,
                   QStringLiteral("its packed pixels end row %1 of %2, counted from the bottom, after %3 of its %4 pixels")
                       .arg(row + 1)
                       .arg(rows)
                       .arg(pixels)
                       .arg(width));
}

BitmapCheck endMarkedEarly(qint64 rowsDone, qint64 rows)
{
    return problem(BitmapCheck::Damaged,
                   QStringLiteral("its packed pixels mark the end of the picture after %1 of its %2 rows")
                       .arg(rowsDone)
                       .arg(rows));
}

// Follows the packed rows byte for byte as Qt's reader does, to know where
// the data ends and what it draws. The reader unpacks into rows of one byte
// a pixel, four-byte aligned, bottom row last in memory, and keeps one
// limit for every run: the end of the bottom row. A run is cut at that
// limit only, and an absolute run cut there takes only the bytes it draws,
// the rest being read as codes. A run past the end of any other row carries
// on into the row below it. A jump is held inside the picture.
//
// The data must reach its end mark, its last row, or a jump to the end,
// and every pixel that lands inside the picture must have a colour of the
// palette. Data that ends long before the room its header or the file
// gives it was never packed: a plain picture whose compression byte was
// damaged reads as packed rows full of "end of row" codes.
//
// Each row is its own: a run ends within its row, and an end-of-row mark
// follows it once the row is full, not before; the end-of-picture mark
// comes only once the last row is full, and nothing but that mark follows
// the last row. Qt's reader draws each of these faults as some other
// picture (a run carried into the row below, rows shifted, the top rows
// left blank or cut off), so a damaged height, width or run count would
// show a wrong picture without a word. Two writers' habits are allowed for. ImageMagick packs whole padded
// rows, so its runs go on over the row's padding to a multiple of four
// pixels; GIMP's 4-bit runs end an odd row with a pixel of padding. Both
// end within the padded row, which Qt keeps and never shows. ImageMagick
// ends the last row with an end-of-row mark and then the end-of-picture
// mark, GIMP with the end-of-picture mark alone; both are whole pictures.
BitmapCheck checkPackedPixels(ByteReader &in, const PixelLayout &p)
{
    const bool four = p.compression == Rle4;
    const qint64 colours = p.colours;
    const qint64 width = p.width;
    const qint64 rows = p.rows;
    const qint64 stride = (width + 3) / 4 * 4;
    const qint64 limit = (rows - 1) * stride + width;
    auto rowStart = [&](qint64 row) { return (rows - 1 - row) * stride; };

    qint64 x = 0;
    qint64 y = 0;
    qint64 at = rowStart(0);
    bool jumpedToEnd = false;
    bool ended = false; // by its end mark or its last row
    qint64 shortRow = -1; // the first row ended before its last pixel
    qint64 shortRowPixels = 0;
    // A run ends within its row's padding; one that starts past it lacks
    // the end-of-row mark before it.
    auto runFits = [&](qint64 pixels) { return x + pixels <= stride; };

    // The first pixel from `from` on, `every` apart, that is shown (not in
    // a row's padding), among `count`; -1 when none is.
    auto shown = [&](qint64 from, qint64 count, qint64 every) {
        for (qint64 i = 0; i < count; i += every) {
            if ((from + i) % stride < width)
                return i;
        }
        return qint64(-1);
    };
    // Draws count pixels from `at` taking colours in turn from first and
    // second; false when a shown one lies outside the palette.
    int badColour = -1;
    auto draw = [&](qint64 count, int first, int second) {
        if (first >= colours && shown(at, count, 2) >= 0)
            badColour = first;
        else if (second >= colours && count > 1 && shown(at + 1, count - 1, 2) >= 0)
            badColour = second;
        at += count;
        x += count;
        return badColour < 0;
    };

    while (y < rows) {
        const int count = in.get();
        if (count < 0)
            break;
        const int code = in.get();
        if (count > 0) {
            if (code < 0)
                return cutShort();
            if (!runFits(count))
                return x >= stride ? noRowEnd(y, rows) : runPastRowEnd(y, rows);
            const qint64 n = std::min<qint64>(count, limit - at);
            if (!draw(n, four ? code >> 4 : code, four ? code & 0x0f : code))
                return outsidePalette(badColour, colours);
            continue;
        }
        if (code < 0)
            return cutShort();
        if (code == 1) { // end of picture
            if (!jumpedToEnd && !(y == rows - 1 && x >= width))
                return endMarkedEarly(y, rows);
            ended = true;
            break;
        }
        if (code == 0) { // end of row
            // Reported once the data is followed to its end: plain pixels
            // read as packed ones end their rows early all the time, and
            // are better told as not packed at all.
            if (x < width && shortRow < 0) {
                shortRow = y;
                shortRowPixels = x;
            }
            x = 0;
            ++y;
            at = rowStart(y);
        } else if (code == 2) { // jump right and up
            const int dx = in.get();
            const int dy = in.get();
            if (dy < 0)
                return cutShort();
            x += dx;
            y += dy;
            jumpedToEnd = jumpedToEnd || y >= rows || (y == rows - 1 && x >= width);
            x = std::min(x, width - 1);
            y = std::min(y, rows - 1);
            at = rowStart(y) + x;
        } else { // literal pixels, padded to a whole number of 16-bit words
            if (!runFits(code))
                return x >= stride ? noRowEnd(y, rows) : runPastRowEnd(y, rows);
            const qint64 n = std::min<qint64>(code, limit - at);
            const qint64 bytes = four ? (n + 1) / 2 : n;
            for (qint64 i = 0; i < bytes; ++i) {
                const int b = in.get();
                if (b < 0)
                    return cutShort();
                const qint64 pixels = four ? std::min<qint64>(2, n - 2 * i) : 1;
                if (!draw(pixels, four ? b >> 4 : b, b & 0x0f))
                    return outsidePalette(badColour, colours);
            }
            if (bytes % 2 == 1)
                in.get();
        }
    }
    const qint64 used = in.taken();
    // After the last row's end-of-row mark, within the room the header
    // gives the packed pixels, only the end-of-picture mark may follow: a
    // run there belongs to a row the header does not count.
    bool goesOn = false;
    if (!ended && y >= rows && used + 2 <= p.packedRoom) {
        const int count = in.get();
        const int code = in.get();
        goesOn = code >= 0 && !(count == 0 && code == 1);
    }
    if (in.failed())
        return problem(BitmapCheck::Unreadable, QStringLiteral("it could not be read to its end"));
    ended = ended || y >= rows;
    // Data that stops on the last row's last pixel leaves nothing undrawn.
    if (!ended && !jumpedToEnd && !(y == rows - 1 && x >= width))
        return cutShort();
    // Rows that end early and a picture that goes on are both what plain
    // pixels read as packed ones look like; rows that are full and go on
    // are a height that is too small.
    if (goesOn && shortRow < 0)
        return problem(BitmapCheck::Damaged, QStringLiteral("its packed pixels go on past its last row"));
    if (p.packedRoom - used > 16 + p.packedRoom / 8)
        return problem(BitmapCheck::Damaged,
                       QStringLiteral("its packed pixels end after %1 of the %2 bytes its header gives them, "
                                      "so they are probably not packed at all")
                           .arg(used)
                           .arg(p.packedRoom));
    if (shortRow >= 0)
        return rowEndedEarly(shortRow, rows, shortRowPixels, width);
    return {BitmapCheck::Ok, {}};
}

// Rows of colour indexes, each padded to four bytes; the padding is no pixel.
BitmapCheck checkIndexedRows(ByteReader &in, const PixelLayout &p)
{
    const int bits = int(p.bitsPerPixel);
    const int mask = (1 << bits) - 1;
    for (qint64 row = 0; row < p.rows; ++row) {
        qint64 x = 0;
        for (qint64 i = 0; i < p.rowBytes; ++i) {
            const int b = in.get();
            if (b < 0)
                return problem(BitmapCheck::Unreadable, QStringLiteral("it could not be read to its end"));
            for (int shift = 8 - bits; shift >= 0 && x < p.width; shift -= bits, ++x) {
                const int colour = (b >> shift) & mask;
                if (colour >= p.colours)
                    return outsidePalette(colour, p.colours);
            }
        }
    }
    return {BitmapCheck::Ok, {}};
}

BitmapCheck checkPixels(QIODevice &device, const PixelLayout &p)
{
    const bool packed = p.compression == Rle8 || p.compression == Rle4;
    const bool shortPalette = p.colours > 0 && p.colours < (qint64(1) << p.bitsPerPixel);
    if (!packed && !shortPalette)
        return {BitmapCheck::Ok, {}};
    if (!device.seek(p.pixelStart))
        return problem(BitmapCheck::Unreadable, QStringLiteral("it could not be read to its end"));
    ByteReader in(device);
    return packed ? checkPackedPixels(in, p) : checkIndexedRows(in, p);
}

} // namespace

BitmapCheck checkBitmapData(QIODevice &device)
{
    const qint64 fileSize = device.size();
    const QByteArray head = device.read(FileHeaderSize + LargestInfoHeader);
    PixelLayout layout;
    const BitmapCheck header = checkHeader(head, fileSize, layout);
    if (header.status != BitmapCheck::Ok)
        return header;
    return checkPixels(device, layout);
}

BitmapFile readBitmapFile(const QString &path)
{
    using S = BitmapCheck;
    QFile file(path);
    const DataFileOpen open = openDataFile(file);
    if (open.status == DataFileOpen::Missing)
        return {{S::Missing, {}}, {}};
    if (!open.opened())
        return {problem(S::Unreadable, open.reason), {}};
    BitmapFile read;
    read.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {problem(S::Unreadable, systemReason(file)), {}};
    QBuffer buffer(&read.bytes);
    buffer.open(QIODevice::ReadOnly);
    read.check = checkBitmapData(buffer);
    return read;
}

BitmapCheck pictureReaderRefusal(const QString &readerError)
{
    QString words = readerError.trimmed();
    // Qt's reader says "Unknown error" when it gives no reason.
    if (words.isEmpty() || words.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0)
        return problem(BitmapCheck::Unreadable, QStringLiteral("the picture reader refused it without saying why"));
    words[0] = words.at(0).toLower();
    return problem(BitmapCheck::Unreadable, QStringLiteral("the picture reader refused it: ") + words);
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
    case BitmapCheck::Damaged:
        what = QStringLiteral("is damaged");
        break;
    }
    QString message =
        QStringLiteral("The screen picture %1 %2").arg(QDir::toNativeSeparators(path), what);
    if (!check.reason.isEmpty())
        message += QStringLiteral(": ") + check.reason;
    return message + QLatin1Char('.');
}
