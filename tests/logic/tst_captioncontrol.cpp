/*
 * Checks the presenter's step and pause logic without a window: which caption comes next or
 * before, and what each key does to the timer and the step. The helpers build a table and the
 * playback state counted from it, so both rest on one string of sequence numbers. One test asks
 * for the neighbours of a single state. The other feeds a run of keys to one control object and
 * carries out the returned actions on its own view, so later keys see the effect of earlier ones.
 */
#include "captioncontrol.h"

#include <QTest>

namespace {

// "1 3 4" are the sequence numbers of option 2's records in table order; a
// record of option 5 with every missing number is mixed in, to be ignored.
QList<CaptionRec> option2Records(const QString &seqs)
{
    QList<CaptionRec> table;
    for (const QString &seq : seqs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        CaptionRec rec;
        rec.OptionNo = 2;
        rec.SeqNo = qint16(seq.toInt());
        table.append(rec);
    }
    for (qint16 seq = 1; seq <= 9; ++seq) {
        CaptionRec other;
        other.OptionNo = 5;
        other.SeqNo = seq;
        // The first record of option 5 goes to index 1, or 0 in an empty table, and later ones
        // push it down. "1 3 4" gives 2/1, then 5/9 down to 5/1, then 2/3 and 2/4, so a search has
        // to pass over strangers between two captions.
        table.insert(qMin<qsizetype>(1, table.size()), other);
    }
    return table;
}

CaptionState option2State(const QList<CaptionRec> &table, qint16 currentSeq)
{
    CaptionState state;
    state.CurrentOption = 2;
    state.CurrentSeq = currentSeq;
    // The total counts records, not different numbers: each match adds true as 1, so "1 2 2 3"
    // gives 4.
    for (const CaptionRec &rec : table)
        state.OptionCaptionTotal = qint16(state.OptionCaptionTotal + (rec.OptionNo == 2));
    return state;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row.
class TestCaptionControl : public QObject
{
    Q_OBJECT

private slots:
    void nextAndPrevious_data();
    void nextAndPrevious();
    void keySequences_data();
    void keySequences();
};

void TestCaptionControl::nextAndPrevious_data()
{
    QTest::addColumn<QString>("seqs");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("onShow");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");

    // Sequence 0 stands for no caption, both as the current one and as a result: there is nothing
    // to step to.
    QTest::newRow("lead-in: the first is next") << "1 2 3" << 0 << false << 1 << 0;
    QTest::newRow("after Replay, the old caption still on show") << "1 2 3" << 0 << true << 1 << 0;
    QTest::newRow("first on show: nothing before it") << "1 2 3" << 1 << true << 2 << 0;
    QTest::newRow("middle") << "1 2 3" << 2 << true << 3 << 1;
    QTest::newRow("last on show: nothing after it") << "1 2 3" << 3 << true << 0 << 2;
    QTest::newRow("series ended: Left brings the last back") << "1 2 3" << 3 << false << 0 << 3;
    // With caption 2 hidden, stepping back brings up 2 itself and not 1, while next is 3 either
    // way.
    QTest::newRow("Set Speed hid caption 2") << "1 2 3" << 2 << false << 3 << 2;
    QTest::newRow("missing numbers are stepped over") << "1 3 4" << 1 << true << 3 << 0;
    QTest::newRow("back over a missing number") << "1 3 4" << 3 << true << 0 << 1;
    // Three records make the total 3, so number 4 lies beyond it and nothing follows 2.
    QTest::newRow("records above the total are never reached") << "1 2 4" << 2 << true << 0 << 1;
    QTest::newRow("a repeat raises the total, not the captions") << "1 2 2 3" << 3 << true << 0 << 2;
    // The repeat makes the total 4 although no record has that number; stepping back from there
    // has to land on 3.
    QTest::newRow("on an empty step after the series' end") << "1 2 2 3" << 4 << false << 0 << 3;
    QTest::newRow("no records of the option") << "" << 1 << false << 0 << 0;
}

void TestCaptionControl::nextAndPrevious()
{
    QFETCH(QString, seqs);
    QFETCH(int, current);
    QFETCH(bool, onShow);
    QFETCH(int, next);
    QFETCH(int, previous);
    const QList<CaptionRec> table = option2Records(seqs);
    const CaptionState state = option2State(table, qint16(current));
    QCOMPARE(int(nextCaption(table, state)), next);
    QCOMPARE(int(previousCaption(table, state, onShow)), previous);
}

void TestCaptionControl::keySequences_data()
{
    // Keys on the series "1 2 3", from caption `start` on show. Each key's
    // action reads "stop", "start" or "keep" for the timer, with ">k" when it
    // steps to caption k; "clear" is Replay, Set Speed or Main Menu.
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("timerRunning");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("pausedAtEnd");

    QTest::newRow("pause and resume")
        << 2 << true << QStringList{"space", "space"} << QStringList{"stop", "start"} << false;
    QTest::newRow("steps while paused stay paused")
        << 1 << true << QStringList{"space", "right", "right", "left", "space"}
        << QStringList{"stop", "keep>2", "keep>3", "keep>2", "start"} << false;
    QTest::newRow("steps play on when not paused")
        << 1 << true << QStringList{"right", "left"} << QStringList{"start>2", "start>1"} << false;
    QTest::newRow("at the ends nothing happens")
        << 3 << true << QStringList{"right", "left", "left", "left"}
        << QStringList{"keep", "start>2", "start>1", "keep"} << false;
    // Nothing was running when the pause began, so resuming has no timer to start again. In the
    // next row the step back to 3 puts up a caption whose time must still run, so resuming does
    // start it.
    QTest::newRow("a pause after the end does not restart the timer")
        << 3 << false << QStringList{"space", "space"} << QStringList{"stop", "keep"} << false;
    QTest::newRow("a step while paused after the end is counted on resuming")
        << 3 << false << QStringList{"space", "left", "space"} << QStringList{"stop", "keep>3", "start"}
        << false;
    QTest::newRow("Replay clears the pause")
        << 2 << true << QStringList{"space", "clear", "right"} << QStringList{"stop", "", "start>3"} << false;
    QTest::newRow("paused at the end of the keys")
        << 2 << true << QStringList{"space", "left"} << QStringList{"stop", "keep>1"} << true;
}

void TestCaptionControl::keySequences()
{
    QFETCH(int, start);
    QFETCH(bool, timerRunning);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, actions);
    QFETCH(bool, pausedAtEnd);

    const QList<CaptionRec> table = option2Records(QStringLiteral("1 2 3"));
    PlaybackView view;
    view.state = option2State(table, qint16(start));
    view.timerRunning = timerRunning;
    // A row without a running timer stands for a series that has ended with its last caption gone,
    // so the first Left from 3 gives 3 and not 2.
    view.captionOnShow = timerRunning;
    CaptionControl control;
    QStringList got;
    for (const QString &key : keys) {
        if (key == QLatin1String("clear")) {
            // The view keeps its caption and its stopped timer, so the Right that follows shows
            // that a step without a pause starts the timer: from 2 it reads "start>3".
            control.clearPause();
            got << QString();
            continue;
        }
        // Any word other than "space" and "right" is pressed as Previous, so a new key word needs
        // its own case here.
        const PresenterKey which = key == QLatin1String("space") ? PresenterKey::PauseResume
                                   : key == QLatin1String("right") ? PresenterKey::Next
                                                                   : PresenterKey::Previous;
        const PresenterAction action = control.press(which, table, view);
        QString text = action.timer == PresenterAction::StopTimer    ? QStringLiteral("stop")
                       : action.timer == PresenterAction::StartTimer ? QStringLiteral("start")
                                                                     : QStringLiteral("keep");
        if (action.stepTo > 0) {
            text += QLatin1Char('>') + QString::number(action.stepTo);
            // Without this the next key would step from the old caption: "right", "right" from 1
            // would give 2 twice.
            view.state.CurrentSeq = action.stepTo;
            view.captionOnShow = true;
        }
        // KeepTimer must leave the flag as it was, since the control reads it again at the next
        // key.
        if (action.timer != PresenterAction::KeepTimer)
            view.timerRunning = action.timer == PresenterAction::StartTimer;
        got << text;
    }
    QCOMPARE(got, actions);
    QCOMPARE(control.paused(), pausedAtEnd);
}

// No GUI application is created, so the test runs without a display. The .moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCaptionControl)
#include "tst_captioncontrol.moc"
