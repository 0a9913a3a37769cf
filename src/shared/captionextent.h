#pragma once

// Where a caption box ends up once fully widened, worked out by the rules
// and with the font ShowCaptionBox uses, without showing anything: for
// placing captions and for checking a script against its pictures.

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QtGlobal>

class PictureBox;

// The caption box's font on option screens; the introduction prints its
// captions in italic.
QFont captionFont(bool italic = false);

// The box's last rectangle in twips, in the coordinates of the area's
// parent: after the widening, the largest multiple of 50 twips not above the
// text's width plus 80. `present` is the box's left and top before the call,
// which a negative offset keeps. `box` only lends its font for measuring.
QRectF captionExtent(const PictureBox &box, const QRectF &area, qint32 xOffset, qint32 yOffset,
                     const QString &text, QPointF present = {});

// The same rectangle in pixels, as the box is drawn on screen.
QRect captionExtentPixels(const QRectF &twips);
