#pragma once

// Where each caption of a screen goes: beside the region it explains, or
// over an empty part of it, always inside the picture and clear of every
// other panel's content. The offsets are worked out from the regions and the
// picture itself, so a panel that moves takes its captions with it.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <vector>

class PictureBox;
struct NamedRegion;
struct ScreenCaption;

namespace placement {

// How far from its region a caption may stand and still point at it, and
// how much of a box's rim may lie over content.
constexpr int MaxGap = 40;
constexpr int Rim = 3;

// The rectangle, in pixels of the picture, that the caption box covers once
// fully widened at these offsets, laid out with the caption box's font on a
// reference area that holds the picture.
QRect boxOnPicture(const PictureBox &box, QSize picture, qint32 xOffset, qint32 yOffset,
                   const QString &text);

// Pixels where the picture changes colour: an empty part of a screen has none.
class ContentMap
{
public:
    explicit ContentMap(const QImage &picture);
    QSize size() const { return {m_width, m_height}; }
    // How many content pixels lie inside the rectangle (clipped to the picture).
    qint64 count(const QRect &rect) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<qint64> m_sums; // summed-area table, (width + 1) x (height + 1)
};

// Pixels between two rectangles; 0 when they touch or overlap.
int gap(const QRect &a, const QRect &b);

// Whether the box is placed as a caption must be: inside the picture, no
// further than MaxGap from its region, and no content under it but at its
// rim, or, where its region leaves no room, none but the region's own.
enum class Fit { No, OverOwnContent, Clear };
Fit fits(const ContentMap &content, const QRect &box, const QRect &region);

struct Placed
{
    bool found = false;
    qint32 xOffset = 0;
    qint32 yOffset = 0;
    QString text; // with the line breaks chosen
    QRect box;    // pixels of the picture
    bool overOwnContent = false; // its region left no empty room
};

// Finds the best place for the caption: the author's line breaks when they
// fit anywhere, otherwise the words wrapped to another width.
Placed place(const PictureBox &box, const ContentMap &content, const QList<NamedRegion> &regions,
             const ScreenCaption &caption);

} // namespace placement
