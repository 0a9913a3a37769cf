/*
 * Builds bitmap files in memory byte by byte, or takes stored ones, and runs them from disk
 * through readBitmapFile to compare the verdict and its reason with what is expected. The helpers
 * at the top make a well-formed file first; the tests then overwrite single header fields at fixed
 * offsets, cut the end off, or supply hand-written packed codes, so that each bad file differs
 * from a good one in a known way. Data functions supply the rows, and the test function of the
 * same name runs once for each. The last two tests need no file: they check the sentences made
 * from a verdict or from a picture reader's error.
 */
#include "bitmapcheck.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <sys/stat.h>

namespace {

// The values go unchanged into the 32-bit compression field, at offset 30 of a file with a 40-byte
// header. Jpeg appears only in a row that must be refused.
enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4 };

// Low byte first, as bitmap files store numbers: 0x0102 becomes 02 01. Bits above the sixteenth
// are dropped, so the caller must pass a value that fits.
void put16(QByteArray &bytes, quint32 value)
{
    bytes += char(value & 0xff);
    bytes += char((value >> 8) & 0xff);
}

// The low half goes first, which keeps all four bytes in little-endian order. A negative height
// arrives as its two's complement, so -2 is written as fe ff ff ff.
void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16);
}

// Overwrite a 32-bit field of a finished file.
QByteArray with32(QByteArray bytes, int at, quint32 value)
{
    // The file is passed by value, so one good picture can serve many rows. Offsets used with a
    // 40-byte header are 10 for the pixel offset, 14 for the header size, 18 and 22 for width and
    // height, 30 for the compression, 34 for the image size and 46 for the number of colours.
    QByteArray field;
    put32(field, value);
    // Four bytes go out and four come in, so the length and every later offset stay as they were,
    // and nested calls can change several fields.
    bytes.replace(at, 4, field);
    return bytes;
}

// For the two-byte fields: planes at 26 and bits per pixel at 28 after a 40-byte header. A core
// header has two-byte sizes, which moves its bits per pixel to 24.
QByteArray with16(QByteArray bytes, int at, quint32 value)
{
    QByteArray field;
    put16(field, value);
    bytes.replace(at, 2, field);
    return bytes;
}

// Packed rows of a picture whose pixels are all colour 0: one run per row,
// an end-of-line code after each and the end-of-bitmap code last.
QByteArray rlePixels(qint32 width, qint32 height)
{
    // A 3 by 2 picture gives 03 00 00 00, the same again, then 00 01: ten bytes. The count of a
    // run is in pixels for both packed kinds, so the same bytes serve 8-bit and 4-bit pictures.
    QByteArray bytes;
    for (qint32 y = 0; y < height; ++y) {
        // A run's count is one byte, so the width must not exceed 255 here.
        bytes += char(width);
        bytes += char(0);
        bytes += QByteArray(2, '\0');
    }
    // The length is given because the text begins with a zero byte, which would otherwise end it
    // at once.
    bytes += QByteArray("\0\1", 2);
    return bytes;
}

// A well-formed bitmap file with any of the header kinds, its colour table,
// its colour masks and its pixels.
QByteArray makeBitmap(int infoSize, qint32 width, qint32 height, int bitsPerPixel,
                      quint32 compression = Rgb)
{
    // The 12-byte core header differs in three ways that matter below: two-byte sizes, no
    // compression field, and three bytes for each palette colour instead of four.
    const bool core = infoSize == 12;
    const int colours = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    // Only a 40-byte header has its three masks behind it, taking 12 bytes before the pixels.
    // Longer headers hold them inside, where they are already counted in infoSize.
    const int masks = compression == BitFields && infoSize == 40 ? 12 : 0;
    const int tableBytes = colours * (core ? 3 : 4) + masks;

    QByteArray pixels;
    if (compression == Rle8 || compression == Rle4) {
        pixels = rlePixels(width, height);
    } else {
        // Rows are rounded up to whole groups of 32 bits. Three 24-bit pixels are 72 bits, (72 +
        // 31) / 32 is 3, so the row takes 12 bytes; 33 one-bit pixels need 8.
        const qint64 rowBytes = (qint64(width) * bitsPerPixel + 31) / 32 * 4;
        // A negative height only means that the top row comes first, so its absolute value counts
        // the rows.
        pixels = QByteArray(rowBytes * std::abs(height), '\x5a');
    }
    // The pixels follow the colour table directly. For 8 bits and a 40-byte header this is 14 + 40
    // + 1024 = 1078, and a 3 by 2 picture then has 1086 bytes in all.
    const quint32 offset = 14 + infoSize + tableBytes;

    QByteArray bytes("BM");
    put32(bytes, offset + pixels.size());
    put32(bytes, 0);
    put32(bytes, offset);
    put32(bytes, infoSize);
    if (core) {
        put16(bytes, width);
        put16(bytes, height);
        put16(bytes, 1);
        put16(bytes, bitsPerPixel);
    } else {
        put32(bytes, width);
        put32(bytes, height);
        put16(bytes, 1);
        put16(bytes, bitsPerPixel);
        put32(bytes, compression);
        put32(bytes, pixels.size());
        put32(bytes, 3780);
        put32(bytes, 3780);
        // Zero colours named means the full palette for the depth, so 256 at 8 bits. Tests that
        // want a smaller palette overwrite this field.
        put32(bytes, 0);
        put32(bytes, 0);
        if (infoSize >= 52) { // the colour masks belong to the header from here on
            put32(bytes, bitsPerPixel == 16 ? 0x7c00 : 0xff0000);
            put32(bytes, bitsPerPixel == 16 ? 0x03e0 : 0x00ff00);
            put32(bytes, bitsPerPixel == 16 ? 0x001f : 0x0000ff);
        }
        // Fills longer headers up to their stated size. With 108 bytes, 66 are written by now and
        // 56 zeros bring the total to 122; with 40 bytes nothing is added.
        bytes += QByteArray(14 + infoSize - bytes.size(), '\0');
    }
    // Palette entries, and any masks behind a 40-byte header, are plain filler: these files are
    // about where things lie and how long they are, not about the shades shown.
    bytes += QByteArray(tableBytes, '\x11');
    bytes += pixels;
    return bytes;
}

// A picture of packed rows as a writer that trusts nobody to read the image
// size would leave it: image size 0, a palette of the given colours, and
// the packed data as given.
QByteArray packedBitmap(qint32 width, qint32 height, int bitsPerPixel, int colours, const QByteArray &data)
{
    // The table has exactly the colours named, unlike the full one of makeBitmap. With two colours
    // the data begins at 14 + 40 + 8 = 62.
    const quint32 offset = 14 + 40 + 4 * colours;
    QByteArray bytes("BM");
    put32(bytes, offset + data.size());
    put32(bytes, 0);
    put32(bytes, offset);
    put32(bytes, 40);
    put32(bytes, width);
    put32(bytes, height);
    put16(bytes, 1);
    put16(bytes, bitsPerPixel);
    // Any depth other than 8 is marked as packed 4 bits at a time, so callers pass 8 or 4.
    put32(bytes, bitsPerPixel == 8 ? Rle8 : Rle4);
    // With image size 0 the header does not tell where the data ends, so the check has to follow
    // the codes. Rows that need a size write it at offset 34 afterwards.
    put32(bytes, 0);
    put32(bytes, 3780);
    put32(bytes, 3780);
    put32(bytes, colours);
    put32(bytes, 0);
    bytes += QByteArray(4 * colours, '\x22');
    return bytes + data;
}

// An 8-bit picture of rows of the given colours whose header names only
// some of the palette's colours.
QByteArray fewColours(int colours, char pixel)
{
    // The table keeps its 1024 bytes and the pixel offset stays at 1078; only the number of
    // colours the header names goes down. A pixel can therefore point at an entry that is in the
    // file but not in the palette.
    QByteArray bytes = with32(makeBitmap(40, 3, 2, 8), 46, colours);
    // Eight bytes are two rows of three pixels padded to four. The given colour becomes the second
    // pixel of the bottom row and everything else is colour 0.
    bytes.replace(54 + 1024, 8, QByteArray(1, '\0') + QByteArray(1, pixel) + QByteArray(6, '\0'));
    return bytes;
}

// The data folder is a macro holding a string literal, joined to the rest when compiling. A file
// that cannot be opened gives an empty array, which the check calls no bitmap, so a well-formed
// row that lacks its fixture fails.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ORLIMO_TEST_DATA "/logic/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A plain picture whose pixels are all colour 0, as a dark screen has many:
// read as packed rows, every pair of them is an "end of row" code.
QByteArray plainBlack(int bitsPerPixel)
{
    QByteArray bytes = makeBitmap(40, 64, 64, bitsPerPixel);
    // The table has four bytes for each of 2^bitsPerPixel colours, hence the shift: 54 + 1024 =
    // 1078 at 8 bits and 54 + 64 = 118 at 4. The pixels behind it take 4096 and 2048 bytes.
    const qsizetype pixels = (14 + 40) + (4 << bitsPerPixel);
    bytes.replace(pixels, bytes.size() - pixels, QByteArray(bytes.size() - pixels, '\0'));
    return bytes;
}

// A new file each time: rewriting one in place makes some file systems
// flush it to disk on every close.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The result is ignored because there may be no earlier file. If an old one could not be
    // removed, opening or writing below still decides the outcome.
    QFile::remove(path);
    QFile file(path);
    // A short write counts as failure; otherwise a full disk would look like a truncated picture
    // and be blamed on the check.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs initTestCase first and calls each function ending in _data before the test it
// belongs to. The private slots are what it finds through the meta-object, so a new test must be
// declared among them.
class TestBitmapCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wellFormed_data();
    void wellFormed();
    void faults_data();
    void faults();
    void noPrefixPasses_data();
    void noPrefixPasses();
    void damagedHeadersAreReported();
    void message_data();
    void message();
    void readerRefusal_data();
    void readerRefusal();

private:
    // Shared by the tests that only write ordinary files; it goes with its contents when the
    // object is destroyed. The fault test uses a folder of its own for each row.
    QTemporaryDir m_dir;
};

// If this fails, Qt Test runs none of the other tests. A wrong data path then shows up as one
// clear message instead of many failed rows.
void TestBitmapCheck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!fixture("qt-8bit-7x5.bmp").isEmpty(), "fixture missing");
    QVERIFY2(!fixture("qt-24bit-5x3.bmp").isEmpty(), "fixture missing");
}

// Each row must give Ok with an empty reason. They mark how lenient the check has to be: unusual
// but complete files belong here, and the nearest bad neighbour of many of them is in faults_data.
void TestBitmapCheck::wellFormed_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The two written by Qt's own bitmap writer, as the demo's pictures are.
    QTest::newRow("Qt 8-bit") << fixture("qt-8bit-7x5.bmp");
    QTest::newRow("Qt 24-bit") << fixture("qt-24bit-5x3.bmp");
    QTest::newRow("plain screen") << fixture("screen-plain8.bmp");

    QTest::newRow("core header, 8-bit") << makeBitmap(12, 3, 2, 8);
    QTest::newRow("core header, 24-bit") << makeBitmap(12, 3, 2, 24);
    // One pixel past a 32-bit boundary, so the row takes 8 bytes and not 4.
    QTest::newRow("1-bit") << makeBitmap(40, 33, 2, 1);
    QTest::newRow("4-bit") << makeBitmap(40, 3, 2, 4);
    QTest::newRow("16-bit") << makeBitmap(40, 3, 2, 16);
    QTest::newRow("32-bit") << makeBitmap(40, 3, 2, 32);
    // Top row first is allowed for plain pixels; the same negative height on packed rows is a
    // fault.
    QTest::newRow("top row first") << makeBitmap(40, 3, -2, 24);
    QTest::newRow("masks after a 40-byte header") << makeBitmap(40, 3, 2, 16, BitFields);
    QTest::newRow("52-byte header with masks") << makeBitmap(52, 3, 2, 32, BitFields);
    QTest::newRow("56-byte header") << makeBitmap(56, 3, 2, 32);
    QTest::newRow("108-byte header") << makeBitmap(108, 3, 2, 24);
    QTest::newRow("124-byte header") << makeBitmap(124, 3, 2, 24);
    QTest::newRow("packed 8-bit") << makeBitmap(40, 3, 2, 8, Rle8);
    QTest::newRow("packed 4-bit") << makeBitmap(40, 3, 2, 4, Rle4);
    QTest::newRow("bytes after the pixels") << makeBitmap(40, 3, 2, 24) + "trailer";
    // Written with lengths because both begin with a zero byte. After a zero, 0 ends the row, 1
    // ends the picture, 2 is a jump, and a number from 3 up announces that many literal pixels.
    const QByteArray eol("\0\0", 2);
    const QByteArray eob("\0\1", 2);
    QTest::newRow("packed, no image size") << with32(makeBitmap(40, 3, 2, 8, Rle8), 34, 0);
    // Both rows are full and no end mark follows. Nothing is left to draw, so this is complete,
    // while data that stops before its last pixel is truncated.
    QTest::newRow("packed, ends on its last pixel")
        << packedBitmap(4, 2, 8, 2, QByteArray("\4\1", 2) + eol + QByteArray("\4\0", 2));
    // The first run fills row 1 and leaves the position at its end. The jump by 0 to the right and
    // 3 up lands at the end of row 4, so no pixel remains to be given.
    QTest::newRow("packed, jump over the rest")
        << packedBitmap(4, 4, 8, 2, QByteArray("\4\1", 2) + QByteArray("\0\2\0\3", 4));
    // Literal bytes are padded to an even number: after the colours 1, 0, 1 comes one filler byte.
    // A reader that did not skip it would take the end mark out of step.
    QTest::newRow("packed, literal pixels with padding")
        << packedBitmap(3, 1, 8, 2, QByteArray("\0\3\1\0\1\0", 6) + eob);
    // Three 4-bit pixels take two bytes, 10 and 1f, giving 1, 0, 1. The last half byte, 15,
    // belongs to no pixel and must not be held against the palette of two.
    QTest::newRow("packed 4-bit, odd literal run")
        << packedBitmap(3, 1, 4, 2, QByteArray("\0\3\x10\x1f\0\0", 6) + eob);
    // Colours past the palette in the row padding or beyond the picture's
    // right edge are never drawn.
    QTest::newRow("packed, run past the right edge") << packedBitmap(2, 1, 8, 2, QByteArray("\2\1\0\0", 4));
    // How other writers end their rows: over the row's padding, and the
    // last row by the end mark alone.
    QTest::newRow("packed, runs over the row padding")
        << packedBitmap(7, 2, 8, 2, QByteArray("\x08\1\0\0\7\1\1\0\0\0", 10) + eob);
    // The codes are a full row, an end of row, a full row and the end of the picture. The end mark
    // may stand in for the last end-of-row mark, though not for an earlier one.
    QTest::newRow("packed, last row ended by the end mark")
        << packedBitmap(4, 2, 8, 2, QByteArray("\4\1", 2) + eol + QByteArray("\4\1", 2) + eob);
    // Packed by another program's writer, and an encoder's padding after the
    // end mark.
    QTest::newRow("packed screen") << fixture("screen-rle8.bmp");
    // As Debian's ImageMagick 6.9 and GIMP 2.10 write a 13-pixel-wide
    // picture of many colours, plain and packed, and GIMP a 4-bit one.
    QTest::newRow("ImageMagick 8-bit") << fixture("imagemagick-8bit-13x30.bmp");
    QTest::newRow("ImageMagick packed 8-bit") << fixture("imagemagick-rle8-13x30.bmp");
    QTest::newRow("GIMP 8-bit") << fixture("gimp-8bit-13x30.bmp");
    QTest::newRow("GIMP packed 8-bit") << fixture("gimp-rle8-13x30.bmp");
    QTest::newRow("GIMP packed 4-bit") << fixture("gimp-rle4-13x6.bmp");
    // Plain pixels may leave the image size at 0, since width, height and depth already give it.
    QTest::newRow("plain, no image size") << with32(fixture("screen-plain8.bmp"), 34, 0);
    // The codes end after 4 bytes and the header says 8. So small a remainder is accepted as
    // padding, whereas 4 of 204 bytes is a fault below.
    QTest::newRow("packed, a few bytes short of the image size")
        << with32(packedBitmap(4, 1, 8, 2, QByteArray("\4\1", 2) + eob + QByteArray(4, '\0')), 34, 8);
    QTest::newRow("few colours, all in the palette") << fewColours(2, '\1');
    // 1f is 00011111: the first three bits are the pixels, all colour 0, and the set bits behind
    // them are padding. The check must stop at the width to accept a palette of one colour.
    QTest::newRow("1-bit, one colour, padding set")
        << with32(makeBitmap(40, 3, 1, 1), 46, 1).replace(54 + 8, 4, QByteArray("\x1f\xff\xff\xff", 4));
    // Qt's reader then takes the pixels from right after the colour table.
    QTest::newRow("no pixel offset") << with32(makeBitmap(40, 3, 2, 24), 10, 0);
}

// Goes through a real file, so reading and checking are tested together.
void TestBitmapCheck::wellFormed()
{
    QFETCH(QByteArray, bytes);

    const QString path = m_dir.filePath(QStringLiteral("SCRN02.BMP"));
    QVERIFY(writeFile(path, bytes));
    const BitmapFile read = readBitmapFile(path);
    // Compared as int so that a failure prints both values.
    QCOMPARE(int(read.check.status), int(BitmapCheck::Ok));
    QCOMPARE(read.check.reason, QString());
    // What is decoded is the whole file as checked.
    QCOMPARE(read.bytes, bytes);
}

// The kind says what to put at the path, and the bytes matter only for kinds that write a file. An
// empty reason accepts any wording but still demands that there is one, except for a missing file.
void TestBitmapCheck::faults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason"); // checked when given

    // Copied into int because a value streamed into a row must have exactly the type of its
    // column; the enum itself would not match.
    const int NotBitmap = BitmapCheck::NotBitmap;
    const int Truncated = BitmapCheck::Truncated;
    const QByteArray rgb = makeBitmap(40, 3, 2, 24); // rows of 9 bytes padded to 12
    const QByteArray qt24 = fixture("qt-24bit-5x3.bmp");
    const QByteArray indexed = makeBitmap(40, 3, 2, 8);
    const QString packedShort = QStringLiteral("its packed pixels end before its last row");

    // Only padding is lost and all six pixels are there, yet the file is short of 54 + 2 * 12 = 78
    // bytes and counts as truncated.
    QTest::newRow("row padding cut off") << "bytes" << rgb.chopped(1) << Truncated
                                         << "it holds 77 bytes, its header needs 78";
    QTest::newRow("Qt 24-bit short by one byte")
        << "bytes" << qt24.chopped(1) << Truncated << "it holds 101 bytes, its header needs 102";
    QTest::newRow("headers only") << "bytes" << rgb.left(54) << Truncated
                                  << "it holds 54 bytes, its header needs 78";
    // The size needed includes the table and the pixels: 14 + 40 + 1024 + 2 * 4 = 1086.
    QTest::newRow("cut in the colour table")
        << "bytes" << indexed.left(300) << Truncated << "it holds 300 bytes, its header needs 1086";
    QTest::newRow("packed pixels cut short") << "bytes" << makeBitmap(40, 3, 2, 8, Rle8).chopped(1)
                                             << Truncated << "";
    QTest::newRow("masked pixels cut short")
        << "bytes" << makeBitmap(40, 3, 2, 16, BitFields).chopped(2) << Truncated << "";
    // The headers end at byte 54. A cut inside them leaves too little to work out a needed size,
    // so the verdict is NotBitmap and not Truncated.
    QTest::newRow("cut in the header") << "bytes" << rgb.left(30) << NotBitmap
                                       << "its header is incomplete";
    QTest::newRow("empty file") << "bytes" << QByteArray() << NotBitmap << "it is empty";
    QTest::newRow("text file") << "bytes" << QByteArray("Not a picture\r\n") << NotBitmap
                               << "it does not begin with the letters BM of a bitmap file";
    QTest::newRow("letters BM alone") << "bytes" << QByteArray("BM") << NotBitmap << "";
    QTest::newRow("zero width") << "bytes" << with32(rgb, 18, 0) << NotBitmap
                                << "its header gives it a size of 0 by 2 pixels";
    QTest::newRow("negative width") << "bytes" << with32(rgb, 18, quint32(-3)) << NotBitmap << "";
    QTest::newRow("zero height") << "bytes" << with32(rgb, 22, 0) << NotBitmap << "";
    QTest::newRow("100000 by 100000")
        << "bytes" << with32(with32(rgb, 18, 100000), 22, 100000) << NotBitmap
        << "its header gives it a size of 100000 by 100000 pixels, far too large for a screen";
    // This value has no positive counterpart in 32 bits, so it covers the one height whose sign
    // cannot simply be turned round.
    QTest::newRow("most negative height")
        << "bytes" << with32(rgb, 22, quint32(std::numeric_limits<qint32>::min())) << NotBitmap
        << "";
    // Each side is under a third of the one refused above, but together they make 900 million
    // pixels.
    QTest::newRow("too many pixels") << "bytes" << with32(with32(rgb, 18, 30000), 22, 30000)
                                     << NotBitmap << "";
    QTest::newRow("unknown header size") << "bytes" << with32(rgb, 14, 64) << NotBitmap
                                         << "its header is of an unknown kind";
    QTest::newRow("7 bits per pixel") << "bytes" << with16(rgb, 28, 7) << NotBitmap
                                      << "its header gives 7 bits for each pixel, which a "
                                         "bitmap cannot have";
    QTest::newRow("32 bits in a core header") << "bytes" << with16(makeBitmap(12, 3, 2, 24), 24, 32)
                                              << NotBitmap << "";
    QTest::newRow("JPEG inside") << "bytes" << with32(rgb, 30, Jpeg) << NotBitmap
                                 << "its pixels are stored in a way this program cannot show";
    // One changed byte, the compression field: a flag that does not fit the
    // depth is refused by the header; one that fits, by following the data.
    const QString packed8 = QStringLiteral("its header says its pixels are packed 8 bits at a time, but it has %1 "
                                           "bits for each pixel and only 8-bit pictures are");
    QTest::newRow("plain 24-bit marked packed") << "bytes" << with32(rgb, 30, Rle8) << NotBitmap << packed8.arg(24);
    QTest::newRow("plain 4-bit marked packed 8 bits at a time")
        << "bytes" << with32(makeBitmap(40, 3, 2, 4), 30, Rle8) << NotBitmap << packed8.arg(4);
    QTest::newRow("plain 8-bit marked packed 4 bits at a time")
        << "bytes" << with32(indexed, 30, Rle4) << NotBitmap
        << "its header says its pixels are packed 4 bits at a time, but it has 8 bits for each pixel and "
           "only 4-bit pictures are";
    QTest::newRow("plain 8-bit marked masked")
        << "bytes" << with32(indexed, 30, BitFields) << NotBitmap
        << "its header says its pixels are given by colour masks, but it has 8 bits for each pixel and "
           "only 16- and 32-bit pictures are";
    const int Damaged = BitmapCheck::Damaged;
    const QString notPacked = QStringLiteral("its packed pixels end after %1 of the %2 bytes its header gives "
                                             "them, so they are probably not packed at all");
    QTest::newRow("plain screen marked packed")
        << "bytes" << with32(fixture("screen-plain8.bmp"), 30, Rle8) << Damaged
        << "a run of its packed pixels crosses the end of row 1 of 100, counted from the bottom";
    // Each pair of zeros ends one row, so 64 rows use up 128 bytes of the 64 * 64 = 4096 present.
    // The large remainder is what gives the picture away as not packed.
    QTest::newRow("plain black 8-bit marked packed")
        << "bytes" << with32(plainBlack(8), 30, Rle8) << Damaged << notPacked.arg(128).arg(4096);
    QTest::newRow("plain black 4-bit marked packed")
        << "bytes" << with32(plainBlack(4), 30, Rle4) << Damaged << notPacked.arg(128).arg(2048);
    // Without an image size the total is still 4096, which is also what the file holds from its
    // pixel offset to its end.
    QTest::newRow("plain black 8-bit marked packed, no image size")
        << "bytes" << with32(with32(plainBlack(8), 30, Rle8), 34, 0) << Damaged << notPacked.arg(128).arg(4096);
    // The largest positive signed 32-bit offset: adding even the 24 bytes of pixels to it goes
    // past that range.
    QTest::newRow("pixels far beyond the end") << "bytes" << with32(rgb, 10, 0x7fffffff)
                                               << NotBitmap
                                               << "its header places its pixels beyond its end";
    // With offset 0 the pixels count from the end of the header, as this depth has no table, so
    // the size needed is again 78.
    QTest::newRow("no pixel offset, cut short") << "bytes" << with32(rgb, 10, 0).chopped(1)
                                                << Truncated
                                                << "it holds 77 bytes, its header needs 78";
    QTest::newRow("two colour planes") << "bytes" << with16(rgb, 26, 2) << NotBitmap
                                       << "its header is damaged";
    QTest::newRow("257 colours in the table") << "bytes" << with32(indexed, 46, 257) << NotBitmap
                                              << "";
    // The codes finish within their ten bytes, but the header promises 100000 and the file does
    // not hold them, so it counts as cut short.
    QTest::newRow("packed size beyond the end")
        << "bytes" << with32(makeBitmap(40, 3, 2, 8, Rle8), 34, 100000) << Truncated << "";
    // Qt draws rows the data never reached as it finds them in memory.
    const QByteArray oneRow = packedBitmap(4, 4, 8, 2, QByteArray("\4\1\0\0", 4));
    // 62 bytes of headers and palette plus 4 of data. If the layout of packedBitmap changes, the
    // cuts below would fall elsewhere, so this stops the data function first.
    QVERIFY(oneRow.size() == 66);
    QTest::newRow("packed, one row of four") << "bytes" << oneRow << Truncated << packedShort;
    // Leaves only the count 04 of the run, without its colour.
    QTest::newRow("packed, cut in a run") << "bytes" << oneRow.chopped(3) << Truncated << "";
    QTest::newRow("packed, cut in literal pixels")
        << "bytes" << packedBitmap(4, 1, 8, 2, QByteArray("\0\4\1\1", 4)) << Truncated << packedShort;
    // A jump needs two distances and only the first is there.
    QTest::newRow("packed, cut in a jump")
        << "bytes" << packedBitmap(4, 4, 8, 2, QByteArray("\0\2\1", 3)) << Truncated << packedShort;
    QTest::newRow("packed, no data") << "bytes" << packedBitmap(4, 4, 8, 2, QByteArray()) << Truncated << "";
    // Three of four pixels and then nothing. Data that runs out is truncated; an end mark at the
    // same place would make it damaged.
    QTest::newRow("packed 4-bit, last row short")
        << "bytes" << packedBitmap(4, 1, 4, 2, QByteArray("\3\x11", 2)) << Truncated << packedShort;

    // Qt draws a colour beyond the palette black.
    QTest::newRow("few colours, pixel beyond them") << "bytes" << fewColours(2, '\x5a') << Damaged
                                                    << "its pixels use colour 90, but its palette has only 2";
    // 20 is 00100000, so the third pixel, the last one inside the width, is colour 1 while the
    // palette has only colour 0.
    QTest::newRow("1-bit, one colour, pixel beyond it")
        << "bytes" << with32(makeBitmap(40, 3, 1, 1), 46, 1).replace(54 + 8, 4, QByteArray("\x20\0\0\0", 4))
        << Damaged << "its pixels use colour 1, but its palette has only 1";
    QTest::newRow("packed run beyond the palette")
        << "bytes" << packedBitmap(4, 1, 8, 2, QByteArray("\4\2\0\1", 4)) << Damaged
        << "its pixels use colour 2, but its palette has only 2";
    // A 4-bit run alternates between the halves of its byte: 13 gives 1, 3, 1, 3. The first colour
    // is within the palette, so both halves have to be looked at.
    QTest::newRow("packed 4-bit run, second colour beyond")
        << "bytes" << packedBitmap(4, 1, 4, 2, QByteArray("\4\x13\0\1", 4)) << Damaged
        << "its pixels use colour 3, but its palette has only 2";
    // Qt's reader would take only the bytes a literal run cut at the bottom
    // row's end draws and read the rest as codes, and would go on with a run
    // past an upper row's end in the row below: both are runs that cross
    // the end of their row, whatever colours follow.
    const QString crosses = QStringLiteral("a run of its packed pixels crosses the end of row %1 of %2, "
                                           "counted from the bottom");
    // Six literal pixels meet a row of four. Colour 9 comes later and is beyond the palette too,
    // but the expected reason is the crossing, which is met first.
    QTest::newRow("packed, literal run cut at the bottom row's end")
        << "bytes" << packedBitmap(4, 2, 8, 2, QByteArray("\0\6\1\1\1\1\0\0\4\x09\0\1", 12)) << Damaged
        << crosses.arg(1).arg(2);
    QTest::newRow("packed, run past an upper row's end, colour beyond")
        << "bytes" << packedBitmap(4, 2, 8, 2, QByteArray("\4\0\0\0\6\1\2\7\0\1", 10)) << Damaged
        << crosses.arg(2).arg(2);
    // The same run as before with a valid colour after it, so the crossing must be found by itself
    // and not through a bad colour that follows.
    QTest::newRow("packed, run past an upper row's end")
        << "bytes" << packedBitmap(4, 2, 8, 2, QByteArray("\4\0\0\0\6\1\2\0\0\1", 10)) << Damaged
        << crosses.arg(2).arg(2);
    // A run may end in the row's padding, never beyond it.
    QTest::newRow("packed, run one past the padding")
        << "bytes" << packedBitmap(7, 1, 8, 2, QByteArray("\x09\1\0\1", 4)) << Damaged << crosses.arg(1).arg(1);
    // A row of four 8-bit pixels has no padding, so the fifth already crosses. The sixth byte of
    // the run is its filler.
    QTest::newRow("packed, literal run one too long")
        << "bytes" << packedBitmap(4, 1, 8, 2, QByteArray("\0\5\1\1\1\1\1\0\0\1", 10)) << Damaged
        << crosses.arg(1).arg(1);
    QTest::newRow("packed, literal run a hundred too long")
        << "bytes"
        << packedBitmap(4, 1, 8, 2, QByteArray("\0\x68", 2) + QByteArray(104, '\1') + QByteArray("\0\1", 2))
        << Damaged << crosses.arg(1).arg(1);
    QTest::newRow("packed 4-bit, run crossing its row's end")
        << "bytes" << packedBitmap(4, 2, 4, 2, QByteArray("\4\x11\0\0\5\x11\0\1", 8)) << Damaged
        << crosses.arg(2).arg(2);
    const QString noRowEnd = QStringLiteral("its packed pixels have no end-of-row mark after row %1 of %2, "
                                            "counted from the bottom");
    // Row 1 is full, and the second run follows without an end-of-row mark. It is reported as a
    // missing mark, not as a run that is too long.
    QTest::newRow("packed, no end of row")
        << "bytes" << packedBitmap(4, 2, 8, 2, QByteArray("\4\1\4\1\0\1", 6)) << Damaged << noRowEnd.arg(1).arg(2);
    QTest::newRow("packed, literal pixels after a full row")
        << "bytes" << packedBitmap(4, 2, 8, 2, QByteArray("\4\1\0\4\1\1\1\1\0\1", 10)) << Damaged
        << noRowEnd.arg(1).arg(2);
    QTest::newRow("packed, row ended early")
        << "bytes" << packedBitmap(4, 2, 8, 2, QByteArray("\2\1\0\0\4\1\0\1", 8)) << Damaged
        << "its packed pixels end row 1 of 2, counted from the bottom, after 2 of its 4 pixels";
    const QString endEarly = QStringLiteral("its packed pixels mark the end of the picture after %1 of its %2 rows");
    QTest::newRow("packed, end mark before the last row")
        << "bytes" << packedBitmap(4, 4, 8, 2, QByteArray("\4\1\0\0\0\1", 6)) << Damaged << endEarly.arg(1).arg(4);
    // Only finished rows are counted: row 2 has two of its four pixels, so the reason says 1 of 2.
    QTest::newRow("packed, end mark within the last row")
        << "bytes" << packedBitmap(4, 2, 8, 2, QByteArray("\4\1\0\0\2\1\0\1", 8)) << Damaged
        << endEarly.arg(1).arg(2);
    QTest::newRow("packed, a run after the last row")
        << "bytes" << packedBitmap(4, 1, 8, 2, QByteArray("\4\1\0\0\4\1\0\1", 8)) << Damaged
        << "its packed pixels go on past its last row";
    QTest::newRow("packed, stored top row first")
        << "bytes" << packedBitmap(4, -2, 8, 2, QByteArray("\4\1\0\0\4\1\0\1", 8)) << Damaged
        << "its header says its packed rows are stored top row first, which packed rows never are";
    // A plain picture's image size is its rows' size or 0.
    QTest::newRow("plain, image size beyond its rows")
        << "bytes" << with32(indexed, 34, 9) << Damaged << "its header gives its pixels 9 bytes, but its 2 rows of 4 bytes take 8";
    QTest::newRow("plain 24-bit, image size short of its rows")
        << "bytes" << with32(rgb, 34, 23) << Damaged
        << "its header gives its pixels 23 bytes, which cannot hold its 2 rows of 12 bytes";
    // The fixture has 100 rows of 160 bytes, and its image size of 16000 still says so. With the
    // width changed to 80 the rows take 8000, and the disagreement reveals the damage.
    QTest::newRow("plain, half the width")
        << "bytes" << with32(fixture("screen-plain8.bmp"), 18, 80) << Damaged
        << "its header gives its pixels 16000 bytes, but its 100 rows of 80 bytes take 8000";
    // Four bytes of codes and 200 zeros match the image size of 204 exactly. The file is whole,
    // yet too little of the data was used.
    QTest::newRow("packed, far short of its image size")
        << "bytes" << with32(packedBitmap(4, 1, 8, 2, QByteArray("\4\1\0\1", 4) + QByteArray(200, '\0')), 34, 204)
        << Damaged << notPacked.arg(4).arg(204);
    QTest::newRow("packed literal beyond the palette")
        << "bytes" << packedBitmap(3, 1, 8, 2, QByteArray("\0\3\1\7\1\0\0\1", 8)) << Damaged
        << "its pixels use colour 7, but its palette has only 2";

    QTest::newRow("missing") << "missing" << QByteArray() << int(BitmapCheck::Missing) << "";
    QTest::newRow("folder") << "folder" << QByteArray() << int(BitmapCheck::Unreadable)
                            << "it is a folder";
    // Opening a pipe that has no writer for reading normally blocks, so its kind must be known
    // before it is opened; a mistake here would show as a hang.
    QTest::newRow("pipe") << "pipe" << QByteArray() << int(BitmapCheck::Unreadable)
                          << "it is not an ordinary file";
    QTest::newRow("no permission") << "unreadable" << rgb << int(BitmapCheck::Unreadable)
                                   << "permission denied";
}

// Makes the file, folder or pipe the row asks for. For the kind "missing" no branch applies and
// the path stays empty.
void TestBitmapCheck::faults()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, reason);

    // A fresh folder for each row, since a folder, a pipe or an unreadable file left under the
    // same name would disturb the next one.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCRN02.BMP"));
    if (kind == QLatin1String("bytes")) {
        QVERIFY(writeFile(path, bytes));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("SCRN02.BMP")));
    } else if (kind == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("unreadable")) {
        QVERIFY(writeFile(path, bytes));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // The superuser can read a file whatever its permissions say. The probe finds that out,
        // and the row is skipped instead of failing.
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user may read any file, so no file is unreadable to it");
    }

    const BitmapCheck check = readBitmapFile(path).check;
    QCOMPARE(int(check.status), status);
    if (!reason.isEmpty())
        QCOMPARE(check.reason, reason);
    else if (status != BitmapCheck::Missing)
        QVERIFY(!check.reason.isEmpty());
}

// Files whose last byte is needed. The packed one states its image size with the end mark
// included, so it is short even when only part of that mark is gone.
void TestBitmapCheck::noPrefixPasses_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("Qt 8-bit") << fixture("qt-8bit-7x5.bmp");
    QTest::newRow("core header, 8-bit") << makeBitmap(12, 3, 2, 8);
    QTest::newRow("packed 4-bit") << makeBitmap(40, 3, 2, 4, Rle4);
}

// A file cut anywhere is never taken for a whole picture.
void TestBitmapCheck::noPrefixPasses()
{
    QFETCH(QByteArray, bytes);

    const QString path = m_dir.filePath(QStringLiteral("prefix.bmp"));
    // Starts with the empty file and stops one byte before the whole. Short prefixes break off in
    // the header and longer ones after it, hence the two verdicts allowed; Damaged would mean that
    // a cut was mistaken for bad contents.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        QVERIFY(writeFile(path, bytes.left(length)));
        const BitmapCheck check = readBitmapFile(path).check;
        QVERIFY2(check.status == BitmapCheck::NotBitmap || check.status == BitmapCheck::Truncated,
                 qPrintable(QStringLiteral("first %1 bytes: %2").arg(length).arg(check.reason)));
    }
    // The whole file must pass; otherwise the loop could succeed merely because the picture was
    // refused for some other reason.
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(int(readBitmapFile(path).check.status), int(BitmapCheck::Ok));
}

// Any header values are only checked, never trusted: random fields must give
// a verdict, not a crash or a huge allocation.
void TestBitmapCheck::damagedHeadersAreReported()
{
    const QByteArray good = makeBitmap(40, 3, 2, 8);
    const QString path = m_dir.filePath(QStringLiteral("damaged.bmp"));
    // A fixed seed gives the same 500 files on every run, so a failing round can be repeated.
    QRandomGenerator random(20010309);
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes = good;
        // One to four bytes are changed, all within the first 54, which are the two headers. The
        // same byte may be hit twice.
        const int changes = 1 + random.bounded(4);
        for (int i = 0; i < changes; ++i)
            bytes[random.bounded(54)] = char(random.bounded(256));
        // About half the rounds also cut the file to between 0 and one less than its full length,
        // so wrong fields and missing data occur together.
        if (random.bounded(2))
            bytes.truncate(random.bounded(qsizetype(bytes.size())));
        QVERIFY(writeFile(path, bytes));
        const BitmapCheck check = readBitmapFile(path).check;
        // The file was just written and is an ordinary one, so neither verdict could be right. Ok
        // is allowed, because a change may hit a field that does no harm.
        QVERIFY(check.status != BitmapCheck::Missing && check.status != BitmapCheck::Unreadable);
        // Holds both ways: a passed file has no reason, and a refused one always has.
        QCOMPARE(check.reason.isEmpty(), check.status == BitmapCheck::Ok);
    }
}

// The reason is put after a colon and a full stop is added, which is why reasons start in lower
// case and have no stop of their own. Ok gives no message at all, and a missing file needs no
// reason.
void TestBitmapCheck::message_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ok") << int(BitmapCheck::Ok) << "" << "";
    QTest::newRow("missing") << int(BitmapCheck::Missing) << ""
                             << "The screen picture /opt/orlimo/SCRN02.BMP is missing.";
    QTest::newRow("unreadable") << int(BitmapCheck::Unreadable) << "permission denied"
                                << "The screen picture /opt/orlimo/SCRN02.BMP cannot be read: "
                                   "permission denied.";
    QTest::newRow("not a bitmap") << int(BitmapCheck::NotBitmap) << "it is empty"
                                  << "The screen picture /opt/orlimo/SCRN02.BMP is not a bitmap "
                                     "picture: it is empty.";
    QTest::newRow("damaged") << int(BitmapCheck::Damaged) << "its pixels use colour 90, but its palette has only 2"
                             << "The screen picture /opt/orlimo/SCRN02.BMP is damaged: its pixels use colour 90, "
                                "but its palette has only 2.";
    QTest::newRow("cut short") << int(BitmapCheck::Truncated)
                               << "it holds 54 bytes, its header needs 78"
                               << "The screen picture /opt/orlimo/SCRN02.BMP is cut short: it "
                                  "holds 54 bytes, its header needs 78.";
}

void TestBitmapCheck::message()
{
    QFETCH(int, status);
    QFETCH(QString, reason);
    QFETCH(QString, expected);

    // The verdict is put together by hand and the path is only text, so nothing is read from disk.
    const BitmapCheck check{BitmapCheck::Status(status), reason};
    QCOMPARE(bitmapProblemMessage(QStringLiteral("/opt/orlimo/SCRN02.BMP"), check), expected);
}

// Every refusal names its reason, also when the picture reader refused a
// picture the check had passed.
void TestBitmapCheck::readerRefusal_data()
{
    QTest::addColumn<QString>("readerError");
    QTest::addColumn<QString>("expected");

    // The reader's first letter becomes lower case because its words continue a sentence after a
    // colon.
    QTest::newRow("the reader's words")
        << "Unable to read image data"
        << "The screen picture /opt/orlimo/SCRN02.BMP cannot be read: the picture reader refused it: unable to "
           "read image data.";
    QTest::newRow("no words") << ""
                              << "The screen picture /opt/orlimo/SCRN02.BMP cannot be read: the picture reader "
                                 "refused it without saying why.";
    // These words say no more than an empty text, so both give the same sentence.
    QTest::newRow("Qt's empty words")
        << "Unknown error"
        << "The screen picture /opt/orlimo/SCRN02.BMP cannot be read: the picture reader refused it without "
           "saying why.";
}

// Passes the refusal straight into the message function, so a picture refused this late is
// reported in the same form as an unreadable file.
void TestBitmapCheck::readerRefusal()
{
    QFETCH(QString, readerError);
    QFETCH(QString, expected);

    QCOMPARE(bitmapProblemMessage(QStringLiteral("/opt/orlimo/SCRN02.BMP"), pictureReaderRefusal(readerError)),
             expected);
}

// Runs without a GUI application, so no display is needed. The generated moc code is included
// after it because the test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBitmapCheck)
#include "tst_bitmapcheck.moc"
