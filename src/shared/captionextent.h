#pragma once

// The one layout of a caption box: how its text is broken into lines,
// measured with the box's font, sized and placed. ShowCaptionBox draws by it,
// and the sample placement and the script checker measure by it, so the box
// measured is the box drawn.

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class PictureBox;

// The caption box's font on option screens; the introduction prints its
// captions in italic.
QFont captionFont(bool italic = false);

struct CaptionBoxLayout
{
    QString printed;            // the text as printed: trimmed, every "#" a carriage return
    QStringList lines;
    qint32 textWidth = 0;       // the widest line, in twips
    double left = 0;
    double top = 0;
    double height = 0;
    std::vector<qint32> widths; // the widening series, 0 to the last width

    // The box once fully widened: the largest multiple of 50 twips not above
    // the text's width plus 80.
    QRectF extent() const { return {left, top, widths.empty() ? 0.0 : double(widths.back()), height}; }
};

// Lays the caption out over the area (twips, in the coordinates of the area's
// parent). `present` is the box's left and top before the caption, which a
// negative offset keeps. `box` only lends its font for measuring.
CaptionBoxLayout layoutCaptionBox(const PictureBox &box, const QRectF &area, qint32 xOffset,
                                  qint32 yOffset, const QString &text, QPointF present = {});

// The box's last rectangle in twips: layoutCaptionBox(...).extent().
QRectF captionExtent(const PictureBox &box, const QRectF &area, qint32 xOffset, qint32 yOffset,
                     const QString &text, QPointF present = {});

// The same rectangle in pixels, as the box is drawn on screen.
QRect captionExtentPixels(const QRectF &twips);
