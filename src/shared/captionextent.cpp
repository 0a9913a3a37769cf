/*
 * Turns a caption's text into the lines, size and position of its box, in twips, and converts such
 * a rectangle to pixels. layoutCaptionBox does the measuring, captionExtent reduces its result to
 * the fully widened rectangle, and captionExtentPixels takes that rectangle on to the screen.
 */
#include "captionextent.h"

#include "captionlayout.h"
#include "picturebox.h"
#include "windowgeometry.h"

QFont captionFont(bool italic)
{
    return designFont(QStringLiteral("MS Sans Serif"), 9.75, false, italic);
}

CaptionBoxLayout layoutCaptionBox(const PictureBox &box, const QRectF &area, qint32 xOffset,
                                  qint32 yOffset, const QString &text, QPointF present)
{
    CaptionBoxLayout layout;
    layout.lines = captionLines(text);
    layout.printed = layout.lines.join(QLatin1Char('\r'));
    layout.textWidth =
        captionTextWidth(layout.lines, [&box](const QString &line) { return box.textWidth(line); });
    // Height and text width must both be known before the next two lines, which place the box by
    // them.
    layout.height = captionBoxPixels(box.lineMetrics(), static_cast<qint16>(layout.lines.size())) * twipsPerPixelY();
    layout.left = captionBoxLeft(xOffset, area.left(), area.width(), layout.textWidth, present.x());
    layout.top = captionBoxTop(yOffset, area.top(), area.height(), layout.height, present.y());
    layout.widths = captionWidenSeries(layout.textWidth);
    return layout;
}

QRectF captionExtent(const PictureBox &box, const QRectF &area, qint32 xOffset, qint32 yOffset,
                     const QString &text, QPointF present)
{
    return layoutCaptionBox(box, area, xOffset, yOffset, text, present).extent();
}

QRect captionExtentPixels(const QRectF &twips)
{
    // As PictureBox places itself: a box never shrinks below its border.
    const QRect r = twipsToPixels(twips.x(), twips.y(), twips.width(), twips.height());
    // Only the size is raised, to 2 pixels at least; the position stays as converted.
    return QRect(r.x(), r.y(), std::max(r.width(), 2), std::max(r.height(), 2));
}
