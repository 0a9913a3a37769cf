// orlimo-artwork: draws the program's built-in artwork and writes it to a folder.
//
// Its output is committed under src/assets, so a normal build never runs it.
// After changing a drawing, regenerate the artwork from the source folder with
//
//   cmake -S . -B build-art -DORLIMO_BUILD_ARTWORK_TOOL=ON
//   cmake --build build-art --target orlimo-artwork
//   QT_QPA_PLATFORM=offscreen build-art/tools/artwork/orlimo-artwork src/assets
//
// look at the pictures, and commit them. The drawing uses no randomness, so an
// unchanged drawing gives identical files (with the same Qt and fonts).
//
// Files written:
//   mainscreen.bmp   490 x 273, 8 bits per pixel with a 256-colour palette
//   orlimo.ico       three 32 x 32 images of 2, 16 and 16 colours, with masks
//   orlimo-48.png, orlimo-128.png   the same icon drawn for the desktop

#include "clockicon.h"
#include "iconfile.h"
#include "mainscreen.h"
#include "palette.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int iconSize = 32;
constexpr int screenPaletteOffset = 14 + 40; // file header and info header
constexpr int dotsPerMeterAt96Dpi = 3780;

// The icon's art reduced to a palette of 2 or 16 colours; pixels that are
// mostly transparent become holes in the mask.
IconImage reduceIcon(const QImage &art, const QList<QRgb> &palette)
{
    const QImage source = art.convertToFormat(QImage::Format_ARGB32);
    IconImage icon;
    icon.palette = palette;
    icon.pixels = QImage(source.size(), QImage::Format_Indexed8);
    icon.pixels.setColorTable(palette);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *out = icon.pixels.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const bool clear = qAlpha(in[x]) < 128;
            icon.transparent.append(clear);
            out[x] = clear ? 0 : uchar(nearestIndex(in[x], palette));
        }
    }
    return icon;
}

bool fail(const QString &message)
{
    std::fprintf(stderr, "orlimo-artwork: %s\n", qPrintable(message));
    return false;
}

quint32 read32(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

quint16 read16(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

// The program embeds these files; a fault would only show when it runs, so
// each file is read back here as the program will read it.
bool checkMainScreen(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path + QStringLiteral(": cannot read it back"));
    const QByteArray data = file.readAll();
    const int rowBytes = (mainScreenSize.width() + 3) / 4 * 4;
    const qint64 expected = screenPaletteOffset + 256 * 4 + qint64(rowBytes) * mainScreenSize.height();
    if (data.size() != expected || !data.startsWith("BM") || read32(data, 2) != quint32(expected)
        || read32(data, 10) != quint32(screenPaletteOffset + 256 * 4) || read32(data, 14) != 40
        || qint32(read32(data, 18)) != mainScreenSize.width()
        || qint32(read32(data, 22)) != mainScreenSize.height() || read16(data, 28) != 8
        || read32(data, 30) != 0)
        return fail(path + QStringLiteral(": not an uncompressed 8-bit bitmap of the expected size"));
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.size() != mainScreenSize || image.format() != QImage::Format_Indexed8)
        return fail(path + QStringLiteral(": reads back wrongly: ") + reader.errorString());
    return true;
}

bool checkIcon(const QString &path)
{
    QImageReader reader(path, "ico");
    if (reader.imageCount() != 3)
        return fail(path + QStringLiteral(": reads back as %1 images, not 3").arg(reader.imageCount()));
    for (int i = 0; i < 3; ++i) {
        reader.jumpToImage(i);
        const QImage image = reader.read();
        if (image.size() != QSize(iconSize, iconSize))
            return fail(path + QStringLiteral(": image %1 reads back wrongly: %2").arg(i).arg(reader.errorString()));
    }
    return true;
}

bool writeMainScreen(const QString &path)
{
    const QImage art = drawMainScreen();
    QImage indexed = toIndexed(art, fitPalette(art));
    indexed.setDotsPerMeterX(dotsPerMeterAt96Dpi);
    indexed.setDotsPerMeterY(dotsPerMeterAt96Dpi);
    // Qt writes an 8-bit image with its colour table as a classic paletted
    // bitmap; the check below holds it to that.
    QImageWriter writer(path, "bmp");
    if (!writer.write(indexed))
        return fail(path + QStringLiteral(": ") + writer.errorString());
    if (!checkMainScreen(path))
        return false;

    // How faithful the reduction to 256 colours is, for whoever retouches
    // the drawing: a mean error of a level or two cannot be seen.
    QList<bool> used(256, false);
    double error = 0;
    int worst = 0;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const int index = indexed.pixelIndex(x, y);
            used[index] = true;
            const QRgb a = art.pixel(x, y), b = indexed.color(index);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            error += d;
            worst = std::max(worst, d);
        }
    std::printf("%s: %d x %d, 8 bits per pixel, %lld of 256 palette entries used, "
                "colour error mean %.2f, worst %d levels\n",
                qPrintable(path), indexed.width(), indexed.height(), qlonglong(used.count(true)),
                error / (art.width() * art.height()), worst);
    return true;
}

bool writeWindowIcon(const QString &path)
{
    const QImage plain = drawClockIcon(iconSize, IconStyle::Pixel);
    const QImage shaded = drawClockIcon(iconSize, IconStyle::PixelShaded);
    const QList<QRgb> twoColours = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // Of the two 16-colour images the desktop takes the first; the second,
    // without the hands' shadow, is the plainer one for displays that show
    // grey poorly.
    const QList<IconImage> images = {reduceIcon(plain, twoColours), reduceIcon(shaded, sixteenColours()),
                                     reduceIcon(plain, sixteenColours())};
    QString error;
    if (!writeIconFile(path, images, &error))
        return fail(error);
    if (!checkIcon(path))
        return false;
    std::printf("%s: 32 x 32 in 2, 16 and 16 colours\n", qPrintable(path));
    return true;
}

bool writeDesktopIcon(const QString &path, int size)
{
    const QImage image = drawClockIcon(size, IconStyle::Smooth);
    QImageWriter writer(path, "png");
    if (!writer.write(image))
        return fail(path + QStringLiteral(": ") + writer.errorString());
    if (QImage(path).size() != QSize(size, size))
        return fail(path + QStringLiteral(": reads back wrongly"));
    std::printf("%s: %d x %d\n", qPrintable(path), size, size);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // text is drawn with the system's fonts
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: orlimo-artwork OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(args[1]);
    if (!out.exists() && !QDir().mkpath(out.path())) {
        fail(out.path() + QStringLiteral(": cannot create the folder"));
        return 1;
    }
    const bool ok = writeMainScreen(out.filePath(QStringLiteral("mainscreen.bmp")))
                    && writeWindowIcon(out.filePath(QStringLiteral("orlimo.ico")))
                    && writeDesktopIcon(out.filePath(QStringLiteral("orlimo-48.png")), 48)
                    && writeDesktopIcon(out.filePath(QStringLiteral("orlimo-128.png")), 128);
    return ok ? 0 : 1;
}
