// The sample captions as the viewer sees them: the script that was built is
// read with the demonstration's own reader, every caption is laid out with
// its rules and font over its picture, and it must stand beside or over the
// region it explains, inside the picture, clear of the content of every
// other region.

#include "captionextent.h"
#include "captionplacement.h"
#include "captionscript.h"
#include "picturebox.h"
#include "samplescript.h"
#include "screenframe.h"
#include "screens.h"

#include <QDir>
#include <QImage>
#include <QtTest>

#include <algorithm>

namespace {

const QString Output = QStringLiteral(ORLIMO_OUTPUT_DIR);

QStringList words(QString text)
{
    return text.replace(QLatin1Char('#'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void screenCaptions_data();
    void screenCaptions();
    void introductionStaysOnTheMainPicture();
    void placementFollowsTheRegion();

private:
    QList<CaptionRec> m_table;
};

void TestCaptions::initTestCase()
{
    m_table = loadCaptionFile(QDir(Output).filePath(QStringLiteral("CAPTXT.DAT")));
    QVERIFY(!m_table.isEmpty());
}

void TestCaptions::screenCaptions_data()
{
    QTest::addColumn<int>("option");
    for (const ScreenDef &screen : screenTable())
        QTest::newRow(qPrintable(pictureFileName(screen.option))) << screen.option;
}

void TestCaptions::screenCaptions()
{
    QFETCH(int, option);
    const ScreenDef &screen = *std::find_if(screenTable().cbegin(), screenTable().cend(),
                                            [&](const ScreenDef &s) { return s.option == option; });
    ScreenFrame frame(screen.title, screen.subtitle);
    screen.build(frame);
    const QImage picture(QDir(Output).filePath(pictureFileName(option)));
    QVERIFY(!picture.isNull());
    const placement::ContentMap content(picture);
    PictureBox box;
    box.setFont(captionFont());

    QList<CaptionRec> records;
    for (const CaptionRec &r : m_table) {
        if (r.OptionNo == option)
            records.append(r);
    }
    QCOMPARE(records.size(), frame.captions().size());
    for (int i = 0; i < records.size(); ++i) {
        const CaptionRec &r = records[i];
        const ScreenCaption &source = frame.captions()[i];
        const QString where = QStringLiteral("caption %1 (%2)").arg(r.SeqNo).arg(source.region);
        QCOMPARE(int(r.SeqNo), i + 1);
        QCOMPARE(words(r.Text.trimmed()), words(source.text));

        const QRect shown = placement::boxOnPicture(box, picture.size(), r.XOffset, r.YOffset, r.Text.trimmed());
        QVERIFY2(QRect(QPoint(0, 0), picture.size()).contains(shown), qPrintable(where + " leaves the picture"));
        const QRect inner = shown.adjusted(placement::Rim, placement::Rim, -placement::Rim, -placement::Rim);
        const auto target = std::find_if(frame.regions().cbegin(), frame.regions().cend(),
                                         [&](const NamedRegion &n) { return n.name == source.region; });
        QVERIFY2(target != frame.regions().cend(), qPrintable(where + " names no region of its screen"));
        QVERIFY2(placement::gap(shown, target->rect) <= placement::MaxGap,
                 qPrintable(where + " is too far from its region"));
        for (const NamedRegion &region : frame.regions()) {
            if (region.name != source.region)
                QVERIFY2(content.count(inner.intersected(region.rect)) == 0,
                         qPrintable(QStringLiteral("%1 covers content of region %2").arg(where, region.name)));
        }
        // Nor over the frame's own title, header or status bar: whatever
        // it covers is its own region's.
        QVERIFY2(content.count(inner) == content.count(inner.intersected(target->rect)),
                 qPrintable(where + " covers content outside its region"));
    }
}

void TestCaptions::introductionStaysOnTheMainPicture()
{
    // Centred on the main picture of the main window, in the introduction's
    // italic.
    const QRectF mainPicture(0, 0, 7455, 3975);
    PictureBox box;
    box.setFont(captionFont(true));
    int count = 0;
    for (const CaptionRec &r : m_table) {
        if (r.OptionNo != 0)
            continue;
        ++count;
        const QRectF extent = captionExtent(box, mainPicture, r.XOffset, r.YOffset, r.Text);
        QVERIFY2(mainPicture.contains(extent), qPrintable(r.Text.trimmed()));
    }
    QCOMPARE(count, introductionRecords().size());
}

// A panel that moves takes its caption with it: the same caption placed
// against a region on the other side of an empty picture lands there.
void TestCaptions::placementFollowsTheRegion()
{
    QImage picture(960, 640, QImage::Format_RGB32);
    picture.fill(QColor(192, 192, 192));
    const placement::ContentMap content(picture);
    PictureBox box;
    box.setFont(captionFont());
    const ScreenCaption caption{QStringLiteral("panel"), 5, QStringLiteral("Two lines#of caption")};

    for (const QRect &rect : {QRect(20, 80, 200, 150), QRect(700, 420, 200, 150)}) {
        const placement::Placed placed =
            placement::place(box, content, {{QStringLiteral("panel"), rect}}, caption);
        QVERIFY(placed.found);
        QVERIFY(placement::gap(placed.box, rect) <= placement::MaxGap);
        QCOMPARE(placed.text, caption.text);
        QCOMPARE(placement::boxOnPicture(box, picture.size(), placed.xOffset, placed.yOffset, placed.text),
                 placed.box);
    }
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
