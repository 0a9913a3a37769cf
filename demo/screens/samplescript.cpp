/*
 * Builds the list of caption records for the demonstration and turns it into script text.
 * sampleScript starts from the fixed introduction, then builds each screen in the table, loads its
 * picture, and checks and places its captions against that picture. A caption that fails is
 * reported in problems and left out, so the caller gets both a usable list and the reasons for its
 * gaps. Placed captions can also be drawn on a copy of the picture for checking by eye. scriptText
 * then writes the records out as bytes.
 */
#include "samplescript.h"

#include "captionextent.h"
#include "captionlayout.h"
#include "captionplacement.h"
#include "picturebox.h"
#include "screenframe.h"
#include "screens.h"

#include <QDir>
#include <QImage>
#include <QPainter>

// These records carry option 0, both offsets 0 and a hold of 5, and are numbered from 1 in the
// order of the array.
QList<SampleRecord> introductionRecords()
{
    const char *const texts[] = {
        "Welcome to ORLIMO Time & Attendance:#clocking, absence, shifts and overtime for every employee,#"
        "worked out for payroll without a single time card.",
        "This demonstration walks you through the screens#of ORLIMO, with notes on what each one does#"
        "and how it saves your supervisors' time.",
        "Choose any option from the menus above:#Enter, Print, Shifts, Settings or Utilities.#"
        "Its screen fills the window and notes explain it.",
        "On each screen, Replay shows the notes again,#Set Speed gives you more or less time to read,#"
        "and Main Menu brings you back here.",
        "Choose Quit when you have seen enough.#We hope you enjoy the tour!",
    };
    QList<SampleRecord> records;
    int seq = 0;
    for (const char *text : texts)
        records.append({0, ++seq, 0, 0, 5, QString::fromLatin1(text)});
    return records;
}

namespace {

// QPainter's one-pixel outline falls a pixel beyond a rectangle's width and height, so the box is
// shrunk by one to stay on the fill: at x 10 and 100 wide, it covers 10 to 109.
void drawPreview(QImage &picture, const QRect &box, const QString &text)
{
    QPainter p(&picture);
    p.fillRect(box, QColor(255, 255, 128));
    p.setPen(Qt::black);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setFont(captionFont());
    p.setPen(QColor(0, 0, 200));
    p.drawText(box.adjusted(1, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop, captionLines(text).join(u'\n'));
}

} // namespace

QList<SampleRecord> sampleScript(const QString &pictureFolder, QStringList &problems,
                                 const QString &previewFolder,
                                 const std::function<void(int done, int total)> &screenDone)
{
    int done = 0;
    QList<SampleRecord> records = introductionRecords();
    PictureBox box;
    // Placement must measure with the font drawPreview draws with, or the previewed text would not
    // match its box.
    box.setFont(captionFont());
    for (const ScreenDef &screen : screenTable()) {
        ScreenFrame frame(screen.title, screen.subtitle);
        screen.build(frame);
        const QString path = QDir(pictureFolder).filePath(pictureFileName(screen.option));
        const QImage picture(path);
        if (picture.isNull()) {
            problems.append(QStringLiteral("%1: cannot read the picture").arg(path));
            continue;
        }
        const captionjudge::ContentMap content(picture);
        // QPainter cannot draw on an indexed image, hence the RGB32 copy. The content map comes
        // from the untouched picture, so captions drawn here never count as screen content.
        QImage preview = picture.convertToFormat(QImage::Format_RGB32);
        int seq = 0;
        for (const ScreenCaption &caption : frame.captions()) {
            // Counted before the checks, so a rejected caption leaves a gap: if the second of four
            // fails, the records are numbered 1, 3 and 4, and the problem text says 2.
            ++seq;
            const QStringList named = placement::partsNamed(caption.text, frame.regions());
            // A caption that names no part passes, as does one that names several when its own
            // region is among them.
            if (!named.isEmpty() && !named.contains(caption.region)) {
                problems.append(QStringLiteral("option %1 caption %2: names %3 but explains region \"%4\"")
                                    .arg(screen.option)
                                    .arg(seq)
                                    .arg(named.join(QStringLiteral(", ")), caption.region));
                continue;
            }
            const placement::Placed placed = placement::place(box, content, frame.regions(), caption);
            if (!placed.found) {
                problems.append(QStringLiteral("option %1 caption %2: no room on or beside region \"%3\"")
                                    .arg(screen.option)
                                    .arg(seq)
                                    .arg(caption.region));
                continue;
            }
            records.append({screen.option, seq, placed.xOffset, placed.yOffset, caption.hold, placed.text});
            drawPreview(preview, placed.box, placed.text);
        }
        if (!previewFolder.isEmpty()) {
            const QString name = pictureFileName(screen.option).replace(QStringLiteral(".BMP"),
                                                                         QStringLiteral("-captions.png"));
            if (!preview.save(QDir(previewFolder).filePath(name)))
                problems.append(QStringLiteral("%1: cannot write the preview").arg(name));
        }
        if (screenDone)
            screenDone(++done, int(screenTable().size()));
    }
    return records;
}

// Each record takes two CRLF lines, the numbers and then the text, so the first introduction
// record begins "0,1,0,0,5". A line break inside a text would upset that pairing, and characters
// outside Latin-1 are lost.
QByteArray scriptText(const QList<SampleRecord> &records)
{
    QByteArray bytes;
    for (const SampleRecord &r : records) {
        bytes += QStringLiteral("%1,%2,%3,%4,%5\r\n")
                     .arg(r.option)
                     .arg(r.seq)
                     .arg(r.xOffset)
                     .arg(r.yOffset)
                     .arg(r.hold)
                     .toLatin1();
        bytes += r.text.toLatin1() + "\r\n";
    }
    return bytes;
}
