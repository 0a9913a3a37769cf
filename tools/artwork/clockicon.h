#pragma once

#include <QImage>

// The program's icon: a square clock face in a red frame. It is drawn afresh
// for each size, so the frame's edges fall on whole pixels at every size and
// the detail suits the size: minute marks from 96 pixels, a second hand and
// a softly shaded frame from 48 pixels.
enum class IconStyle {
    Smooth,      // anti-aliased, for the desktop's larger icons
    Pixel,       // hard edges in the design's pure colours, for 2 and 16 colours
    PixelShaded, // as Pixel, with the hands casting a grey shadow on the face
};

// A size × size picture with a transparent surround (premultiplied ARGB).
QImage drawClockIcon(int size, IconStyle style);
