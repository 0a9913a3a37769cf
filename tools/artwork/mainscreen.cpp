#include "mainscreen.h"
#include "clocktime.h"

#include <QConicalGradient>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const QColor navy(0, 0, 128);

// Where things sit. The logo takes the place of the window's own logo oval,
// which this picture covers.
const QPointF clockCentre(134.0, 128.0);
constexpr double clockRadius = 114.0;
const QRectF logoOval(335.0, 4.0, 146.0, 56.0);
constexpr double sloganBaseline = 84.0;

// ---- ground -------------------------------------------------------------

// A fixed hash instead of a random generator: the picture comes out the same
// on every run and every machine, so regenerating it changes no committed file
// unless the drawing itself changed.
double latticeValue(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xffffffu) / double(0xffffffu);
}

double valueNoise(double x, double y, std::uint32_t seed)
{
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = latticeValue(xi, yi, seed) * (1 - sx) + latticeValue(xi + 1, yi, seed) * sx;
    const double bottom = latticeValue(xi, yi + 1, seed) * (1 - sx) + latticeValue(xi + 1, yi + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

// The ground: a fine relief like sand-finished plaster, lit from the upper
// left, on the classic light grey, with a faint large mottling and grain.
void paintGround(QImage &image)
{
    const int w = image.width(), h = image.height();
    std::vector<double> height(size_t(w + 2) * size_t(h + 2));
    auto at = [&](int x, int y) -> double & { return height[size_t(y + 1) * size_t(w + 2) + size_t(x + 1)]; };
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x)
            at(x, y) = 0.55 * valueNoise(x / 3.1, y / 3.1, 11) + 0.30 * valueNoise(x / 1.6, y / 1.6, 12)
                       + 0.15 * valueNoise(x / 7.0, y / 7.0, 13);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double relief = at(x - 1, y - 1) - at(x + 1, y + 1);
            const double mottle = valueNoise(x / 60.0, y / 60.0, 14) - 0.5;
            const double light = 1.0 - (double(x) / w + double(y) / h);
            const double grain = latticeValue(x, y, 15) - 0.5;
            const double v = 192.0 + 16.0 * relief + 5.0 * mottle + 4.0 * light + 2.0 * grain;
            const int g = std::clamp(int(std::lround(v)), 0, 255);
            line[x] = qRgb(g, g, g);
        }
    }
}

// ---- shadows ------------------------------------------------------------

void boxBlur(std::vector<float> &values, int w, int h, int radius)
{
    std::vector<float> temp(values.size());
    const float scale = 1.0f / float(2 * radius + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += values[size_t(y) * w + size_t(std::clamp(x + k, 0, w - 1))];
            temp[size_t(y) * w + x] = sum * scale;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += temp[size_t(std::clamp(y + k, 0, h - 1)) * w + x];
            values[size_t(y) * w + x] = sum * scale;
        }
}

// Darkens the image under a soft copy of the shape, moved by the offset: the
// shadow that the shape, standing a little off the ground, casts there.
void castShadow(QImage &image, const QPainterPath &shape, QPointF offset, int softness, double depth)
{
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(offset);
        p.fillPath(shape, Qt::black);
    }
    const int w = image.width(), h = image.height();
    std::vector<float> cover(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x)
            cover[size_t(y) * w + x] = qAlpha(line[x]) / 255.0f;
    }
    // Three box blurs come close to a gaussian.
    for (int pass = 0; pass < 3; ++pass)
        boxBlur(cover, w, h, softness);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double keep = 1.0 - depth * cover[size_t(y) * w + x];
            const QRgb c = line[x];
            line[x] = qRgb(int(qRed(c) * keep + 0.5), int(qGreen(c) * keep + 0.5), int(qBlue(c) * keep + 0.5));
        }
    }
}

// ---- text ---------------------------------------------------------------

QFont serifFont(double pixelSize, bool bold, bool italic)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// The outline of a text whose ink is centred on the given x, on the baseline y.
QPainterPath centredText(const QString &text, const QFont &font, double centreX, double baseline)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    path.translate(centreX - ink.center().x(), baseline);
    return path;
}

// ---- clock --------------------------------------------------------------

QPointF onDial(double degreesFromTwelve, double radius)
{
    const double a = degreesFromTwelve * M_PI / 180.0;
    return clockCentre + QPointF(std::sin(a) * radius, -std::cos(a) * radius);
}

// A hand as a tapered blade pointing at twelve, from its tail below the
// centre to its tip.
QPainterPath handShape(double length, double tail, double width, double tipWidth)
{
    QPainterPath path;
    path.moveTo(-tipWidth / 2, -length + tipWidth);
    path.lineTo(0, -length);
    path.lineTo(tipWidth / 2, -length + tipWidth);
    path.lineTo(width / 2, 0);
    path.lineTo(width * 0.35, tail);
    path.lineTo(-width * 0.35, tail);
    path.lineTo(-width / 2, 0);
    path.closeSubpath();
    path.addEllipse(QPointF(0, 0), width * 0.75, width * 0.75);
    return path.simplified();
}

QPainterPath placedHand(const QPainterPath &shape, double degrees)
{
    QTransform t;
    t.translate(clockCentre.x(), clockCentre.y());
    t.rotate(degrees);
    return t.map(shape);
}

QPainterPath secondHandShape()
{
    QPainterPath path;
    path.addRect(QRectF(-0.7, -clockRadius * 0.74, 1.4, clockRadius * 0.74 + 22));
    path.addEllipse(QPointF(0, 16), 4.2, 4.2);
    path.addEllipse(QPointF(0, 0), 3.2, 3.2);
    return path.simplified();
}

// Polished brass: bands of light and dark round the ring, as a turned metal
// rim reflects its surroundings.
QBrush brassBrush(double angle)
{
    QConicalGradient g(clockCentre, angle);
    const QColor light(255, 236, 160), mid(214, 168, 58), dark(150, 104, 22);
    g.setColorAt(0.00, light);
    g.setColorAt(0.10, mid);
    g.setColorAt(0.22, dark);
    g.setColorAt(0.36, mid);
    g.setColorAt(0.48, light);
    g.setColorAt(0.60, mid);
    g.setColorAt(0.74, dark);
    g.setColorAt(0.88, mid);
    g.setColorAt(1.00, light);
    return g;
}

void paintClock(QImage &image)
{
    const double R = clockRadius;
    const double bezelInner = R - 13;
    const double dialRadius = R - 17;

    QPainterPath disc;
    disc.addEllipse(clockCentre, R, R);
    castShadow(image, disc, QPointF(5, 6), 4, 0.45);

    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);

    // Bezel: brass ring, darker at the outer edge, then a bevel stepping down
    // to the dial (dark where it faces away from the light, at the top left).
    p.setBrush(QColor(96, 64, 8));
    p.drawEllipse(clockCentre, R, R);
    p.setBrush(brassBrush(120));
    p.drawEllipse(clockCentre, R - 1.2, R - 1.2);
    {
        QLinearGradient shade(clockCentre - QPointF(R, R), clockCentre + QPointF(R, R));
        shade.setColorAt(0.0, QColor(255, 255, 255, 70));
        shade.setColorAt(0.5, QColor(255, 255, 255, 0));
        shade.setColorAt(1.0, QColor(60, 30, 0, 80));
        p.setBrush(shade);
        p.drawEllipse(clockCentre, R - 1.2, R - 1.2);
    }
    p.setBrush(QColor(110, 74, 12));
    p.drawEllipse(clockCentre, bezelInner + 0.8, bezelInner + 0.8);
    {
        QLinearGradient step(clockCentre - QPointF(bezelInner, bezelInner),
                             clockCentre + QPointF(bezelInner, bezelInner));
        step.setColorAt(0.0, QColor(128, 88, 16));
        step.setColorAt(0.5, QColor(205, 160, 60));
        step.setColorAt(1.0, QColor(255, 234, 150));
        p.setBrush(step);
        p.drawEllipse(clockCentre, bezelInner, bezelInner);
    }

    // Dial: warm white, a shade darker towards its rim.
    {
        QRadialGradient g(clockCentre - QPointF(18, 24), dialRadius * 1.25);
        g.setColorAt(0.0, QColor(255, 254, 248));
        g.setColorAt(0.7, QColor(246, 242, 230));
        g.setColorAt(1.0, QColor(222, 216, 200));
        p.setBrush(g);
        p.drawEllipse(clockCentre, dialRadius, dialRadius);
    }
    // The bezel's own shadow on the dial, deepest under its upper left edge.
    {
        QRadialGradient g(clockCentre + QPointF(5, 6), dialRadius + 4);
        g.setColorAt(0.0, QColor(0, 0, 0, 0));
        g.setColorAt(0.90, QColor(0, 0, 0, 0));
        g.setColorAt(1.0, QColor(40, 30, 0, 70));
        p.setBrush(g);
        p.drawEllipse(clockCentre, dialRadius, dialRadius);
    }

    // Minute track and hour marks.
    const QColor ink(22, 24, 44);
    const double trackOuter = dialRadius - 6, trackInner = dialRadius - 12;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 0.8));
    p.drawEllipse(clockCentre, trackOuter, trackOuter);
    p.drawEllipse(clockCentre, trackInner, trackInner);
    for (int minute = 0; minute < 60; ++minute) {
        const bool hour = minute % 5 == 0;
        p.setPen(QPen(ink, hour ? 2.6 : 1.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(onDial(minute * 6.0, hour ? trackInner - 7 : trackInner), onDial(minute * 6.0, trackOuter));
    }
    const QFont numeralFont = serifFont(19, true, false);
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    for (int hour = 1; hour <= 12; ++hour) {
        const QPointF place = onDial(hour * 30.0, trackInner - 20);
        QPainterPath numeral;
        numeral.addText(0, 0, numeralFont, QString::number(hour));
        const QRectF ink = numeral.boundingRect();
        numeral.translate(place - ink.center());
        p.drawPath(numeral);
    }
    // The product's name on the dial, small, where a clockmaker signs his.
    {
        QFont nameFont = serifFont(9, true, false);
        nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
        p.drawPath(centredText(QStringLiteral("ORLIMO"), nameFont, clockCentre.x(), clockCentre.y() - 30));
    }
    p.end();

    // Hands, with their shadows on the dial.
    const QPainterPath hourHand = placedHand(handShape(dialRadius * 0.45, 15, 9.0, 3.0), shownHours * 30.0);
    const QPainterPath minuteHand = placedHand(handShape(dialRadius * 0.80, 18, 6.0, 2.4), shownMinutes * 6.0);
    const QPainterPath secondHand = placedHand(secondHandShape(), shownSeconds * 6.0);
    castShadow(image, hourHand.united(minuteHand), QPointF(2.5, 3.5), 2, 0.30);
    castShadow(image, secondHand, QPointF(3.5, 4.5), 2, 0.22);

    p.begin(&image);
    p.setRenderHints(QPainter::Antialiasing);
    p.setPen(QPen(QColor(8, 8, 20), 0.8));
    {
        QLinearGradient steel(clockCentre - QPointF(40, 40), clockCentre + QPointF(40, 40));
        steel.setColorAt(0.0, QColor(52, 56, 92));
        steel.setColorAt(1.0, QColor(14, 14, 36));
        p.setBrush(steel);
    }
    p.drawPath(hourHand);
    p.drawPath(minuteHand);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 16, 16));
    p.drawPath(secondHand);
    // Brass cap over the arbor.
    {
        QRadialGradient g(clockCentre - QPointF(1, 1), 3.0);
        g.setColorAt(0.0, QColor(255, 240, 170));
        g.setColorAt(1.0, QColor(170, 120, 30));
        p.setBrush(g);
        p.drawEllipse(clockCentre, 2.2, 2.2);
    }

    // Glass: a faint sheen across the upper left of the dial.
    {
        QPainterPath glass;
        glass.addEllipse(clockCentre, dialRadius, dialRadius);
        QPainterPath sheen;
        sheen.addEllipse(QRectF(clockCentre.x() - dialRadius * 1.05, clockCentre.y() - dialRadius * 1.10,
                                dialRadius * 1.55, dialRadius * 1.10));
        QLinearGradient g(clockCentre - QPointF(dialRadius, dialRadius), clockCentre);
        g.setColorAt(0.0, QColor(255, 255, 255, 80));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(g);
        p.drawPath(glass.intersected(sheen));
    }
    p.end();
}

// ---- logo ---------------------------------------------------------------

void paintLogo(QImage &image)
{
    QPainterPath oval;
    oval.addEllipse(logoOval);
    castShadow(image, oval, QPointF(3, 4), 3, 0.40);

    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    // Gold, lit from above: pale at the top, deep at the bottom.
    {
        QLinearGradient g(logoOval.topLeft(), logoOval.bottomLeft());
        g.setColorAt(0.00, QColor(255, 244, 186));
        g.setColorAt(0.40, QColor(240, 204, 92));
        g.setColorAt(0.60, QColor(226, 180, 56));
        g.setColorAt(1.00, QColor(176, 126, 24));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(logoOval);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 250, 220, 170), 1.2));
    p.drawEllipse(logoOval.adjusted(2.2, 2.2, -2.2, -2.2));
    p.setPen(QPen(QColor(120, 84, 10), 1.4));
    p.drawEllipse(logoOval.adjusted(0.7, 0.7, -0.7, -0.7));
    p.setPen(QPen(navy, 1.0));
    p.drawEllipse(logoOval.adjusted(-0.5, -0.5, 0.5, 0.5));

    // The word, a little left of centre to leave room for its trade mark.
    const QFont wordFont = serifFont(37, true, true);
    const QPainterPath word = centredText(QStringLiteral("Orlimo"), wordFont, logoOval.center().x() - 4,
                                          logoOval.center().y() + 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 74, 0, 110));
    p.drawPath(word.translated(1.2, 1.4));
    p.setBrush(navy);
    p.drawPath(word);

    QPainterPath mark;
    mark.addText(0, 0, serifFont(11, false, true), QStringLiteral("tm"));
    const QRectF wordInk = word.boundingRect();
    mark.translate(wordInk.right() + 1.0 - mark.boundingRect().left(), wordInk.top() + 9.0);
    p.drawPath(mark);

    // "Time and Attendance" engraved in the ground under the oval.
    const QPainterPath slogan = centredText(QStringLiteral("Time and Attendance"), serifFont(17, true, true),
                                            logoOval.center().x(), sloganBaseline);
    p.setBrush(QColor(255, 255, 255, 190));
    p.drawPath(slogan.translated(1.0, 1.0));
    p.setBrush(navy);
    p.drawPath(slogan);

    // A fine gold rule closes the group, fading out towards its ends.
    const double ruleY = sloganBaseline + 8.5;
    const QRectF sloganInk = slogan.boundingRect();
    QLinearGradient rule(sloganInk.left(), 0, sloganInk.right(), 0);
    rule.setColorAt(0.0, QColor(176, 126, 24, 0));
    rule.setColorAt(0.5, QColor(176, 126, 24, 255));
    rule.setColorAt(1.0, QColor(176, 126, 24, 0));
    p.setBrush(rule);
    p.drawRect(QRectF(sloganInk.left(), ruleY - 0.5, sloganInk.width(), 1.0));
    QLinearGradient highlight(sloganInk.left(), 0, sloganInk.right(), 0);
    highlight.setColorAt(0.0, QColor(255, 255, 255, 0));
    highlight.setColorAt(0.5, QColor(255, 255, 255, 200));
    highlight.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(highlight);
    p.drawRect(QRectF(sloganInk.left(), ruleY + 0.5, sloganInk.width(), 1.0));
    p.end();
}

} // namespace

QImage drawMainScreen()
{
    QImage image(mainScreenSize, QImage::Format_RGB32);
    paintGround(image);
    paintClock(image);
    paintLogo(image);
    return image;
}
