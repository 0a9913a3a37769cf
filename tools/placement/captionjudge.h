#pragma once

// Whether a caption box stands where a viewer can read it and see what it
// explains, judged from the picture's own pixels. One judgement, shared by
// the sample script's generator, its placement test and the caption-script
// checker, so that an author's pictures are held to the same rules as the
// sample's. It needs no widgets: boxes come in pixels of the picture.

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace captionjudge {

// How far from its target a caption may stand and still point at it.
constexpr int MaxGap = 40;
// The box's own border may touch content; nothing inside it may.
constexpr int Margin = 1;
// What the border may be drawn over: a line it runs along, at least this
// long or the whole length of the border's side. Anything shorter under it
// is part of a letter or a picture, which the border would wipe out.
constexpr int MinLine = 16;

// Pixels where the picture changes colour from its left or upper neighbour:
// text, lines, edges and pictures. An empty part of a screen, the blank
// rows of a list, the face of a panel, has none.
class ContentMap
{
public:
    ContentMap() = default;
    explicit ContentMap(const QImage &picture);
    QSize size() const { return {m_width, m_height}; }
    QRect rect() const { return {0, 0, m_width, m_height}; }
    // How many content pixels lie inside the rectangle (clipped to the picture).
    qint64 count(const QRect &rect) const;
    // The smallest rectangle holding all the content pixels inside `rect`;
    // empty when there are none.
    QRect bounds(const QRect &rect) const;
    // The picture's own colour at a pixel inside it.
    QRgb colour(int x, int y) const { return m_picture.pixel(x, y); }

private:
    bool at(int x, int y) const;
    QImage m_picture; // RGB32
    int m_width = 0;
    int m_height = 0;
    std::vector<qint64> m_sums; // summed-area table, (width + 1) x (height + 1)
};

// What lies under a box: the part inside its margin.
QRect inside(const QRect &box);

// Content the box hides: pixels, and where they lie.
struct Cover
{
    qint64 pixels = 0;
    QRect bounds;
};
Cover covered(const ContentMap &content, const QRect &box);
// Letters and pictures the box's border lies on: pixels under the border
// unlike the box's blank inside, in runs along a side shorter than MinLine
// (and than the side).
Cover underBorder(const ContentMap &content, const QRect &box);

// Pixels between two rectangles along each axis; 0 where their spans overlap.
int gapX(const QRect &a, const QRect &b);
int gapY(const QRect &a, const QRect &b);

// How a box stands to its target.
enum class Relation {
    On,       // inside the target's own rectangle
    Beside,   // shares at least half of the shorter span with the target on one
              // axis, and is at most MaxGap away on the other
    Diagonal, // off both of the target's spans, or sharing only a sliver of one
    Far,      // facing the target, but further than MaxGap
    Across,   // partly on the target and partly off it
};
Relation relation(const QRect &box, const QRect &target);
QString describe(Relation relation);

// Whether the box directly faces the target: the middle of the box lies in
// the target's span on the axis they share.
bool facesDirectly(const QRect &box, const QRect &target);

struct Region
{
    QString name;
    QRect rect;
};

struct Verdict
{
    Relation relation = Relation::Far;
    Cover cover;
    Cover border;      // what the border itself is drawn over
    QString outside;   // "" or what the box reaches past
    QString intrudes;  // "" or the other region whose blank area it lies in without facing its target
    bool ok() const;
    QString reason() const; // why not, for a message
};

// The whole judgement of a caption box against the picture's content, its
// target and the screen's other regions. A region that holds the target
// (its panel) is not another's; any other region the box reaches into must
// lie across the gap the box directly faces its target over.
Verdict judge(const ContentMap &content, const QRect &box, const QRect &target,
              const QList<Region> &regions = {});

} // namespace captionjudge
