// The sample captions as the viewer sees them: the script that was built is
// read with the demonstration's own reader, every caption is laid out with
// its rules and font over its picture, and the placement judgement the
// checker uses must accept it: on its target's empty space or beside it
// (right by it when the target is a column, a button or a chart, and by the
// part its words name), covering nothing and with no border on a letter. A table of misplaced captions shows the judgement
// refuses each kind of fault.

#include "captionextent.h"
#include "captionjudge.h"
#include "captionlayout.h"
#include "captionplacement.h"
#include "captionscript.h"
#include "picturebox.h"
#include "samplescript.h"
#include "screenframe.h"
#include "screens.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>

namespace {

const QString Output = QStringLiteral(ORLIMO_OUTPUT_DIR);

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void screenCaptions_data();
    void screenCaptions();
    void cleanupTestCase();
    void introductionStaysOnTheMainPicture();
    void placementFollowsTheRegion();
    void misplacedCaptionsFail_data();
    void misplacedCaptionsFail();

private:
    QList<CaptionRec> m_table;
    int m_on = 0;
    int m_beside = 0;
    int m_covering = 0;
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
    const captionjudge::ContentMap content(picture);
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
        QCOMPARE(captionWords(r.Text.trimmed()), captionWords(source.text));

        const QRect shown = placement::boxOnPicture(box, picture.size(), r.XOffset, r.YOffset, r.Text.trimmed());
        const auto target = std::find_if(frame.regions().cbegin(), frame.regions().cend(),
                                         [&](const NamedRegion &n) { return n.name == source.region; });
        QVERIFY2(target != frame.regions().cend(), qPrintable(where + " names no region of its screen"));
        const QStringList named = placement::partsNamed(source.text, frame.regions());
        QVERIFY2(named.isEmpty() || named.contains(source.region),
                 qPrintable(where + " names " + named.join(", ") + " but stands by another region"));
        const captionjudge::Verdict verdict = placement::judgeCaption(content, shown, *target, frame.regions());
        m_on += verdict.relation == captionjudge::Relation::On ? 1 : 0;
        m_beside += verdict.relation == captionjudge::Relation::Beside ? 1 : 0;
        m_covering += verdict.cover.pixels > 0 ? 1 : 0;
        QVERIFY2(verdict.ok(), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 (target %6,%7 %8x%9) %10")
                                              .arg(where)
                                              .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                                              .arg(target->rect.x()).arg(target->rect.y())
                                              .arg(target->rect.width()).arg(target->rect.height())
                                              .arg(verdict.reason())));
    }
}

void TestCaptions::cleanupTestCase()
{
    qInfo("captions on their target's empty space: %d, beside it: %d, covering content: %d", m_on, m_beside,
          m_covering);
}

void TestCaptions::introductionStaysOnTheMainPicture()
{
    // Centred on the main picture of the main window, in the introduction's
    // italic.
    PictureBox box;
    box.setFont(captionFont(true));
    int count = 0;
    for (const CaptionRec &r : m_table) {
        if (r.OptionNo != 0)
            continue;
        ++count;
        const QRectF extent = captionExtent(box, MainPictureTwips, r.XOffset, r.YOffset, r.Text);
        QVERIFY2(MainPictureTwips.contains(extent), qPrintable(r.Text.trimmed()));
    }
    QCOMPARE(count, introductionRecords().size());
}

// A panel that moves takes its caption with it: the same caption placed
// against a region on the other side of an empty picture lands there.
void TestCaptions::placementFollowsTheRegion()
{
    QImage picture(960, 640, QImage::Format_RGB32);
    picture.fill(QColor(192, 192, 192));
    const captionjudge::ContentMap content(picture);
    PictureBox box;
    box.setFont(captionFont());
    const ScreenCaption caption{QStringLiteral("panel"), 5, QStringLiteral("Two lines#of caption")};

    for (const QRect &rect : {QRect(20, 80, 200, 150), QRect(700, 420, 200, 150)}) {
        const placement::Placed placed =
            placement::place(box, content, {{QStringLiteral("panel"), rect, false, {}}}, caption);
        QVERIFY(placed.found);
        QVERIFY(captionjudge::judge(content, placed.box, rect).ok());
        QCOMPARE(placed.text, caption.text);
        QCOMPARE(placement::boxOnPicture(box, picture.size(), placed.xOffset, placed.yOffset, placed.text),
                 placed.box);
    }
}

namespace {

// A small screen: a header strip with its text, a list with three rows and
// blank space below them, detail fields beside the list, a team panel under
// the fields, and a row of two buttons.
const QRect Header(0, 0, 400, 24);
const QRect HeaderText(10, 6, 200, 12);
const QRect List(10, 40, 180, 240);
const QRect Fields(220, 40, 170, 100);
const QRect Team(220, 170, 170, 70);
const QRect Print(220, 260, 70, 24);
const QRect Close(320, 260, 70, 24);

QImage smallScreen()
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(192, 192, 192));
    QPainter p(&picture);
    p.fillRect(Header, QColor(0, 0, 128));
    p.fillRect(HeaderText, Qt::white);
    p.fillRect(List, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(List.adjusted(0, 0, -1, -1));
    for (int row = 0; row < 3; ++row)
        p.fillRect(QRect(16, 46 + 16 * row, 120, 9), Qt::black);
    p.drawRect(Fields.adjusted(0, 0, -1, -1));
    for (int row = 0; row < 3; ++row)
        p.fillRect(QRect(228, 50 + 28 * row, 140, 14), Qt::black);
    p.drawRect(Team.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(228, 178, 60, 10), Qt::black);
    for (int letter = 0; letter < 4; ++letter)
        p.fillRect(QRect(300 + 7 * letter, 214, 5, 9), Qt::black);
    for (const QRect &button : {Print, Close}) {
        p.drawRect(button.adjusted(0, 0, -1, -1));
        p.fillRect(button.adjusted(16, 8, -16, -8), Qt::black);
    }
    return picture;
}

QList<captionjudge::Region> smallScreenRegions()
{
    return {{QStringLiteral("list"), List},   {QStringLiteral("fields"), Fields}, {QStringLiteral("team"), Team},
            {QStringLiteral("print"), Print}, {QStringLiteral("close"), Close}};
}

} // namespace

void TestCaptions::misplacedCaptionsFail_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("accepted");
    // What the judgement must take, so that the refusals below are about
    // the fault each one shows.
    QTest::newRow("on the list's own blank rows") << QRect(30, 150, 120, 40) << "list" << true;
    QTest::newRow("beside the fields, across the gap") << QRect(230, 142, 120, 26) << "fields" << true;
    QTest::newRow("in the list's blank area, facing the team panel")
        << QRect(80, 180, 100, 40) << "team" << true;
    QTest::newRow("border touching the text above") << QRect(20, 87, 100, 16) << "list" << true;
    QTest::newRow("border touching a word") << QRect(240, 200, 60, 30) << "team" << true;
    QTest::newRow("border along the panel's frame") << QRect(230, 200, 50, 40) << "team" << true;
    // The faults.
    QTest::newRow("diagonal to its button") << QRect(294, 242, 22, 14) << "print" << false;
    QTest::newRow("by the wrong button") << QRect(320, 286, 70, 12) << "print" << false;
    QTest::newRow("over its own text") << QRect(20, 60, 100, 30) << "list" << false;
    QTest::newRow("over its own button's label") << QRect(228, 262, 60, 20) << "print" << false;
    QTest::newRow("clipping the header text") << QRect(40, 16, 100, 20) << "list" << false;
    QTest::newRow("rim two pixels over text") << QRect(20, 86, 100, 16) << "list" << false;
    QTest::newRow("border on a word's first letter") << QRect(240, 200, 61, 30) << "team" << false;
    QTest::newRow("border over the word's top row") << QRect(296, 190, 40, 25) << "team" << false;
    QTest::newRow("in the list's blank area, off the fields' middle")
        << QRect(40, 125, 140, 40) << "fields" << false;
    // Beside the fields by their span, but its middle is level with the team
    // panel: only the rule about another panel's blank area refuses it.
    QTest::newRow("in the list's blank area, level with the team panel")
        << QRect(40, 88, 140, 143) << "fields" << false;
    QTest::newRow("too far from its target") << QRect(20, 100, 100, 20) << "fields" << false;
    QTest::newRow("half on and half off its panel") << QRect(200, 200, 60, 20) << "team" << false;
    QTest::newRow("past the picture's edge") << QRect(360, 120, 60, 20) << "fields" << false;
}

void TestCaptions::misplacedCaptionsFail()
{
    QFETCH(QRect, box);
    QFETCH(QString, target);
    QFETCH(bool, accepted);
    const QList<captionjudge::Region> regions = smallScreenRegions();
    const auto region = std::find_if(regions.cbegin(), regions.cend(),
                                     [&](const captionjudge::Region &r) { return r.name == target; });
    QVERIFY(region != regions.cend());
    const captionjudge::ContentMap content(smallScreen());
    const captionjudge::Verdict verdict = captionjudge::judge(content, box, region->rect, regions);
    QVERIFY2(verdict.ok() == accepted, qPrintable(verdict.ok() ? QStringLiteral("accepted") : verdict.reason()));
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
