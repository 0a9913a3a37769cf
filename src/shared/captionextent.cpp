#include "captionextent.h"

#include "captionlayout.h"
#include "picturebox.h"
#include "windowgeometry.h"

QFont captionFont(bool italic)
{
    return designFont(QStringLiteral("MS Sans Serif"), 9.75, false, italic);
}

QRectF captionExtent(const PictureBox &box, const QRectF &area, qint32 xOffset, qint32 yOffset,
                     const QString &text, QPointF present)
{
    QString lines = text.trimmed();
    const QStringList broken = breakCaptionLines(lines);
    const qint32 textWidth =
        captionTextWidth(broken, [&box](const QString &line) { return box.textWidth(line); });
    const double height =
        captionBoxHeight(box.textHeight(QStringLiteral("W")), static_cast<qint16>(broken.size()));
    const double left = captionBoxLeft(xOffset, area.left(), area.width(), textWidth, present.x());
    const double top = captionBoxTop(yOffset, area.top(), area.height(), height, present.y());
    const std::vector<qint32> widths = captionWidenSeries(textWidth);
    const double width = widths.empty() ? 0 : widths.back();
    return QRectF(left, top, width, height);
}

QRect captionExtentPixels(const QRectF &twips)
{
    // As PictureBox places itself: a box never shrinks below its border.
    const QRect r = twipsToPixels(twips.x(), twips.y(), twips.width(), twips.height());
    return QRect(r.x(), r.y(), std::max(r.width(), 2), std::max(r.height(), 2));
}
