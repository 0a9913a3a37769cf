#include "clockicon.h"
#include "clocktime.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// Chosen so that each lands on a colour of its own among the sixteen colours
// of the small icon images: the light and body reds on red, the dark red on
// maroon, the face on white, the hands on black and their shadow on silver.
const QColor frameLight(240, 70, 60);
const QColor frameBody(212, 22, 18);
const QColor frameDark(128, 0, 0);
const QColor faceColour(255, 255, 255);
const QColor faceShade(234, 234, 228);
const QColor inkColour(16, 16, 24);
const QColor handShadow(192, 192, 192);
const QColor secondHandColour(200, 0, 0);

QPointF onDial(QPointF centre, double degreesFromTwelve, double radius)
{
    const double a = degreesFromTwelve * M_PI / 180.0;
    return centre + QPointF(std::sin(a) * radius, -std::cos(a) * radius);
}

void drawHand(QPainter &p, QPointF centre, double degrees, double length, double tail, double width,
              const QColor &colour)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(onDial(centre, degrees + 180.0, tail), onDial(centre, degrees, length));
}

} // namespace

QImage drawClockIcon(int size, IconStyle style)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const bool smooth = style == IconStyle::Smooth;
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setPen(Qt::NoPen);

    // The proportions follow a 32-pixel design; every edge of the frame is
    // rounded to a whole pixel so the frame stays sharp at any size.
    const double unit = size / 32.0;
    const bool large = size >= 48;
    // The larger sizes leave room round the frame for its shadow.
    const int margin = std::max(1, int(std::lround(large ? 1.5 * unit : unit)));
    const int frame = std::max(4, int(std::lround(4 * unit)));
    const int bevel = std::max(1, int(std::lround(unit)));
    const bool detailed = size >= 96;
    const double corner = large ? 2.0 * unit : 0.0;

    auto fillSquare = [&](double left, double top, double side, const QBrush &brush, double radius) {
        p.setBrush(brush);
        if (radius > 0)
            p.drawRoundedRect(QRectF(left, top, side, side), radius, radius);
        else
            p.drawRect(QRectF(left, top, side, side));
    };
    const int outer = size - 2 * margin;

    if (large) {
        // A soft shadow under the frame lifts the icon off the desktop.
        for (int i = 3; i >= 1; --i) {
            const double grow = i * 0.25 * unit;
            p.setBrush(QColor(0, 0, 0, 24));
            p.drawRoundedRect(QRectF(margin, margin, outer, outer)
                                  .translated(0, 0.6 * unit)
                                  .adjusted(-grow, -0.3 * grow, grow, grow),
                              corner + grow, corner + grow);
        }
    }

    // Raised frame: light along the top and left, dark along the bottom and right.
    fillSquare(margin, margin, outer, frameDark, corner);
    fillSquare(margin, margin, outer - bevel, frameLight, corner);
    QBrush body(frameBody);
    if (large) {
        QLinearGradient g(margin, margin, size - margin, size - margin);
        g.setColorAt(0.0, frameBody.lighter(108));
        g.setColorAt(1.0, frameBody.darker(112));
        body = g;
    }
    fillSquare(margin + bevel, margin + bevel, outer - 2 * bevel, body, std::max(0.0, corner - bevel));
    if (!large) {
        // A square corner pixel makes the small frame look boxy.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        const int far = size - margin - 1;
        for (QPoint c : {QPoint(margin, margin), QPoint(far, margin), QPoint(margin, far), QPoint(far, far)})
            p.fillRect(QRect(c, QSize(1, 1)), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    // Sunken face: the frame's inner edge is dark at the top and left.
    const int faceInset = margin + frame;
    const int faceSize = size - 2 * faceInset;
    fillSquare(faceInset - bevel, faceInset - bevel, faceSize + 2 * bevel, frameLight, 0);
    fillSquare(faceInset - bevel, faceInset - bevel, faceSize + bevel, frameDark, 0);
    const QRectF face(faceInset, faceInset, faceSize, faceSize);
    if (large) {
        QRadialGradient g(face.center() - QPointF(0, faceSize * 0.15), faceSize * 0.75);
        g.setColorAt(0.0, faceColour);
        g.setColorAt(1.0, faceShade);
        p.setBrush(g);
        p.drawRect(face);
        // The frame's shadow falls on the face just inside its top and left.
        QLinearGradient top(0, faceInset, 0, faceInset + 2 * unit);
        top.setColorAt(0.0, QColor(0, 0, 0, 60));
        top.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setBrush(top);
        p.drawRect(QRectF(faceInset, faceInset, faceSize, 2 * unit));
        QLinearGradient left(faceInset, 0, faceInset + 2 * unit, 0);
        left.setColorAt(0.0, QColor(0, 0, 0, 45));
        left.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setBrush(left);
        p.drawRect(QRectF(faceInset, faceInset, 2 * unit, faceSize));
    } else {
        p.setBrush(faceColour);
        p.drawRect(face);
    }

    const QPointF centre = face.center();
    const double dial = faceSize / 2.0;
    const double hourDegrees = shownHours * 30.0;
    const double minuteDegrees = shownMinutes * 6.0;
    if (large) {
        p.setBrush(Qt::NoBrush);
        if (detailed) {
            p.setPen(QPen(inkColour, 0.35 * unit, Qt::SolidLine, Qt::FlatCap));
            for (int minute = 0; minute < 60; ++minute)
                if (minute % 5 != 0)
                    p.drawLine(onDial(centre, minute * 6.0, dial * 0.86), onDial(centre, minute * 6.0, dial * 0.78));
        }
        for (int hour = 0; hour < 12; ++hour) {
            const bool quarter = hour % 3 == 0;
            p.setPen(QPen(inkColour, (quarter ? 1.5 : 0.9) * unit, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(onDial(centre, hour * 30.0, dial * 0.86),
                       onDial(centre, hour * 30.0, quarter ? dial * 0.62 : dial * 0.70));
        }
        drawHand(p, centre, hourDegrees, dial * 0.50, dial * 0.12, 2.2 * unit, inkColour);
        drawHand(p, centre, minuteDegrees, dial * 0.80, dial * 0.12, 1.5 * unit, inkColour);
        drawHand(p, centre, shownSeconds * 6.0, dial * 0.84, dial * 0.22, std::max(1.0, 0.6 * unit), secondHandColour);
        p.setPen(Qt::NoPen);
        p.setBrush(secondHandColour);
        p.drawEllipse(centre, 1.3 * unit, 1.3 * unit);
    } else {
        // Small sizes are placed pixel by pixel: bars two pixels wide at the
        // quarters, single dots at the other hours, a short thick hour hand
        // and a thin minute hand, so the two read as hands and not as a tick.
        const int c = size / 2; // the face's centre lies between pixels c - 1 and c
        const int r = faceSize / 2;
        p.setBrush(inkColour);
        p.drawRect(QRect(c - 1, c - r + 1, 2, 3));
        p.drawRect(QRect(c - 1, c + r - 4, 2, 3));
        p.drawRect(QRect(c - r + 1, c - 1, 3, 2));
        p.drawRect(QRect(c + r - 4, c - 1, 3, 2));
        for (int hour = 0; hour < 12; ++hour) {
            if (hour % 3 == 0)
                continue;
            const QPointF at = onDial(QPointF(c, c), hour * 30.0, r - 2.0);
            p.drawRect(QRect(int(std::floor(at.x())), int(std::floor(at.y())), 1, 1));
        }
        auto hands = [&](QPointF shift, const QColor &colour) {
            drawHand(p, centre + shift, hourDegrees, dial * 0.40, 0.0, 3.0, colour);
            drawHand(p, centre + shift, minuteDegrees, dial * 0.88, 0.0, 1.0, colour);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRect(QRectF(centre.x() + shift.x() - 1, centre.y() + shift.y() - 1, 2, 2));
        };
        if (style == IconStyle::PixelShaded)
            hands(QPointF(1, 1), handShadow);
        hands(QPointF(0, 0), inkColour);
    }
    p.end();
    return image;
}
