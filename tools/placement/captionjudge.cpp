/*
 * Turns a picture into a summed-area table of colour changes, then judges caption rectangles
 * against it. The constructor makes the one pass over the whole picture; afterwards count needs
 * four table reads for a rectangle of whatever size, and bounds and covered build on it. judge
 * gathers its findings on position, hidden content, border and other regions into a Verdict, which
 * ok and reason read without measuring again. Rectangles are QRects, so right() and bottom() name
 * the last pixel inside, which explains the + 1 terms throughout.
 */
#include "captionjudge.h"

#include <QStringList>

#include <algorithm>

namespace captionjudge {

ContentMap::ContentMap(const QImage &picture)
{
    // One 32-bit format lets the loop read scan lines as QRgb and compare colours directly. A null
    // picture ends up with zero width and height and an empty rect().
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    m_picture = image;
    m_width = image.width();
    m_height = image.height();
    m_sums.assign(size_t(m_width + 1) * size_t(m_height + 1), 0);
    const auto sum = [&](int x, int y) -> qint64 & { return m_sums[size_t(y) * size_t(m_width + 1) + size_t(x)]; };
    for (int y = 0; y < m_height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The first row is compared with itself, so the picture's top edge never counts as a
        // change; the x > 0 test does the same for the left edge.
        const auto *above = y > 0 ? reinterpret_cast<const QRgb *>(image.constScanLine(y - 1)) : row;
        qint64 rowSum = 0;
        for (int x = 0; x < m_width; ++x) {
            const bool changes = (x > 0 && row[x] != row[x - 1]) || row[x] != above[x];
            rowSum += changes ? 1 : 0;
            // Entry (x + 1, y + 1) holds the changes in columns 0 to x of rows 0 to y. The table's
            // first row and column stay zero, so count needs no special case at the picture's
            // edge.
            sum(x + 1, y + 1) = sum(x + 1, y) + rowSum;
        }
    }
}

qint64 ContentMap::count(const QRect &rect) const
{
    const QRect r = rect.intersected(this->rect());
    // This must come before the table is read: a default-constructed map has no entries at all.
    if (r.isEmpty())
        return 0;
    const auto sum = [&](int x, int y) { return m_sums[size_t(y) * size_t(m_width + 1) + size_t(x)]; };
    // For x 2 to 4 and y 1 to 2 this is sum(5, 3) - sum(2, 3) - sum(5, 1) + sum(2, 1); the last
    // term restores the corner subtracted twice.
    return sum(r.right() + 1, r.bottom() + 1) - sum(r.left(), r.bottom() + 1) - sum(r.right() + 1, r.top())
           + sum(r.left(), r.top());
}

bool ContentMap::at(int x, int y) const
{
    return count(QRect(x, y, 1, 1)) > 0;
}

QRect ContentMap::bounds(const QRect &rect) const
{
    QRect r = rect.intersected(this->rect());
    // The loops below rely on this: with no content pixel left they would have no strip to stop
    // at.
    if (count(r) == 0)
        return {};
    // Shrink each side while the strip it leaves holds nothing.
    while (count(QRect(r.left(), r.top(), 1, r.height())) == 0)
        r.setLeft(r.left() + 1);
    while (count(QRect(r.right(), r.top(), 1, r.height())) == 0)
        r.setRight(r.right() - 1);
    while (count(QRect(r.left(), r.top(), r.width(), 1)) == 0)
        r.setTop(r.top() + 1);
    while (count(QRect(r.left(), r.bottom(), r.width(), 1)) == 0)
        r.setBottom(r.bottom() - 1);
    return r;
}

QRect inside(const QRect &box)
{
    // A 10x10 box at 0,0 becomes 8x8 at 1,1. A box two pixels wide or high has an empty inside,
    // which covers nothing.
    return box.adjusted(Margin, Margin, -Margin, -Margin);
}

Cover covered(const ContentMap &content, const QRect &box)
{
    const QRect under = inside(box);
    return {content.count(under), content.bounds(under)};
}

Cover underBorder(const ContentMap &content, const QRect &box)
{
    Cover cover;
    const QRect r = box.intersected(content.rect());
    // Below three pixels either way there is no inside pixel to take the face colour from.
    if (r.width() < 3 || r.height() < 3)
        return cover;
    // The inside is blank, so one colour: the face the box stands on.
    const QRgb face = content.colour(r.left() + 1, r.top() + 1);
    const auto side = [&](QPoint from, QPoint step, int length) {
        int run = 0;
        const auto endRun = [&](QPoint end) {
            // On a side 40 long, a run of 15 counts and a run of 16 passes as a line. On a side 10
            // long, 9 counts and 10 passes, being the whole side.
            if (run > 0 && run < MinLine && run < length) {
                cover.pixels += run;
                // The end is one step past the run: 5 pixels from x 20 end at 25 and give 20 to
                // 24.
                cover.bounds |= QRect(end - step * run, end - step).normalized();
            }
            run = 0;
        };
        QPoint at = from;
        for (int i = 0; i < length; ++i, at += step) {
            if (content.colour(at.x(), at.y()) != face)
                ++run;
            else
                endRun(at);
        }
        // Closes a run that reaches the end of the side, which no face pixel has ended.
        endRun(at);
    };
    // The corners are judged along the top and bottom: there a line the
    // top or bottom runs along is only a pixel across the sides.
    side(r.topLeft(), {1, 0}, r.width());
    side(r.bottomLeft(), {1, 0}, r.width());
    side(r.topLeft() + QPoint(0, 1), {0, 1}, r.height() - 2);
    side(r.topRight() + QPoint(0, 1), {0, 1}, r.height() - 2);
    return cover;
}

int gapX(const QRect &a, const QRect &b)
{
    // With a ending at x 9 and b starting at 15 the gap is 5. At most one difference is positive,
    // so the order of a and b doesn't matter.
    return std::max({0, b.left() - (a.right() + 1), a.left() - (b.right() + 1)});
}

int gapY(const QRect &a, const QRect &b)
{
    return std::max({0, b.top() - (a.bottom() + 1), a.top() - (b.bottom() + 1)});
}

Relation relation(const QRect &box, const QRect &target)
{
    // Tested before intersects, since a box inside the target also intersects it.
    if (target.contains(box))
        return Relation::On;
    if (box.intersects(target))
        return Relation::Across;
    const int dx = gapX(box, target);
    const int dy = gapY(box, target);
    // Sharing a sliver of the target's span still reads as diagonal: the
    // spans must share at least half of the shorter one.
    const auto shares = [](int a0, int a1, int b0, int b1) {
        // Spans 0 to 9 and 5 to 24 have 5 in common, just half of the shorter 10, so they share.
        // Disjoint spans give zero or less and fail.
        const int common = std::min(a1, b1) - std::max(a0, b0) + 1;
        return 2 * common >= std::min(a1 - a0 + 1, b1 - b0 + 1);
    };
    const bool facing = dx == 0 ? shares(box.left(), box.right(), target.left(), target.right())
                                : dy == 0 && shares(box.top(), box.bottom(), target.top(), target.bottom());
    if (!facing)
        return Relation::Diagonal;
    // A facing box has a zero gap on one axis, so the larger gap is its distance: 40 is still
    // Beside, 41 is Far.
    return std::max(dx, dy) <= MaxGap ? Relation::Beside : Relation::Far;
}

QString describe(Relation relation)
{
    switch (relation) {
    case Relation::On:
        return QStringLiteral("on its target");
    case Relation::Beside:
        return QStringLiteral("beside its target");
    case Relation::Diagonal:
        return QStringLiteral("diagonal to its target");
    case Relation::Far:
        return QStringLiteral("too far from its target");
    case Relation::Across:
        return QStringLiteral("half on and half off its target");
    }
    return {};
}

bool facesDirectly(const QRect &box, const QRect &target)
{
    const QPoint middle = box.center();
    // Stricter than the half share in relation: a box over x 0 to 99 above a target over 80 to 99
    // shares the whole shorter span, yet its middle, 49, misses the target.
    if (gapX(box, target) == 0)
        return middle.x() >= target.left() && middle.x() <= target.right();
    if (gapY(box, target) == 0)
        return middle.y() >= target.top() && middle.y() <= target.bottom();
    return false;
}

bool Verdict::ok() const
{
    // These conditions mirror the tests in reason, so its text is empty exactly when this is true;
    // change both together. A default Verdict is Far and therefore not ok.
    return outside.isEmpty() && cover.pixels == 0 && border.pixels == 0 && intrudes.isEmpty()
           && (relation == Relation::On || relation == Relation::Beside);
}

QString Verdict::reason() const
{
    QStringList why;
    if (!outside.isEmpty())
        why.append(QStringLiteral("reaches past %1").arg(outside));
    if (relation != Relation::On && relation != Relation::Beside)
        why.append(QStringLiteral("is %1").arg(describe(relation)));
    if (cover.pixels > 0)
        why.append(QStringLiteral("covers %1 content pixels in %2x%3 at %4,%5")
                       .arg(cover.pixels)
                       .arg(cover.bounds.width())
                       .arg(cover.bounds.height())
                       .arg(cover.bounds.x())
                       .arg(cover.bounds.y()));
    if (border.pixels > 0)
        why.append(QStringLiteral("lies with its border on %1 pixels of text in %2x%3 at %4,%5")
                       .arg(border.pixels)
                       .arg(border.bounds.width())
                       .arg(border.bounds.height())
                       .arg(border.bounds.x())
                       .arg(border.bounds.y()));
    if (!intrudes.isEmpty())
        why.append(QStringLiteral("lies in the blank area of %1 without facing its target").arg(intrudes));
    return why.join(QStringLiteral(", "));
}

Verdict judge(const ContentMap &content, const QRect &box, const QRect &target, const QList<Region> &regions)
{
    Verdict v;
    if (!content.rect().contains(box))
        v.outside = QStringLiteral("the picture");
    v.relation = relation(box, target);
    v.cover = covered(content, box);
    v.border = underBorder(content, box);
    const QRect under = inside(box);
    // Stays false for a box on its target, so a region partly overlapping that target can still be
    // intruded on.
    const bool facing = v.relation == Relation::Beside && facesDirectly(box, target);
    for (const Region &other : regions) {
        // Its own panel, the target itself and the target's parts are its own.
        if (other.rect.contains(target) || target.contains(other.rect))
            continue;
        // Testing the inside lets the border alone touch another region. The first match in list
        // order is the one named.
        if (other.rect.intersects(under) && !facing) {
            v.intrudes = other.name;
            break;
        }
    }
    return v;
}

} // namespace captionjudge
