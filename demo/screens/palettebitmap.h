#pragma once

// The screen pictures are stored as 8-bit bitmaps with a 256-colour palette,
// a third the size of a 24-bit file. A screen drawn by the classic toolkit
// uses few colours; the rest (smoothed edges of the logo, say) are mapped to
// the nearest colour that is kept.

#include <QtGlobal>

class QImage;
class QString;

namespace picture {

// The image as Format_Indexed8 with exactly 256 palette entries (unused
// entries black): Qt writes a 4-bit file for a shorter palette. The most
// frequent colours are kept exactly; when there are more than 256, each of
// the others becomes the nearest kept colour.
QImage toPaletted(const QImage &image);

// Writes the image as an uncompressed 8-bit bitmap; false when it cannot.
bool saveBitmap(const QImage &image, const QString &path);

} // namespace picture
