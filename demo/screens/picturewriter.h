#pragma once

// Lays out each option screen offscreen and writes its picture.

#include <QStringList>

class QImage;
struct ScreenDef;

namespace picture {

// The screen as the viewer sees it, 960 x 640 pixels.
QImage render(const ScreenDef &screen);

// Writes every screen's picture into the folder, creating it if need be;
// returns the files that could not be written.
QStringList writeAll(const QString &folder);

} // namespace picture
