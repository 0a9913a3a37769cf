#include "classiclook.h"
#include "shared/classiclook.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>

namespace classic {

namespace {
bool doubleDensity = false;
} // namespace

QFont::HintingPreference hinting()
{
    return doubleDensity ? QFont::PreferNoHinting : QFont::PreferFullHinting;
}

DoubleDensity::DoubleDensity()
{
    doubleDensity = true;
    QApplication::setFont(font());
}

DoubleDensity::~DoubleDensity()
{
    doubleDensity = false;
    QApplication::setFont(font());
}

QColor face() { return QColor(192, 192, 192); }
QColor navy() { return QColor(0, 0, 128); }
QColor darkBlue() { return QColor(0, 0, 160); }

QFont font(double pointSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    // The originals were bitmap fonts: no smoothing keeps the crisp edges and
    // the handful of colours an 8-bit picture holds without dithering.
    f.setStyleStrategy(QFont::NoAntialias);
    // Whole-pixel advances, as the hinted bitmap fonts had: unhinted
    // fractional advances rounded glyph by glyph space words unevenly at
    // this size ("Follownew clockings"). Not at double density: hinting().
    f.setHintingPreference(hinting());
    return f;
}

QFont serifFont(double pointSize, bool bold, bool italic)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(hinting());
    return f;
}

void applyLook(QApplication &app)
{
    // The same look as the demonstration's own window, so the pictures match it.
    applyClassicLook();
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Disabled, QPalette::Base, face());
    app.setPalette(p);
    app.setFont(font());
}

} // namespace classic
