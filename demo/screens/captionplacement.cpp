#include "captionplacement.h"

#include "captionextent.h"
#include "captionlayout.h"
#include "picturebox.h"
#include "screenframe.h"


#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace placement {

namespace {

constexpr int TwipsPerPixel = 15;
// Search steps, in pixels, and the room a caption is given from the content
// around it when there is room to spare.
constexpr int Step = 2;
constexpr int Breathing = 6;

// Offsets are measured from the outer corner of the picture box, one pixel
// of border before the picture's own.
qint32 offsetFor(int picturePixel)
{
    return (picturePixel + 1) * TwipsPerPixel;
}

// The words rewrapped so that no line is wider than `width` twips.
QString wrapped(const PictureBox &box, const QString &text, double width)
{
    QStringList lines;
    QString line;
    for (const QString &word : captionWords(text)) {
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
    const QRectF twips = captionExtent(box, PictureBox::areaFor(picture), xOffset, yOffset, text);
    return captionExtentPixels(twips).translated(-1, -1);
}

QList<captionjudge::Region> judgedRegions(const QList<NamedRegion> &regions)
{
    QList<captionjudge::Region> judged;
    for (const NamedRegion &r : regions)
        judged.append({r.name, r.rect});
    return judged;
}

captionjudge::Verdict judgeCaption(const captionjudge::ContentMap &content, const QRect &box,
                                   const NamedRegion &target, const QList<NamedRegion> &regions)
{
    return captionjudge::judge(content, box, target.rect, judgedRegions(regions));
}

QStringList partsNamed(const QString &text, const QList<NamedRegion> &regions)
{
    const QString words = QLatin1Char(' ') + captionWords(text).join(QLatin1Char(' ')) + QLatin1Char(' ');
    QStringList named;
    for (const NamedRegion &region : regions) {
        for (const QString &shown : region.shownAs) {
            // Punctuation after a word still ends it: "Exceptions." names Exceptions.
            static const QRegularExpression after(QStringLiteral("[ ,.:;!?]"));
            const QString phrase = QLatin1Char(' ') + captionWords(shown).join(QLatin1Char(' '));
            for (qsizetype at = words.indexOf(phrase); at >= 0; at = words.indexOf(phrase, at + 1)) {
                if (after.match(words, at + phrase.size(), QRegularExpression::NormalMatch,
                                QRegularExpression::AnchorAtOffsetMatchOption)
                        .hasMatch()) {
                    if (!named.contains(region.name))
                        named.append(region.name);
                    break;
                }
            }
        }
    }
    return named;
}

Placed place(const PictureBox &box, const captionjudge::ContentMap &content, const QList<NamedRegion> &regions,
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
    const double authoredWidth = box.textWidth(printedCaption(caption.text));
    for (const double factor : {0.85, 1.2, 0.7, 1.45, 0.6, 1.7, 0.5}) {
        const QString text = wrapped(box, caption.text, authoredWidth * factor);
        if (!texts.contains(text))
            texts.append(text);
    }

    constexpr int Reach = captionjudge::MaxGap;
    qint64 bestScore = std::numeric_limits<qint64>::max();
    for (int choice = 0; choice < texts.size(); ++choice) {
        const QString &text = texts[choice];
        const QSize size = boxOnPicture(box, content.size(), offsetFor(0), offsetFor(0), text).size();
        const int x0 = std::max(0, region.left() - Reach - size.width());
        const int x1 = std::min(content.size().width() - size.width(), region.right() + Reach);
        const int y0 = std::max(0, region.top() - Reach - size.height());
        const int y1 = std::min(content.size().height() - size.height(), region.bottom() + Reach);
        for (int y = y0; y <= y1; y += Step) {
            for (int x = x0; x <= x1; x += Step) {
                const QRect candidate(QPoint(x, y), size);
                // The cheap test first: most places hide something.
                if (content.count(captionjudge::inside(candidate)) > 0)
                    continue;
                // Judged as it will be shown: the box laid out at the
                // offsets, which may round a pixel away from the candidate.
                const QRect shown = boxOnPicture(box, content.size(), offsetFor(x), offsetFor(y), text);
                const captionjudge::Verdict verdict = judgeCaption(content, shown, *target, regions);
                if (!verdict.ok())
                    continue;
                // Nearer the region is better, some room around the box is
                // better, and the author's own lines are best.
                const int gap = std::max(captionjudge::gapX(candidate, region), captionjudge::gapY(candidate, region));
                const qint64 crowding =
                    content.count(candidate.adjusted(-Breathing, -Breathing, Breathing, Breathing));
                const qint64 score = qint64(gap) * 8 + std::min<qint64>(crowding, 200)
                                     + (choice == 0 ? 0 : 60 + 10 * choice);
                if (score < bestScore) {
                    bestScore = score;
                    best.found = true;
                    best.text = text;
                    best.xOffset = offsetFor(x);
                    best.yOffset = offsetFor(y);
                    best.box = boxOnPicture(box, content.size(), best.xOffset, best.yOffset, text);
                    best.relation = verdict.relation;
                }
            }
        }
    }
    return best;
}

} // namespace placement
