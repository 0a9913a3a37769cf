#include "captionplacement.h"

#include "captionextent.h"
#include "picturebox.h"
#include "screenframe.h"


#include <algorithm>
#include <limits>

namespace placement {

namespace {

constexpr int TwipsPerPixel = 15;
// Search steps, in pixels, and the room a caption is given from the content
// around it when there is room to spare.
constexpr int Step = 2;
constexpr int Breathing = 6;

// The reference area is a picture box holding the picture inside its
// one-pixel border; offsets are measured from the box's outer corner.
QRectF referenceArea(QSize picture)
{
    return QRectF(0, 0, (picture.width() + 2) * TwipsPerPixel, (picture.height() + 2) * TwipsPerPixel);
}

qint32 offsetFor(int picturePixel)
{
    return (picturePixel + 1) * TwipsPerPixel;
}

// The words rewrapped so that no line is wider than `width` twips.
QString wrapped(const PictureBox &box, const QString &text, double width)
{
    const QStringList words =
        QString(text).replace(QLatin1Char('#'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    QString line;
    for (const QString &word : words) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && box.textWidth(longer) > width) {
            lines.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines.join(QLatin1Char('#'));
}

} // namespace

QRect boxOnPicture(const PictureBox &box, QSize picture, qint32 xOffset, qint32 yOffset, const QString &text)
{
    const QRectF twips = captionExtent(box, referenceArea(picture), xOffset, yOffset, text);
    return captionExtentPixels(twips).translated(-1, -1);
}

ContentMap::ContentMap(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    m_width = image.width();
    m_height = image.height();
    m_sums.assign(size_t(m_width + 1) * size_t(m_height + 1), 0);
    const auto at = [&](int x, int y) -> qint64 & { return m_sums[size_t(y) * size_t(m_width + 1) + size_t(x)]; };
    for (int y = 0; y < m_height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const auto *above = y > 0 ? reinterpret_cast<const QRgb *>(image.constScanLine(y - 1)) : row;
        qint64 rowSum = 0;
        for (int x = 0; x < m_width; ++x) {
            const bool changes = (x > 0 && row[x] != row[x - 1]) || row[x] != above[x];
            rowSum += changes ? 1 : 0;
            at(x + 1, y + 1) = at(x + 1, y) + rowSum;
        }
    }
}

qint64 ContentMap::count(const QRect &rect) const
{
    const QRect r = rect.intersected(QRect(0, 0, m_width, m_height));
    if (r.isEmpty())
        return 0;
    const auto at = [&](int x, int y) { return m_sums[size_t(y) * size_t(m_width + 1) + size_t(x)]; };
    return at(r.right() + 1, r.bottom() + 1) - at(r.left(), r.bottom() + 1) - at(r.right() + 1, r.top())
           + at(r.left(), r.top());
}

int gap(const QRect &a, const QRect &b)
{
    const int dx = std::max({0, b.left() - (a.right() + 1), a.left() - (b.right() + 1)});
    const int dy = std::max({0, b.top() - (a.bottom() + 1), a.top() - (b.bottom() + 1)});
    return std::max(dx, dy);
}

Fit fits(const ContentMap &content, const QRect &box, const QRect &region)
{
    if (!QRect(QPoint(0, 0), content.size()).contains(box) || gap(box, region) > MaxGap)
        return Fit::No;
    const QRect inner = box.adjusted(Rim, Rim, -Rim, -Rim);
    const qint64 all = content.count(inner);
    if (all == 0)
        return Fit::Clear;
    return all == content.count(inner.intersected(region)) ? Fit::OverOwnContent : Fit::No;
}

Placed place(const PictureBox &box, const ContentMap &content, const QList<NamedRegion> &regions,
             const ScreenCaption &caption)
{
    Placed best;
    const auto target = std::find_if(regions.cbegin(), regions.cend(),
                                     [&](const NamedRegion &r) { return r.name == caption.region; });
    if (target == regions.cend())
        return best;
    const QRect region = target->rect;

    // The author's breaks first; narrower and wider wraps only cost a little
    // more, so they are taken where the author's lines fit nowhere.
    QStringList texts{caption.text};
    QString authored = caption.text;
    const double authoredWidth = box.textWidth(authored.replace(QLatin1Char('#'), QLatin1Char('\r')));
    for (const double factor : {0.85, 1.2, 0.7, 1.45, 0.6, 1.7, 0.5}) {
        const QString text = wrapped(box, caption.text, authoredWidth * factor);
        if (!texts.contains(text))
            texts.append(text);
    }

    qint64 bestScore = std::numeric_limits<qint64>::max();
    for (int choice = 0; choice < texts.size(); ++choice) {
        const QString &text = texts[choice];
        const QSize size = boxOnPicture(box, content.size(), offsetFor(0), offsetFor(0), text).size();
        const int x0 = std::max(0, region.left() - MaxGap - size.width());
        const int x1 = std::min(content.size().width() - size.width(), region.right() + MaxGap);
        const int y0 = std::max(0, region.top() - MaxGap - size.height());
        const int y1 = std::min(content.size().height() - size.height(), region.bottom() + MaxGap);
        for (int y = y0; y <= y1; y += Step) {
            for (int x = x0; x <= x1; x += Step) {
                const QRect candidate(QPoint(x, y), size);
                const Fit fit = fits(content, candidate, region);
                if (fit == Fit::No)
                    continue;
                // Nearer the region is better, some room around the box is
                // better, and the author's own lines are best. Covering part
                // of its own panel is the last resort, and then as little
                // of it as can be.
                const qint64 crowding =
                    content.count(candidate.adjusted(-Breathing, -Breathing, Breathing, Breathing));
                qint64 score = qint64(gap(candidate, region)) * 8 + std::min<qint64>(crowding, 200)
                               + (choice == 0 ? 0 : 60 + 10 * choice);
                if (fit == Fit::OverOwnContent)
                    score += 1'000'000 + content.count(candidate) * 4;
                if (score < bestScore) {
                    bestScore = score;
                    best.found = true;
                    best.text = text;
                    best.xOffset = offsetFor(x);
                    best.yOffset = offsetFor(y);
                    best.box = boxOnPicture(box, content.size(), best.xOffset, best.yOffset, text);
                    best.overOwnContent = fit == Fit::OverOwnContent;
                }
            }
        }
    }
    return best;
}

} // namespace placement
