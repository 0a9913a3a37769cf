#include "placementcheck.h"

#include "captionextent.h"
#include "captionjudge.h"
#include "captionlayout.h"
#include "datafile.h"
#include "menutable.h"
#include "picturebox.h"
#include "windowgeometry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRectF>

#include <algorithm>
#include <optional>

namespace {

struct ScreenPicture
{
    QSize size; // as its header gives it, also where its pixels cannot be decoded
    QImage image;
};

// A screen picture, opened and read once, and only from an ordinary file: a
// pipe under a picture's name would hold the check up.
std::optional<ScreenPicture> readScreenPicture(const QString &path)
{
    QFile file(path);
    if (!openDataFile(file).opened())
        return std::nullopt;
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    if (!size.isValid())
        return std::nullopt;
    return ScreenPicture{size, QImage::fromData(bytes)};
}

QString overhang(const QRectF &box, const QRectF &area, bool knownX, bool knownY)
{
    QStringList sides;
    const auto add = [&](bool known, double by, const char *side) {
        const int pixels = toPixelsX(by);
        if (known && pixels > 0)
            sides.append(QStringLiteral("%1 %2 px").arg(QLatin1String(side)).arg(pixels));
    };
    add(knownX, area.left() - box.left(), "left");
    add(knownX, box.right() - area.right(), "right");
    add(knownY, area.top() - box.top(), "top");
    add(knownY, box.bottom() - area.bottom(), "bottom");
    return sides.join(QStringLiteral(", "));
}

} // namespace

QList<ScriptProblem> checkCaptionPlacement(const ScriptCheck &check, const QString &pictureFolder)
{
    QList<ScriptProblem> problems;
    PictureBox plain;
    plain.setFont(captionFont());
    PictureBox italic;
    italic.setFont(captionFont(true));

    // Each option's records in the order its series shows them: a negative
    // offset keeps the place of the caption before.
    QHash<qint16, QList<int>> recordsOf;
    QList<qint16> options;
    for (int i = 0; i < check.table.size(); ++i) {
        const qint16 option = check.table[i].OptionNo;
        if (!recordsOf.contains(option))
            options.append(option);
        recordsOf[option].append(i);
    }
    for (const qint16 option : options) {
        QList<int> records = recordsOf[option];
        std::stable_sort(records.begin(), records.end(),
                         [&](int a, int b) { return check.table[a].SeqNo < check.table[b].SeqNo; });
        QRectF area = MainPictureTwips;
        QString where = QStringLiteral("the main picture");
        // What the picture shows, judged from its pixels as the sample
        // script's captions are: the introduction's main picture is built in
        // and not judged.
        captionjudge::ContentMap content;
        if (option != 0) {
            const std::optional<ScreenPicture> picture =
                readScreenPicture(QDir(pictureFolder).filePath(screenPictureName(option)));
            if (!picture)
                continue; // no picture: already reported
            area = PictureBox::areaFor(picture->size);
            where = QStringLiteral("its screen picture %1").arg(screenPictureName(option));
            content = captionjudge::ContentMap(picture->image);
        }
        const PictureBox &box = option == 0 ? italic : plain;

        std::optional<QPointF> present;
        for (const int i : records) {
            const CaptionRec &r = check.table[i];
            const bool knownX = r.XOffset >= 0 || present;
            const bool knownY = r.YOffset >= 0 || present;
            const QRectF extent =
                captionExtent(box, area, r.XOffset, r.YOffset, r.Text, present.value_or(QPointF()));
            present = extent.topLeft();
            const QString sides = overhang(extent, area, knownX, knownY);
            if (!sides.isEmpty())
                problems.append({check.positions[i], ScriptProblem::Warning,
                                 QStringLiteral("the caption box reaches past %1 (%2)").arg(where, sides)});
            if (content.size().isEmpty())
                continue;
            // The box in pixels of the picture, inside the picture box's border.
            const QRect box = captionExtentPixels(extent).translated(-1, -1);
            const captionjudge::Cover cover = captionjudge::covered(content, box);
            if (cover.pixels > 0)
                problems.append(
                    {check.positions[i], ScriptProblem::Warning,
                     QStringLiteral("the caption box covers content of %1 (%2 pixels of text or lines in "
                                    "%3 x %4 px at %5,%6 of the picture)")
                         .arg(where)
                         .arg(cover.pixels)
                         .arg(cover.bounds.width())
                         .arg(cover.bounds.height())
                         .arg(cover.bounds.x())
                         .arg(cover.bounds.y())});
        }
    }
    return problems;
}
