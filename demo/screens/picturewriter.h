#pragma once

// Lays out each option screen offscreen and writes its picture, once at the
// size the demonstration places everything by and once at twice that for
// screens of double density.

#include <QStringList>

class QImage;
struct ScreenDef;

namespace picture {

// The screen as the viewer sees it, 960 x 640 pixels; at scale 2 the same
// layout drawn with twice the pixels each way (1920 x 1280), so that text and
// lines are drawn sharp rather than blown up.
QImage render(const ScreenDef &screen, int scale = 1);

// "SCRNnn@2x.PNG" beside "SCRNnn.BMP": the double-density picture of an option,
// as PictureBox::doubleDensityPath() names it.
QString doubleDensityFileName(int option);

// Writes every screen's picture, at both densities, into the folder, creating
// it if need be; returns the files that could not be written.
QStringList writeAll(const QString &folder);

} // namespace picture
