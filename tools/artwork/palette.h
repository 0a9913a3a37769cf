#pragma once

#include <QImage>
#include <QList>

// The twenty colours that a 256-colour display keeps for itself, ten for the
// start of a palette and ten for its end. A picture whose palette starts and
// ends with them is shown unchanged on such a display.
QList<QRgb> staticColoursFirst();
QList<QRgb> staticColoursLast();

// The sixteen colours of a 16-colour icon, in their customary order.
QList<QRgb> sixteenColours();

// A 256-entry palette for an opaque picture: the static colours at both ends
// and, between them, 236 colours fitted to the picture's own colours.
QList<QRgb> fitPalette(const QImage &image);

// The index of the palette entry nearest to a colour, by a distance that
// weighs green most and blue least, as the eye does.
int nearestIndex(QRgb colour, const QList<QRgb> &palette);

// An 8-bit paletted copy of an opaque picture, each pixel mapped to its
// nearest palette entry.
QImage toIndexed(const QImage &image, const QList<QRgb> &palette);
