#include "picturewriter.h"

#include "classiclook.h"
#include "kit.h"
#include "palettebitmap.h"
#include "screenframe.h"
#include "screens.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

#include <optional>

namespace picture {

QImage render(const ScreenDef &screen, int scale)
{
    std::optional<classic::DoubleDensity> fonts;
    if (scale > 1)
        fonts.emplace();
    ScreenFrame frame(screen.title, screen.subtitle);
    screen.build(frame);
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.show();
    kit::settle(&frame);
    if (scale == 1)
        return frame.grab().toImage();

    // The widgets keep their layout in single-density pixels; only the
    // painting is scaled, as on a screen with this device pixel ratio.
    QImage image(frame.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(frame.palette().window().color());
    frame.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

QString doubleDensityFileName(int option)
{
    return pictureFileName(option).replace(QLatin1String(".BMP"), QLatin1String("@2x.PNG"));
}

QStringList writeAll(const QString &folder)
{
    QStringList failed;
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return {folder};
    for (const ScreenDef &screen : screenTable()) {
        const QString path = dir.filePath(pictureFileName(screen.option));
        if (!saveBitmap(render(screen), path))
            failed.append(path);
        const QString doublePath = dir.filePath(doubleDensityFileName(screen.option));
        // Compressed: an uncompressed bitmap of this size is megabytes, the
        // PNG of the same 256 colours a small part of that.
        if (!toPaletted(render(screen, 2)).save(doublePath, "PNG", 9))
            failed.append(doublePath);
    }
    return failed;
}

} // namespace picture
