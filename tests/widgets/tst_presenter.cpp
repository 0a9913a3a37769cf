/*
 * Drives the menu window and its Presenter with key presses, clicks and menu items, and checks
 * pausing, stepping through captions and the unattended walk. Before a test runs, init() writes a
 * caption file and two pictures into a new installation and sets the clock to 0; start() then
 * opens a window on them. Time is simulated: tests call Timer1_Timer() themselves for caption
 * ticks, and the walk reads m_now, which moves only by hand. Each test creates its window before
 * its Presenter, so the Presenter built on that window is destroyed first.
 */
#include "atmenu.h"
#include "atmenuprobe.h"
#include "fakeplatform.h"
#include "captionlayout.h"
#include "installation.h"
#include "picturebox.h"
#include "presenter.h"
#include "rounding.h"
#include "timeatdef.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QImage>
#include <QTimer>
#include <QTest>

#include <memory>

namespace {

// The first number of a record is its option, the second the caption's place within that option
// and the last its hold in seconds: 2,2,0,0,4 is caption 2 of option 2, held for 4. The holds
// differ so that a test can tell whose hold is in force.
const QByteArray ThreeCaptions = "2,1,0,0,3\r\nOne\r\n2,2,0,0,4\r\nTwo\r\n2,3,0,0,5\r\nThree\r\n"
                                 "3,1,0,0,1\r\nOnly\r\n";

// An empty string stands for a hidden caption box. Only the first printed line is returned, so
// captions compared through this must be one line long.
QString shownCaption(const ATMENU &w)
{
    // Every widening step prints the caption again.
    return probe(w).picture(3)->isHidden() ? QString() : probe(w).picture(3)->printedText().section(QLatin1Char('\n'), 0, 0);
}

} // namespace

class TestPresenter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysPauseAndStepOnOptionScreen();
    void keysDoNothingOffOptionScreen();
    void playbackItemsClearThePause();
    void pauseMarkGoesUnderSetSpeed();
    void stepDuringWideningTakesItsTurn();
    void newTableReplaysAndClearsThePause();
    void kioskWalksAndViewerTakesOver_data();
    void kioskWalksAndViewerTakesOver();

private:
    std::unique_ptr<ATMENU> start();
    void tickUntilCaption(ATMENU &w, const QString &caption);

    std::unique_ptr<Installation> m_install;
    FakePlatform m_platform;
    TimeAtDef m_settings;
    qint64 m_now = 0;
};

// Qt Test runs this before each test function and each data row. Assigning a new FakePlatform also
// drops an onProcessEvents callback left by a test that stopped early. The installation has to
// exist before its path is handed to the platform.
void TestPresenter::init()
{
    m_install = std::make_unique<Installation>();
    m_platform = FakePlatform();
    m_platform.directory = m_install->dir.path();
    m_settings = TimeAtDef();
    m_now = 0;
    m_install->write(QStringLiteral("CAPTXT.DAT"), ThreeCaptions);
    for (const int option : {2, 3})
        m_install->picture(option, QSize(64, 40));
}

void TestPresenter::cleanup()
{
    m_install.reset();
}

std::unique_ptr<ATMENU> TestPresenter::start()
{
    auto window = std::make_unique<ATMENU>(m_platform, m_settings);
    window->show();
    // Calls queued to the window while it was built and shown are dropped, so none of them runs in
    // the middle of a test. The kiosk test calls Intro() itself at the moment it needs.
    QCoreApplication::removePostedEvents(window.get(), QEvent::MetaCall);
    return window;
}

void TestPresenter::tickUntilCaption(ATMENU &w, const QString &caption)
{
    // The limit of 200 ticks makes a caption that never appears end in a failed comparison instead
    // of an endless loop.
    for (int i = 0; i < 200 && shownCaption(w) != caption; ++i)
        w.Timer1_Timer();
    QCOMPARE(shownCaption(w), caption);
}

void TestPresenter::keysPauseAndStepOnOptionScreen()
{
    auto w = start();
    Presenter presenter(*w, m_platform, std::nullopt, [this] { return m_now; });
    probe(w).chooseMenuItem("Employees");
    tickUntilCaption(*w, "One");

    QTest::keyClick(w.get(), Qt::Key_Space);
    QVERIFY(presenter.paused());
    QVERIFY(!probe(w).timer()->isActive());
    QCOMPARE(shownCaption(*w), QStringLiteral("One"));

    // Stepping while paused: at once, and the pause holds.
    QTest::keyClick(w.get(), Qt::Key_Right);
    QCOMPARE(shownCaption(*w), QStringLiteral("Two"));
    QCOMPARE(int(probe(w).captionState().CurrentSeq), 2);
    QCOMPARE(int(probe(w).captionState().HoldSeconds), 4);
    QTest::keyClick(w.get(), Qt::Key_Left);
    QCOMPARE(shownCaption(*w), QStringLiteral("One"));
    QTest::keyClick(w.get(), Qt::Key_Left); // the first: nothing before it
    QCOMPARE(shownCaption(*w), QStringLiteral("One"));
    QVERIFY(presenter.paused());
    QVERIFY(!probe(w).timer()->isActive());

    QTest::keyClick(w.get(), Qt::Key_Space);
    QVERIFY(!presenter.paused());
    QVERIFY(probe(w).timer()->isActive());
    QCOMPARE(int(probe(w).captionState().TickCount), 0); // the step gave caption 1 a fresh hold

    QTest::keyClick(w.get(), Qt::Key_Right);
    QTest::keyClick(w.get(), Qt::Key_Right);
    QCOMPARE(shownCaption(*w), QStringLiteral("Three"));
    QTest::keyClick(w.get(), Qt::Key_Right); // the last: nothing after it
    QCOMPARE(shownCaption(*w), QStringLiteral("Three"));
    QVERIFY(probe(w).timer()->isActive());

    // A pause keeps the count where it stood.
    for (int i = 0; i < 7; ++i)
        w->Timer1_Timer();
    QTest::keyClick(w.get(), Qt::Key_Space);
    QTest::keyClick(w.get(), Qt::Key_Space);
    // The step to the third caption started its count at 0 and the key press with nothing after it
    // left that alone, so seven ticks give exactly 7.
    QCOMPARE(int(probe(w).captionState().TickCount), 7);
}

void TestPresenter::keysDoNothingOffOptionScreen()
{
    auto w = start();
    Presenter presenter(*w, m_platform, std::nullopt, [this] { return m_now; });
    // A copy, not a reference: the comparison below needs the state as it was before the keys.
    const CaptionState before = probe(w).captionState();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(w.get(), key);
    QVERIFY(!presenter.paused());
    QCOMPARE(probe(w).captionState().CurrentSeq, before.CurrentSeq);
    QVERIFY(probe(w).picture(3)->isHidden());
    QVERIFY(!probe(w).timer()->isActive());
}

void TestPresenter::playbackItemsClearThePause()
{
    auto w = start();
    Presenter presenter(*w, m_platform, std::nullopt, [this] { return m_now; });
    probe(w).chooseMenuItem("Employees");
    tickUntilCaption(*w, "One");

    QTest::keyClick(w.get(), Qt::Key_Space);
    probe(w).chooseMenuItem("Replay");
    QVERIFY(!presenter.paused());
    QVERIFY(probe(w).timer()->isActive());

    QTest::keyClick(w.get(), Qt::Key_Space);
    probe(w).chooseMenuItem("MainMenu");
    QVERIFY(!presenter.paused());
    probe(w).chooseMenuItem("Employees");
    QVERIFY(probe(w).timer()->isActive());
    QTest::keyClick(w.get(), Qt::Key_Space); // pauses, not resumes
    QVERIFY(presenter.paused());
    QVERIFY(!probe(w).timer()->isActive());
}

void TestPresenter::pauseMarkGoesUnderSetSpeed()
{
    auto w = start();
    Presenter presenter(*w, m_platform, std::nullopt, [this] { return m_now; });
    probe(w).chooseMenuItem("Employees");
    tickUntilCaption(*w, "One");
    QTest::keyClick(w.get(), Qt::Key_Space);
    const auto *mark = w->findChild<QWidget *>(QStringLiteral("PauseMark"));
    QVERIFY(mark && mark->isVisible());

    // The captions stand still under the dialog until Replay: the mark,
    // which says a presenter holds them, is not drawn meanwhile.
    bool markWhileOpen = true;
    // Queued before the menu item is chosen, because that call returns only once the dialog is
    // closed; the dialog's own event loop runs this and clicks the button that closes it.
    QTimer::singleShot(0, [&] {
        markWhileOpen = mark->isVisible();
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
    probe(w).chooseMenuItem("SetSpeed");
    // The flag starts as true, so this also fails if the queued check never ran.
    QVERIFY(!markWhileOpen);
    QVERIFY(!mark->isVisible());
    QVERIFY(!presenter.paused());
}

void TestPresenter::stepDuringWideningTakesItsTurn()
{
    auto w = start();
    Presenter presenter(*w, m_platform, std::nullopt, [this] { return m_now; });
    probe(w).chooseMenuItem("Employees");
    probe(w).captionState().TickCount = 19; // the next tick ends the lead-in
    int passes = 0;
    m_platform.onProcessEvents = [&] {
        if (++passes == 2)
            QTest::keyClick(w.get(), Qt::Key_Right); // while caption 1 widens
    };
    w->Timer1_Timer();
    // The callback refers to local variables of this test, while the platform outlives them.
    m_platform.onProcessEvents = {};

    // Caption 1's widening ended after the pass that took the key; caption 2
    // then widened whole, with its own hold, not the one caption 1's step
    // set after it.
    PictureBox *box = probe(w).picture(3);
    // The expected steps are worked out from the measured width of the second caption. If the
    // series had 10 widths, there would be 12 passes: two for the first caption and 10 for the
    // second.
    const std::vector<qint32> two = captionWidenSeries(roundToInt32(box->textWidth(QStringLiteral("Two"))));
    QCOMPARE(passes, 2 + int(two.size()));
    QCOMPARE(shownCaption(*w), QStringLiteral("Two"));
    QCOMPARE(int(probe(w).captionState().CurrentSeq), 2);
    QCOMPARE(int(probe(w).captionState().HoldSeconds), 4);
    QCOMPARE(int(probe(w).captionState().TickCount), 0);
}

void TestPresenter::newTableReplaysAndClearsThePause()
{
    auto w = start();
    Presenter presenter(*w, m_platform, std::nullopt, [this] { return m_now; });
    probe(w).chooseMenuItem("Employees");
    tickUntilCaption(*w, "Two");
    QTest::keyClick(w.get(), Qt::Key_Space);
    QVERIFY(presenter.paused());

    QList<CaptionRec> table = w->captionTable();
    table[0].Text = QStringLiteral("Uno");
    w->replaceCaptionTable(table);
    // No tick is needed: replacing the table starts again from the first caption at once, although
    // the second was showing and paused.
    QCOMPARE(shownCaption(*w), QStringLiteral("Uno"));
    QVERIFY(!presenter.paused());
    QVERIFY(probe(w).timer()->isActive());
}

void TestPresenter::kioskWalksAndViewerTakesOver_data()
{
    QTest::addColumn<bool>("click");
    QTest::newRow("a key") << false;
    QTest::newRow("a click") << true;
}

void TestPresenter::kioskWalksAndViewerTakesOver()
{
    QFETCH(bool, click);
    auto w = start();
    Presenter presenter(*w, m_platform, WalkEnd::Never, [this] { return m_now; });
    // Moves the clock in steps of 100 ms and polls after each, so a change in the walk shows up at
    // the first step that reaches its time.
    auto wait = [&](qint64 ms) {
        for (qint64 end = m_now + ms; m_now < end;) {
            m_now += 100;
            presenter.pollWalk();
        }
    };

    wait(5000);
    QVERIFY(!w->stageView().onOptionScreen); // not before the introduction is over
    w->Intro();
    wait(1000); // the walk's first look finds the introduction over; a second later it opens
    QVERIFY(!w->stageView().onOptionScreen);
    // The first look after Intro() is at 5100 ms, so the option opens at 6100, not at 6000.
    wait(100);
    QVERIFY(w->stageView().onOptionScreen);
    QCOMPARE(int(probe(w).captionState().CurrentOption), 2);

    // The clock stands still in this loop; the walk first sees the captions finished at 6200 ms
    // and closes the option at 8200.
    while (probe(w).timer()->isActive()) // the captions play once
        w->Timer1_Timer();
    wait(2000); // counted from the first look that finds the captions over
    QVERIFY(w->stageView().onOptionScreen);
    wait(100);
    QVERIFY(!w->stageView().onOptionScreen);
    wait(900);
    QVERIFY(!w->stageView().onOptionScreen);
    // This second counts from the closing itself: 8200 to 9200 ms.
    wait(100);
    QCOMPARE(int(probe(w).captionState().CurrentOption), 3);
    QVERIFY(w->stageView().onOptionScreen);
    QVERIFY(presenter.walking());

    if (click)
        QTest::mouseClick(probe(w).clientArea(), Qt::LeftButton, {}, QPoint(5, 5));
    else
        QTest::keyClick(w.get(), Qt::Key_A);
    QVERIFY(!presenter.walking());
    while (probe(w).timer()->isActive())
        w->Timer1_Timer();
    // Idle time counts from the key or click at 9200 ms, as playing the captions out did not move
    // the clock.
    wait(KioskWalk::IdleMs - 100);
    QVERIFY(w->stageView().onOptionScreen); // left in the viewer's hands
    QCOMPARE(int(probe(w).captionState().CurrentOption), 3);
    wait(100);
    QVERIFY(!w->stageView().onOptionScreen);
    QVERIFY(presenter.walking());
}

QTEST_MAIN(TestPresenter)
#include "tst_presenter.moc"
