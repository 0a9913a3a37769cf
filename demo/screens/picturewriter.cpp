#include "picturewriter.h"

#include "kit.h"
#include "palettebitmap.h"
#include "screenframe.h"
#include "screens.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

namespace picture {

QImage render(const ScreenDef &screen)
{
    ScreenFrame frame(screen.title, screen.subtitle);
    screen.build(frame);
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.show();
    kit::settle(&frame);
    return frame.grab().toImage();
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
    }
    return failed;
}

} // namespace picture
