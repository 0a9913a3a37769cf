#pragma once

// Where each caption of a screen goes: beside the region it explains or on
// an empty part of it, as captionjudge allows. The offsets are worked out
// from the regions and the picture itself, so a panel that moves takes its
// captions with it.

#include "captionjudge.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

class PictureBox;
struct NamedRegion;
struct ScreenCaption;

namespace placement {

// The rectangle, in pixels of the picture, that the caption box covers once
// fully widened at these offsets, laid out with the caption box's font on a
// reference area that holds the picture.
QRect boxOnPicture(const PictureBox &box, QSize picture, qint32 xOffset, qint32 yOffset,
                   const QString &text);

// The screen's regions as the judgement takes them.
QList<captionjudge::Region> judgedRegions(const QList<NamedRegion> &regions);

// The judgement of a caption box shown against the region it explains,
// among the screen's regions.
captionjudge::Verdict judgeCaption(const captionjudge::ContentMap &content, const QRect &box,
                                   const NamedRegion &target, const QList<NamedRegion> &regions);

// The parts of the screen that a caption's text names by the words the
// screen shows on them (whole words, in their own letter case, across the
// caption's line breaks). A caption that names a part is about that part.
QStringList partsNamed(const QString &text, const QList<NamedRegion> &regions);

struct Placed
{
    bool found = false;
    qint32 xOffset = 0;
    qint32 yOffset = 0;
    QString text; // with the line breaks chosen
    QRect box;    // pixels of the picture
    captionjudge::Relation relation = captionjudge::Relation::Far;
};

// Finds the best place the judgement allows for the caption: the author's
// line breaks when they fit anywhere, otherwise the words wrapped to
// another width. Not found when there is none: then the screen's layout must
// make room.
Placed place(const PictureBox &box, const captionjudge::ContentMap &content, const QList<NamedRegion> &regions,
             const ScreenCaption &caption);

} // namespace placement
