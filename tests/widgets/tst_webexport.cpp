/*
 * Checks the data that exportDemonstration gives for option 17 against other evidence of the same
 * screen. The first export runs with a message handler that collects the animation log, so moments
 * in the data can be compared with those logged. One test checks the JSON type at a list of paths,
 * another the first caption's box and the picture files, and the last moves a timeline from one
 * speed to another and compares it with an export played at that speed. The tests read what
 * initTestCase stored, so it has to succeed first.
 */
#include "captionextent.h"
#include "captionlayout.h"
#include "captionscript.h"
#include "picturebox.h"
#include "webexport.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>

#include <algorithm>

namespace {

QStringList &animationLog()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler formerHandler = nullptr;

void keepAnimationLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Animation lines are kept and not printed; everything else goes on to the handler that was
    // there before, so other messages still appear.
    if (qstrcmp(context.category, "orlimo.animation") == 0)
        animationLog().append(message);
    else
        formerHandler(type, context, message);
}

// The first moment the log gives for a line starting so, in seconds, from
// the screen's reveal on: the export plays the main window first.
double loggedAt(const QString &start)
{
    bool revealed = false;
    for (const QString &line : animationLog()) {
        revealed = revealed || line.startsWith(QLatin1String("reveal start"));
        if (revealed && line.startsWith(start))
            return line.section(QStringLiteral("t="), 1).toDouble() / 1000;
    }
    // Not a number makes the comparison in sameMoment false, so a line missing from the log fails
    // the test instead of passing by chance.
    return qQNaN();
}

// The value at a path of keys and indexes: "screens/0/picture/name".
QJsonValue at(QJsonValue value, const QString &path)
{
    // A key that reads as a number is taken as an array index. A wrong turn does not stop the
    // walk: a missing key, an index past the end or a step into the wrong type gives Undefined,
    // which shape uses to check that something is absent.
    for (const QString &key : path.split(QLatin1Char('/'))) {
        bool isIndex = false;
        const int index = key.toInt(&isIndex);
        value = isIndex ? value.toArray().at(index) : value.toObject().value(key);
    }
    return value;
}

// The log and the export both give moments to the microsecond.
bool sameMoment(double a, double b)
{
    // 1.234567 and 1.234568 count as the same, 1.234567 and 1.234570 do not; the last place may
    // differ through rounding.
    return qAbs(a - b) < 2e-6;
}

// The position in the list of speeds, which is also the position in holds and replayLeadIn; -1 if
// the list lacks that speed.
int speedIndex(const QJsonObject &data, int seconds)
{
    const QJsonArray speeds = data.value(QStringLiteral("speeds")).toArray();
    for (qsizetype i = 0; i < speeds.size(); ++i) {
        if (speeds[i].toObject().value(QStringLiteral("seconds")).toInt() == seconds)
            return int(i);
    }
    return -1;
}

// A frame is a pair of time and width; the time moves and the width stays.
QJsonArray movedFrames(const QJsonArray &frames, double by)
{
    QJsonArray moved;
    for (const QJsonValue &frame : frames)
        moved.append(QJsonArray{frame[0].toDouble() + by, frame[1]});
    return moved;
}

// A timeline at the speed of the index, as the page works it out: each
// caption holds as long as its holds say, and everything after its hold
// comes later by the difference.
QJsonArray movedTimeline(const QJsonArray &captions, int index)
{
    QJsonArray moved;
    // The sum of the hold differences so far. With two captions held 3 s and a new hold of 1 s
    // each, the first starts where it did and ends 2 s earlier; the second starts 2 s earlier and
    // ends 4 s earlier.
    double shift = 0;
    for (const QJsonValue &value : captions) {
        QJsonObject timed = value.toObject();
        // Start and widening come before this caption's own hold, so they move by the earlier
        // captions' differences alone.
        timed.insert(QStringLiteral("start"), timed.value(QStringLiteral("start")).toDouble() + shift);
        timed.insert(QStringLiteral("widen"), movedFrames(timed.value(QStringLiteral("widen")).toArray(), shift));
        const double hold = timed.value(QStringLiteral("hold")).toDouble();
        const double given = timed.value(QStringLiteral("holds")).toArray().at(index).toDouble();
        // Has to come between the two groups: narrowing and end follow the hold and move with it.
        shift += given - hold;
        timed.insert(QStringLiteral("hold"), given);
        for (const char *key : {"narrowStart", "end"})
            timed.insert(QLatin1String(key), timed.value(QLatin1String(key)).toDouble() + shift);
        timed.insert(QStringLiteral("narrow"), movedFrames(timed.value(QStringLiteral("narrow")).toArray(), shift));
        moved.append(timed);
    }
    return moved;
}

} // namespace

class tst_WebExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shape_data();
    void shape();
    void overtimeFirstCaption();
    void otherSpeedsAsPlayed_data();
    void otherSpeedsAsPlayed();

private:
    QJsonObject m_data;
    QJsonObject m_fast; // the same screen played at Very Fast
    std::vector<WebFile> m_files;
};

void tst_WebExport::initTestCase()
{
    // Set before the export, so that the info lines of this category pass the filter and reach the
    // handler.
    QLoggingCategory::setFilterRules(QStringLiteral("orlimo.animation.info=true"));
    formerHandler = qInstallMessageHandler(keepAnimationLog);
    WebExportRequest request;
    request.option = 17;
    request.speeds = {0, 3, -4};
    request.dataDirectory = QStringLiteral(ORLIMO_OUTPUT_DIR);
    const WebExport result = exportDemonstration(request);
    // The former handler is put back before the check, because a failing check returns from here.
    qInstallMessageHandler(formerHandler);
    QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
    m_data = result.demo;
    m_files = result.files;
}

void tst_WebExport::shape_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    struct Row
    {
        const char *path;
        QJsonValue::Type type;
    };
    using enum QJsonValue::Type;
    // Undefined means the path must not exist, while Null means the entry is there without a
    // value: holds/1 keeps its place so that the later speeds stay at their index.
    const Row rows[] = {
        {"framesPerSecond", Double},
        {"defaultSpeed", Double},
        {"speeds/4/text", String},
        {"speeds/4/seconds", Double},
        {"menus/0/caption", String},
        {"menus/0/accessKey", String},
        {"menus/0/role", String},
        {"menus/0/items", Array},
        {"menus/0/items/0/option", Double},
        {"menus/0/items/0/enabled", Bool},
        {"menus/0/items/0/optionScreenOnly", Bool},
        {"menus/0/items/5/role", String},
        // Nine titles on the bar and nothing after them.
        {"menus/8/role", String},
        {"menus/9", Undefined},
        {"title", String},
        {"mainWindow/size/width", Double},
        {"mainWindow/picture/src", String},
        {"mainWindow/texts/0/text", String},
        {"mainWindow/texts/0/date", Bool},
        {"mainWindow/datePattern", String},
        {"introduction/captions/4/lines/0", String},
        {"introduction/timeline/captions/4/end", Double},
        {"introduction/timeline/end", Double},
        {"optionWindow/size/height", Double},
        {"about/picture/src2x", String},
        {"about/items/0/text", String},
        {"quit/text", String},
        {"closing/lines/0", String},
        {"closing/widen/0/1", Double},
        {"closing/done/box/x", Double},
        {"closing/narrow/0/0", Double},
        {"closing/returnSeconds", Double},
        {"screens/1", Undefined},
        {"screens/0/option", Double},
        {"screens/0/name", String},
        {"screens/0/picture/name", String},
        {"screens/0/picture/src", String},
        {"screens/0/picture/src2x", String},
        {"screens/0/picture/box/width", Double},
        {"screens/0/picture/reveal/0/0", Double},
        {"screens/0/picture/reveal/0/1", Double},
        {"screens/0/areaTwips/x", Double},
        {"screens/0/captions/0/seq", Double},
        {"screens/0/captions/0/lines/0", String},
        {"screens/0/captions/0/font/family", String},
        {"screens/0/captions/0/font/pointSize", Double},
        {"screens/0/captions/0/font/italic", Bool},
        {"screens/0/captions/0/box/x", Double},
        {"screens/0/captions/0/box/height", Double},
        {"screens/0/timeline/captions/0/seq", Double},
        {"screens/0/timeline/captions/0/start", Double},
        {"screens/0/timeline/captions/0/widen/0/1", Double},
        {"screens/0/timeline/captions/0/hold", Double},
        {"screens/0/timeline/captions/0/narrowStart", Double},
        {"screens/0/timeline/captions/0/narrow/0/0", Double},
        {"screens/0/timeline/captions/0/end", Double},
        // By speed, as Set Speed offers them: Very Slow (3), Normal (0) and
        // Very Fast (-4) asked for, Slow (1) not.
        {"screens/0/timeline/captions/0/holds/0", Double},
        {"screens/0/timeline/captions/0/holds/1", Null},
        {"screens/0/timeline/captions/0/holds/2", Double},
        {"screens/0/timeline/captions/0/holds/5", Undefined},
        {"screens/0/timeline/replayLeadIn/0", Double},
        {"screens/0/timeline/replayLeadIn/2", Double},
        {"screens/0/timeline/replayLeadIn/4", Double},
        // One timeline a screen.
        {"screens/0/timelines", Undefined},
    };
    for (const Row &row : rows)
        QTest::newRow(row.path) << QString::fromLatin1(row.path) << int(row.type);
}

void tst_WebExport::shape()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    QCOMPARE(int(at(m_data, path).type()), type);
}

void tst_WebExport::overtimeFirstCaption()
{
    const QJsonValue screen = at(m_data, QStringLiteral("screens/0"));
    QCOMPARE(at(screen, QStringLiteral("option")).toInt(), 17);
    QCOMPARE(at(screen, QStringLiteral("picture/name")).toString(), QStringLiteral("SCRN17"));

    // Times count from the reveal's first frame; its last is where the log
    // ends the reveal.
    const double revealStart = loggedAt(QStringLiteral("reveal frame=0 "));
    // Reveal frames are pairs of time and width. The log runs on its own clock, so its first frame
    // is subtracted: a reveal logged from 2.5 s to 4 s has to end at 1.5 s in the data.
    const QJsonArray reveal = at(screen, QStringLiteral("picture/reveal")).toArray();
    QVERIFY(sameMoment(at(reveal.last(), QStringLiteral("0")).toDouble(),
                       loggedAt(QStringLiteral("reveal end ")) - revealStart));
    // Every picture the data names is among the files, a twin twice its size.
    QImage single;
    // An image that no file matches stays null, with size 0 x 0, and the size checks then fail.
    QImage twin;
    for (const WebFile &file : m_files) {
        if (file.name == at(screen, QStringLiteral("picture/src")).toString())
            single.loadFromData(file.bytes, "png");
        if (file.name == at(screen, QStringLiteral("picture/src2x")).toString())
            twin.loadFromData(file.bytes, "png");
    }
    // The box is two pixels wider and higher than the picture in it: a last width of 202 goes with
    // a picture 200 wide.
    QCOMPARE(single.size(), QSize(at(reveal.last(), QStringLiteral("1")).toInt() - 2,
                                  at(screen, QStringLiteral("picture/box/height")).toInt() - 2));
    QCOMPARE(twin.size(), 2 * single.size());

    // The expected box is worked out anew from the script, the caption font and the area, so that
    // the export is not compared with itself.
    const QList<CaptionRec> script = loadCaptionFile(QDir(QStringLiteral(ORLIMO_OUTPUT_DIR)).filePath(QStringLiteral("CAPTXT.DAT")));
    const auto rec = std::find_if(script.begin(), script.end(),
                                  [](const CaptionRec &r) { return r.OptionNo == 17 && r.SeqNo == 1; });
    QVERIFY(rec != script.end());
    PictureBox measure;
    measure.setFont(captionFont());
    const QRectF area(at(screen, QStringLiteral("areaTwips/x")).toDouble(),
                      at(screen, QStringLiteral("areaTwips/y")).toDouble(),
                      at(screen, QStringLiteral("areaTwips/width")).toDouble(),
                      at(screen, QStringLiteral("areaTwips/height")).toDouble());
    const CaptionBoxLayout layout = layoutCaptionBox(measure, area, rec->XOffset, rec->YOffset, rec->Text);
    const QRect box = captionExtentPixels(layout.extent());

    const QJsonValue caption = at(screen, QStringLiteral("captions/0"));
    QCOMPARE(at(caption, QStringLiteral("seq")).toInt(), 1);
    QCOMPARE(at(caption, QStringLiteral("lines")).toVariant().toStringList(), layout.lines);
    const QRect exported(at(caption, QStringLiteral("box/x")).toInt(), at(caption, QStringLiteral("box/y")).toInt(),
                         at(caption, QStringLiteral("box/width")).toInt(),
                         at(caption, QStringLiteral("box/height")).toInt());
    QCOMPARE(exported, box);

    // Its widening ends at the full box when the log says it does.
    const QJsonArray widen = at(m_data, QStringLiteral("screens/0/timeline/captions/0/widen")).toArray();
    // A single frame could be the full box at once, which would be no widening.
    QVERIFY(widen.size() > 1);
    QCOMPARE(at(widen.last(), QStringLiteral("1")).toInt(), box.width());
    QVERIFY(sameMoment(at(widen.last(), QStringLiteral("0")).toDouble(),
                       loggedAt(QStringLiteral("caption-widen end ")) - revealStart));
}

// The screen played at Very Fast, against the timeline played at Normal as
// the page moves it to Very Fast, and back: every frame, hold and Replay's
// lead-in where the window put them at that speed. At Very Fast the last
// caption holds one second, which leaves Replay a longer lead-in.
void tst_WebExport::otherSpeedsAsPlayed_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("normal moved to very fast") << 0 << -4;
    QTest::newRow("very fast moved to normal") << -4 << 0;
}

void tst_WebExport::otherSpeedsAsPlayed()
{
    QFETCH(int, from);
    QFETCH(int, to);
    // The second export is made by the first row that runs and kept for the next, so either row
    // also works alone.
    if (m_fast.isEmpty()) {
        WebExportRequest request;
        request.option = 17;
        // The same speeds as in the first export, so that each export has holds for the speed the
        // other was played at.
        request.speeds = {0, 3, -4};
        request.playedSpeed = -4;
        request.logAnimations = false;
        request.dataDirectory = QStringLiteral(ORLIMO_OUTPUT_DIR);
        const WebExport result = exportDemonstration(request);
        QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
        m_fast = result.demo;
    }
    const QJsonObject &played = from == 0 ? m_data : m_fast;
    const QJsonObject &truth = to == 0 ? m_data : m_fast;
    const int index = speedIndex(played, to);
    const QJsonArray moved = movedTimeline(at(played, QStringLiteral("screens/0/timeline/captions")).toArray(), index);
    const QJsonArray real = at(truth, QStringLiteral("screens/0/timeline/captions")).toArray();
    QCOMPARE(moved.size(), real.size());
    // With one caption, no shift would be carried on to a following start.
    QVERIFY(real.size() > 1);
    for (qsizetype k = 0; k < real.size(); ++k) {
        const QJsonObject m = moved[k].toObject();
        const QJsonObject r = real[k].toObject();
        for (const char *key : {"start", "hold", "narrowStart", "end"})
            QVERIFY2(sameMoment(m.value(QLatin1String(key)).toDouble(), r.value(QLatin1String(key)).toDouble()),
                     qPrintable(QStringLiteral("caption %1's %2").arg(k + 1).arg(QLatin1String(key))));
        for (const char *key : {"widen", "narrow"}) {
            const QJsonArray mf = m.value(QLatin1String(key)).toArray();
            const QJsonArray rf = r.value(QLatin1String(key)).toArray();
            QCOMPARE(mf.size(), rf.size());
            for (qsizetype f = 0; f < rf.size(); ++f) {
                // Times may differ by rounding; widths must be equal.
                QVERIFY(sameMoment(mf[f][0].toDouble(), rf[f][0].toDouble()));
                QCOMPARE(mf[f][1].toInt(), rf[f][1].toInt());
            }
        }
    }
    const double leadIn = at(played, QStringLiteral("screens/0/timeline/replayLeadIn/%1").arg(index)).toDouble();
    // Both lead-ins are for the same speed: one foretold by the export played at another speed,
    // one from the export that was played at it.
    const double realLeadIn =
        at(truth, QStringLiteral("screens/0/timeline/replayLeadIn/%1").arg(speedIndex(truth, to))).toDouble();
    QVERIFY2(sameMoment(leadIn, realLeadIn), qPrintable(QStringLiteral("%1 s, played %2 s").arg(leadIn).arg(realLeadIn)));
}

QTEST_MAIN(tst_WebExport)
#include "tst_webexport.moc"
