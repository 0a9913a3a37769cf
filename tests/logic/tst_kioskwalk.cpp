/*
 * Drives a KioskWalk with a scripted viewer and a fake clock, and compares what the walk did, and
 * when, with an expected log. In a tick, Stand first brings its WalkView up to date, then plays
 * the viewer's events, then polls the walk, logs the action and applies it, so the next poll sees
 * the result. The walk and the simulated viewer change the same view, but only input is reported
 * to the walk directly. The closing and the viewer's events have to be set before runUntil(),
 * because the clock only moves forward.
 */
#include "kioskwalk.h"

#include <QMultiMap>
#include <QStringList>
#include <QTest>

namespace {

// A stand the walk looks at every 100 ms of a fake clock. Each option
// screen's captions play for PlayMs; the introduction ends at 500 ms.
class Stand
{
public:
    static constexpr qint64 PlayMs = 5000;

    explicit Stand(QList<qint16> options, WalkEnd end = WalkEnd::Never) : walk(std::move(options), end) {}

    KioskWalk walk;
    // What Quit leads to, 1500 ms later: "shows" the closing text, "stops"
    // for want of it.
    QString closing = QStringLiteral("shows");
    QStringList log; // "when what", for what the walk did

    // "3000:input 3000:open5" is what the viewer does, and when: input (a key
    // or a click), menu (Main Menu), openN (option N), dialog, nodialog.
    void viewer(const QString &events)
    {
        // Event times are matched exactly against a clock that reads 100, 200, 300 and so on, so
        // an event at 0 or at 3050 would not take place.
        for (const QString &event : events.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            m_events.insert(event.section(QLatin1Char(':'), 0, 0).toLongLong(),
                            event.section(QLatin1Char(':'), 1));
    }

    void runUntil(qint64 end)
    {
        // The clock stops at the first multiple of 100 that is not below end. That tick is still
        // polled, so an action due exactly at end is in the log.
        while (m_now < end) {
            m_now += 100;
            if (m_now == 500)
                m_view.introDone = m_view.onMainMenu = true;
            if (m_view.onOptionScreen && m_now >= m_playUntil)
                m_view.playing = false;
            // 0 means that Quit has not come yet. With Quit at 17500 the closing is decided at
            // 19000, ahead of that tick's poll, so the walk can react at 19000 itself.
            if (m_closingAt > 0 && m_now >= m_closingAt) {
                m_view.closingShown = closing == QLatin1String("shows");
                m_view.closingStopped = !m_view.closingShown;
            }
            // QMultiMap returns the values of one key newest first. Going through them backwards
            // restores the written order, which matters for "4000:input 4000:open7".
            const QStringList due = m_events.values(m_now);
            for (auto it = due.crbegin(); it != due.crend(); ++it)
                viewerDoes(*it);
            // Polling after the viewer's events lets the walk answer in the same tick: a dialog
            // closed at 12000 gives a menu at 12000.
            const WalkAction action = walk.poll(m_now, m_view);
            if (action.kind == WalkAction::OpenOption) {
                log << QStringLiteral("%1 open%2").arg(m_now).arg(action.option);
                open(action.option);
            } else if (action.kind == WalkAction::MainMenu) {
                log << QStringLiteral("%1 menu").arg(m_now);
                mainMenu();
            } else if (action.kind == WalkAction::Quit) {
                log << QStringLiteral("%1 quit").arg(m_now);
                m_view.onMainMenu = false;
                m_closingAt = m_now + 1500;
            } else if (action.kind == WalkAction::Done) {
                log << QStringLiteral("%1 done").arg(m_now);
            } else if (action.kind == WalkAction::Finished) {
                log << QStringLiteral("%1 finished").arg(m_now);
            }
        }
    }

private:
    // Serves the walk and the viewer alike, so a screen opened by hand also plays for PlayMs:
    // opened at 300, it plays until 5300.
    void open(qint16 option)
    {
        m_view.onOptionScreen = true;
        m_view.onMainMenu = false;
        m_view.option = option;
        m_view.playing = true;
        m_playUntil = m_now + PlayMs;
    }
    void mainMenu()
    {
        m_view.onOptionScreen = m_view.playing = false;
        m_view.onMainMenu = true;
    }
    // What no other branch recognises ends in the last one, where only "nodialog" sets free. A
    // misspelt event would therefore act as a dialog.
    void viewerDoes(const QString &what)
    {
        if (what == QLatin1String("input"))
            walk.viewerInput(m_now);
        else if (what == QLatin1String("menu"))
            mainMenu();
        else if (what.startsWith(QLatin1String("open")))
            open(qint16(what.mid(4).toInt()));
        else
            m_view.free = what == QLatin1String("nodialog");
    }

    // Both values go in by position, so they depend on the order of members in WalkView.
    WalkView m_view{false, true};
    qint64 m_now = 0;
    qint64 m_playUntil = 0;
    qint64 m_closingAt = 0;
    QMultiMap<qint64, QString> m_events;
};

} // namespace

class TestKioskWalk : public QObject
{
    Q_OBJECT

private slots:
    void walksEveryScreenInMenuOrderAndAgain();
    void viewerTakesOverAndWalkResumes_data();
    void viewerTakesOverAndWalkResumes();
    void walkEnds_data();
    void walkEnds();
};

void TestKioskWalk::walksEveryScreenInMenuOrderAndAgain()
{
    Stand stand({2, 3, 5});
    // The next action would be due at 32500, so the log holds one full round and the first screen
    // of the second.
    stand.runUntil(26000);
    // A second on the main menu after the introduction; each screen plays
    // its 5 s, stays 2 s more, Main Menu, a second on the menu, the next.
    QCOMPARE(stand.log, (QStringList{"1500 open2", "8500 menu", "9500 open3", "16500 menu",
                                     "17500 open5", "24500 menu", "25500 open2"}));
    QVERIFY(stand.walk.walking());
}

void TestKioskWalk::viewerTakesOverAndWalkResumes_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<qint64>("until");
    QTest::addColumn<QStringList>("log"); // what the walk did after its first screen

    QTest::newRow("a key on the walk's screen: it stays, then the next screen")
        << "3000:input" << qint64(125000) << QStringList{"123000 menu", "124000 open3"};
    QTest::newRow("back on the main menu: the next screen at once")
        << "3000:input 3000:menu" << qint64(125000) << QStringList{"123000 open3"};
    // Option 7 is the last of the four in this test, so the walk wraps round to 2.
    QTest::newRow("a screen chosen by hand: the walk goes on after it")
        << "3000:input 3000:menu 4000:input 4000:open7" << qint64(126000)
        << QStringList{"124000 menu", "125000 open2"};
    // The last input comes 119900 ms after the one before, one tick short of the walk resuming.
    // 179900 + 120000 gives 299900.
    QTest::newRow("every input starts the two minutes again")
        << "3000:input 60000:input 179900:input" << qint64(301000)
        << QStringList{"299900 menu", "300900 open3"};
    QTest::newRow("input during the introduction")
        << "200:input" << qint64(121000) << QStringList{"120200 open2"};
    // The screen stops playing at 6500 and would be left at 8500. The wait has run out by 12000,
    // so the answer releases the walk at once.
    QTest::newRow("a question holds the walk until it is answered")
        << "7000:dialog 12000:nodialog" << qint64(13500) << QStringList{"12000 menu", "13000 open3"};
    QTest::newRow("a dialog left open holds the resumed walk")
        << "3000:input 3000:menu 50000:dialog 200000:nodialog" << qint64(201000)
        << QStringList{"200000 open3"};
}

void TestKioskWalk::viewerTakesOverAndWalkResumes()
{
    QFETCH(QString, viewer);
    QFETCH(qint64, until);
    QFETCH(QStringList, log);
    Stand stand({2, 3, 5, 7});
    stand.viewer(viewer);
    stand.runUntil(until);
    // The rows leave out the opening entry they share. With input during the introduction it is
    // missing, so it is removed only when present.
    if (!stand.log.isEmpty() && stand.log.first() == QLatin1String("1500 open2"))
        stand.log.removeFirst();
    QCOMPARE(stand.log, log);
    QVERIFY(stand.walk.walking());
}

void TestKioskWalk::walkEnds_data()
{
    QTest::addColumn<WalkEnd>("end");
    QTest::addColumn<QString>("events"); // as viewer(): a screen opened from the command line
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QStringList>("log");

    // After option 3, the last of the round, the second on the menu ends in Quit instead of option
    // 2. The text shows at 19000 and Done follows 6 s later.
    QTest::newRow("a tour: one round, Quit after the last menu beat, Done once the text has been read")
        << WalkEnd::QuitAfterRound << "" << "shows"
        << QStringList{"1500 open2", "8500 menu", "9500 open3", "16500 menu", "17500 quit", "25000 done"};
    QTest::newRow("a tour whose closing cannot finish")
        << WalkEnd::QuitAfterRound << "" << "stops"
        << QStringList{"1500 open2", "8500 menu", "9500 open3", "16500 menu", "17500 quit", "19000 finished"};
    // The viewer opened this screen, so the log has no open entry. 300 + 5000 of play + 2000 of
    // lingering gives 7300.
    QTest::newRow("one screen from the command line: over once it has lingered")
        << WalkEnd::AfterOneScreen << "300:open3" << "shows" << QStringList{"7300 finished"};
    QTest::newRow("a stand started on a screen goes on after it")
        << WalkEnd::Never << "300:open3" << "shows" << QStringList{"7300 menu", "8300 open2", "15300 menu"};
}

void TestKioskWalk::walkEnds()
{
    QFETCH(WalkEnd, end);
    QFETCH(QString, events);
    QFETCH(QString, closing);
    QFETCH(QStringList, log);
    Stand stand({2, 3}, end);
    stand.closing = closing;
    stand.viewer(events);
    stand.runUntil(30000);
    // A walk without an end is still going at 30000 and logs more than its row lists, so only the
    // beginning is compared.
    QCOMPARE(stand.log.mid(0, log.size()), log);
    QCOMPARE(stand.walk.walking(), end == WalkEnd::Never);
    if (end != WalkEnd::Never)
        QCOMPARE(stand.log.size(), log.size()); // nothing after the end
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the definition.
QTEST_GUILESS_MAIN(TestKioskWalk)
#include "tst_kioskwalk.moc"
