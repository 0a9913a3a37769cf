/*
 * Runs the caption state machine tick by tick and compares what the window would do with a script
 * written as text. processCaptionsStep() advances a CaptionState and returns what to do;
 * PlaybackScript carries that out, logs it and writes the new hold and count back into the same
 * state for the next tick. The viewer's events only change CurrentSeq, the total or the timer and
 * leave TickCount alone, which explains most of the odd timings in the rows. A separate table
 * checks holdSecondsFor(), which limits the hold.
 */
#include "playback.h"

#include <QMap>
#include <QStringList>
#include <QTest>

namespace {

struct ScriptRecord
{
    qint16 seq = 0;
    qint16 hold = 0;
};

// "1:5 2:5" is the current option's records in table order, as seq:hold.
QList<ScriptRecord> parseRecords(const QString &text)
{
    QList<ScriptRecord> records;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        // An entry needs its colon: at(1) is out of range without one.
        records.append({qint16(parts.at(0).toInt()), qint16(parts.at(1).toInt())});
    }
    return records;
}

// "replay@45 menu@25" is what the viewer does just before the given tick.
QMap<int, QStringList> parseEvents(const QString &text)
{
    // QMap keeps its keys sorted, so lastKey() is the latest tick with an event. Events of one
    // tick stay in the order written.
    QMap<int, QStringList> events;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('@'));
        events[parts.at(1).toInt()].append(parts.at(0));
    }
    return events;
}

// The main window's side of a tick, reduced to what the state machine can
// see: DisplayCaption takes the first record of the sequence number and, only
// when there is one, sets the hold and restarts the count.
class PlaybackScript
{
public:
    PlaybackScript(const QList<ScriptRecord> &records, qint16 speedAdjust)
        : m_records(records), m_speedAdjust(speedAdjust)
    {
    }

    CaptionState state;
    bool timerEnabled = false;
    QStringList log;

    // TickCount and HoldSeconds stay as they were, so the lead-in goes on from an old count:
    // starting at 18, the first caption comes at tick 2 and not at 20.
    void openOptionScreen()
    {
        state.CurrentSeq = 0;
        // This is the number of records, not the highest sequence number. Records 1, 2 and 4 give
        // 3, so playback ends at 3 and record 4 is not shown.
        state.OptionCaptionTotal = qint16(m_records.size());
        timerEnabled = true;
    }
    void replay()
    {
        state.CurrentSeq = 0;
        timerEnabled = true;
    }
    // Only the timer stops. The sequence number and the count are kept until the option is opened
    // again.
    void mainMenu() { timerEnabled = false; }

    void tick(int number)
    {
        // The step changes state in place, so displayCaption() below already finds the new
        // CurrentSeq.
        const PlaybackStep step = processCaptionsStep(state);
        if (step.shrinkCaption)
            log << QStringLiteral("%1:shrink").arg(number);
        if (step.stopTimer) {
            log << QStringLiteral("%1:stop").arg(number);
            timerEnabled = false;
        }
        if (step.displayCaption)
            displayCaption(number);
    }

private:
    void displayCaption(int number)
    {
        // The search ends at the first match, so of "2:1 2:7" the second record is passed over and
        // the hold is 1.
        for (const ScriptRecord &record : m_records) {
            if (record.seq == state.CurrentSeq) {
                log << QStringLiteral("%1:show%2").arg(number).arg(state.CurrentSeq);
                state.HoldSeconds = holdSecondsFor(record.hold, m_speedAdjust);
                state.TickCount = 0;
                return;
            }
        }
        // Without a record the old hold and count remain. After a caption that has run its time
        // they are already used up, so the next step follows one tick later, as in "40:none3
        // 41:shrink".
        log << QStringLiteral("%1:none%2").arg(number).arg(state.CurrentSeq);
    }

    QList<ScriptRecord> m_records;
    qint16 m_speedAdjust;
};

} // namespace

class TestPlayback : public QObject
{
    Q_OBJECT

private slots:
    void tickScript_data();
    void tickScript();
    void holdSeconds_data();
    void holdSeconds();
};

void TestPlayback::tickScript_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<int>("startTickCount");
    QTest::addColumn<int>("startHoldSeconds");
    QTest::addColumn<int>("speedAdjust");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("finalSeq");

    // The option screen opens just before tick 1. Log entries are
    // tick:what, in the order the window performs them.
    QTest::newRow("one caption") << "1:5" << 0 << 0 << 0 << ""
                                 << "20:show1 70:shrink 70:stop" << 1;
    QTest::newRow("hold 1 stays 10 ticks") << "1:1 2:1" << 0 << 0 << 0 << ""
                                           << "20:show1 30:shrink 30:show2 40:shrink 40:stop" << 2;
    QTest::newRow("lead-in counts on from 18") << "1:5" << 18 << 5 << 0 << ""
                                               << "2:show1 52:shrink 52:stop" << 1;
    QTest::newRow("lead-in counts on from 19") << "1:5" << 19 << 5 << 0 << ""
                                               << "1:show1 51:shrink 51:stop" << 1;
    QTest::newRow("lead-in from a saturated count") << "1:5" << 32767 << 5 << 0 << ""
                                                    << "1:show1 51:shrink 51:stop" << 1;
    QTest::newRow("replay during lead-in") << "1:5" << 0 << 0 << 0 << "replay@10"
                                           << "20:show1 70:shrink 70:stop" << 1;
    // Ticks 21 to 24 have brought the count to 4. Replay keeps it, so the lead-in needs 16 more
    // ticks, 25 to 40.
    QTest::newRow("replay after 4 ticks in view")
        << "1:5 2:5" << 0 << 0 << 0 << "replay@25"
        << "20:show1 40:show1 90:shrink 90:show2 140:shrink 140:stop" << 2;
    QTest::newRow("replay after 19 ticks in view")
        << "1:5 2:5" << 0 << 0 << 0 << "replay@40"
        << "20:show1 40:show1 90:shrink 90:show2 140:shrink 140:stop" << 2;
    // The caption stopped with the count at 10, so the lead-in needs ten more ticks, 40 to 49.
    // With hold 2 the count is already 20 and the caption returns on the first tick.
    QTest::newRow("replay after the end, hold 1")
        << "1:1" << 0 << 0 << 0 << "replay@40"
        << "20:show1 30:shrink 30:stop 49:show1 59:shrink 59:stop" << 1;
    QTest::newRow("replay after the end, hold 2")
        << "1:2" << 0 << 0 << 0 << "replay@60"
        << "20:show1 40:shrink 40:stop 60:show1 80:shrink 80:stop" << 1;
    // The count stands at 4 when the timer stops at 25. Ticks 40 to 55 add the 16 that are left.
    QTest::newRow("main menu during a hold, then the option again")
        << "1:5" << 0 << 0 << 0 << "menu@25 option@40"
        << "20:show1 55:show1 105:shrink 105:stop" << 1;
    QTest::newRow("gap: 1 2 4")
        << "1:1 2:1 4:1" << 0 << 0 << 0 << ""
        << "20:show1 30:shrink 30:show2 40:shrink 40:none3 41:shrink 41:stop" << 3;
    QTest::newRow("repeat: 1 2 2 3")
        << "1:1 2:1 2:7 3:1" << 0 << 0 << 0 << ""
        << "20:show1 30:shrink 30:show2 40:shrink 40:show3 50:shrink 50:none4 51:shrink 51:stop"
        << 4;
    // No hold was set before, so HoldSeconds is 0 and the next tick moves on. In the row after
    // this one the old hold of 5 lasts until the count reaches 50.
    QTest::newRow("missing 1, no caption shown before")
        << "2:1 3:1" << 0 << 0 << 0 << ""
        << "20:none1 21:shrink 21:show2 31:shrink 31:stop" << 2;
    QTest::newRow("missing 1, after a 5-second caption")
        << "2:1 3:1" << 0 << 5 << 0 << ""
        << "20:none1 50:shrink 50:show2 60:shrink 60:stop" << 2;
    QTest::newRow("option without records") << "" << 0 << 0 << 0 << ""
                                            << "20:none1 21:shrink 21:stop" << 1;
    QTest::newRow("speed -4") << "1:2" << 0 << 0 << -4 << ""
                              << "20:show1 30:shrink 30:stop" << 1;
    QTest::newRow("speed +3") << "1:2" << 0 << 0 << 3 << ""
                              << "20:show1 70:shrink 70:stop" << 1;
    // The hold is cut to 3276 s, or 32760 ticks, so that the count fits in a qint16. 20 + 32760
    // gives 32780.
    QTest::newRow("longest hold keeps within 16 bits")
        << "1:32767" << 0 << 0 << 0 << ""
        << "20:show1 32780:shrink 32780:stop" << 1;
}

void TestPlayback::tickScript()
{
    QFETCH(QString, records);
    QFETCH(int, startTickCount);
    QFETCH(int, startHoldSeconds);
    QFETCH(int, speedAdjust);
    QFETCH(QString, events);
    QFETCH(QString, expected);
    QFETCH(int, finalSeq);

    PlaybackScript script(parseRecords(records), qint16(speedAdjust));
    script.state.CurrentOption = 2;
    // The starting count and hold stand for what an earlier screen left behind. Setting them
    // before the screen opens works because openOptionScreen() does not reset them.
    script.state.TickCount = qint16(startTickCount);
    script.state.HoldSeconds = qint16(startHoldSeconds);
    script.openOptionScreen();

    const QMap<int, QStringList> eventsAt = parseEvents(events);
    const int lastEvent = eventsAt.isEmpty() ? 0 : eventsAt.lastKey();
    // This has to stay above 32780, the end of the longest row.
    constexpr int tickLimit = 40000;
    int tick = 1;
    for (; tick <= tickLimit; ++tick) {
        for (const QString &event : eventsAt.value(tick)) {
            if (event == QLatin1String("replay"))
                script.replay();
            else if (event == QLatin1String("menu"))
                script.mainMenu();
            else if (event == QLatin1String("option"))
                script.openOptionScreen();
            else
                QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
        }
        // A stopped timer ends the run only when no event is left: with "menu@25 option@40" the
        // loop has to pass through the pause. If it never breaks, tick ends at 40001 and the check
        // below fails.
        if (script.timerEnabled)
            script.tick(tick);
        else if (tick >= lastEvent)
            break;
    }
    QVERIFY2(tick <= tickLimit, "the timer never stopped");

    QCOMPARE(script.log.join(QLatin1Char(' ')), expected);
    QCOMPARE(script.state.CurrentSeq, qint16(finalSeq));
}

void TestPlayback::holdSeconds_data()
{
    QTest::addColumn<int>("hold");
    QTest::addColumn<int>("speedAdjust");
    QTest::addColumn<int>("expected");

    QTest::newRow("script hold") << 5 << 0 << 5;
    QTest::newRow("hold 0 is 1 second") << 0 << 0 << 1;
    QTest::newRow("negative hold is 1 second") << -7 << 0 << 1;
    QTest::newRow("2 at speed -4") << 2 << -4 << 1;
    QTest::newRow("2 at speed +3") << 2 << 3 << 5;
    QTest::newRow("largest whose tenfold fits") << 3276 << 0 << 3276;
    // Ten times 3277 is 32770, just above the qint16 limit of 32767, so the hold is kept at 3276.
    QTest::newRow("one more is held back") << 3277 << 0 << 3276;
    // 32767 + 3 has to be added in a wider type. Wrapped to 16 bits it would be negative and come
    // out as 1; the next row checks the lower end in the same way.
    QTest::newRow("sum beyond 16 bits") << 32767 << 3 << 3276;
    QTest::newRow("sum below 16 bits") << -32768 << -4 << 1;
}

void TestPlayback::holdSeconds()
{
    QFETCH(int, hold);
    QFETCH(int, speedAdjust);
    QFETCH(int, expected);

    QCOMPARE(holdSecondsFor(qint16(hold), qint16(speedAdjust)), qint16(expected));
}

QTEST_GUILESS_MAIN(TestPlayback)
#include "tst_playback.moc"
