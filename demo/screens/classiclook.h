#pragma once

// The product's screens were drawn by the classic Windows toolkit: grey
// button faces, navy selection, sunken white fields and an 8-point sans serif.
// Qt's built-in "Windows" style with this palette and font gives that look to
// every widget the screens are built from.

#include <QColor>
#include <QFont>

class QApplication;

namespace classic {

// Style, palette and font for the whole application.
void applyLook(QApplication &app);

// The window font ("MS Sans Serif" 8.25 points) in another size or weight.
QFont font(double pointSize = 8.25, bool bold = false);
// The serif of the product's logo ("Times New Roman").
QFont serifFont(double pointSize, bool bold, bool italic);

// How the fonts above fit their glyphs to the pixels. At single density each
// advance is a whole pixel, as on the bitmap fonts of the originals. At
// double density the widgets keep their single-density layout and only the
// painting is scaled, so a whole-pixel advance there, doubled, no longer
// matches a glyph fitted to the finer pixels ("Daw son"): across, the
// advances must be the font's own.
QFont::HintingPreference hinting();

// While it lives, the fonts above are made for double density, the
// application's own font too.
class DoubleDensity
{
public:
    DoubleDensity();
    ~DoubleDensity();
    DoubleDensity(const DoubleDensity &) = delete;
    DoubleDensity &operator=(const DoubleDensity &) = delete;
};

// Colours of the product's own design.
QColor face();      // button face, RGB(192, 192, 192)
QColor navy();      // title bars and selection, RGB(0, 0, 128)
QColor darkBlue();  // headings

} // namespace classic

// Status colours the screens share: late or short in red, on time or covered
// in green, each as text and as a pale cell background.
inline const QColor LateRed(192, 0, 0);
inline const QColor PaleRed(255, 200, 200);
inline const QColor PaleGreen(200, 255, 200);
inline const QColor DarkGreen(0, 128, 0);
