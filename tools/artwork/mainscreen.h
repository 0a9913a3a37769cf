#pragma once

#include <QImage>
#include <QSize>

// The picture of the product's main screen shown behind the main window's
// menus: a clock face at the left and the product's logo in a gold oval at
// the upper right, with "Time and Attendance" beneath it, on a grey textured
// ground.
//
// The window shows it unscaled from its top-left corner in a box that cuts
// off its lowest rows and its last column or two, so everything that matters
// lies within the first 255 rows and 488 columns.
inline constexpr QSize mainScreenSize(490, 273);

// Drawn in full colour; the caller reduces it to its 256 colours.
QImage drawMainScreen();
