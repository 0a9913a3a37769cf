/*
 * Drives the main window through its introduction, option screens, caption playback and closing,
 * with a fake platform in place of the system and a temporary folder in place of the installed
 * files. A test writes the scripts and pictures it needs, creates the window, then acts through
 * its handlers or the probe and checks the window and what the platform recorded. The fake clock
 * moves only as the code waits, and the tests make ticks by calling Timer1_Timer directly. Code
 * that must run in the middle of an animation is hung into the platform's onProcessEvents, which
 * runs whenever events are let through.
 */
#include "atmenu.h"
#include "atmenuprobe.h"
#include "speed.h"
#include "captionlayout.h"
#include "drawing.h"
#include "fakeplatform.h"
#include "installation.h"
#include "picturebox.h"
#include "rounding.h"
#include "timeatdef.h"
#include "windowgeometry.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <memory>

namespace {

// Builds the bytes of a caption script, ending each line with CR LF. The tests give two lines per
// caption: five numbers, beginning with the option and the caption's place in its series and
// ending with the seconds to hold it, then the text, in which # marks a line break.
QByteArray script(std::initializer_list<const char *> lines)
{
    QByteArray bytes;
    for (const char *line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

} // namespace

class TestATMENU : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAtDesignSizeCentred();
    void startsWithPreparedMenus();
    void fillsStatusBar();
    void movesPointerWithEvenRounding_data();
    void movesPointerWithEvenRounding();
    void optionItemSetsHelpAndOption_data();
    void optionItemSetsHelpAndOption();

    void introPlaysOptionZeroInOrder();
    void introWithoutScriptIsFiveSilentWaits();
    void captionWideningStops_data();
    void captionWideningStops();
    void captionsArePacedByTime_data();
    void captionsArePacedByTime();
    void revealAndClosingArePacedByTime();

    void optionScreenAndMainMenuRoundTrip();
    void startsOnOptionWithoutIntroduction();
    void brokenPictureEndsTheProgram_data();
    void brokenPictureEndsTheProgram();
    void ticksNeverNest();

    void closeRequests_data();
    void closeRequests();
    void closeDownShowsClosingText_data();
    void closeDownShowsClosingText();
    void missingClosingTextLetsQuitEndTheProgram();
    void doneNarrowsAndEnds();
    void setSpeedStopsPlaybackUntilReplay();
    void aboutKeepsHelpNumber();
    void contextHelpShowsCurrentTopic();

private:
    std::unique_ptr<ATMENU> start();

    std::unique_ptr<Installation> m_install;
    // The windows keep using this object and m_settings after construction, so tests can change
    // either later, as with the refresh interval or CaptionSpeedAdjust. Both live in the test
    // class and so outlast the windows, which are local to the tests.
    FakePlatform m_platform;
    TimeAtDef m_settings;
};

// Qt Test calls this before every test and every data row. Assigning a new platform also drops the
// callbacks left by the row before, whose lambdas refer to local variables that no longer exist.
void TestATMENU::init()
{
    m_install = std::make_unique<Installation>();
    m_platform = FakePlatform();
    m_platform.directory = m_install->dir.path();
    m_settings = TimeAtDef();
}

// Destroying the installation deletes its temporary folder, so no script or picture reaches the
// next row.
void TestATMENU::cleanup()
{
    m_install.reset();
}

std::unique_ptr<ATMENU> TestATMENU::start()
{
    auto window = std::make_unique<ATMENU>(m_platform, m_settings);
    window->show();
    // Showing activates the window, which queues the introduction; the tests
    // play it themselves where they need it.
    QCoreApplication::removePostedEvents(window.get(), QEvent::MetaCall);
    return window;
}

void TestATMENU::opensAtDesignSizeCentred()
{
    auto w = start();
    QCOMPARE(w->windowTitle(), QStringLiteral("ORLIMO Time & Attendance"));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->minimumSize(), w->maximumSize()); // no resizing by the edges
    QCOMPARE(probe(w).clientArea()->size(), QSize(490, 309)); // 7350 x 4635 twips
    const QRect frame = w->frameGeometry();
    QVERIFY(qAbs(frame.center().x() - 512) <= 1);
    QVERIFY(qAbs(frame.center().y() - 384) <= 1);
}

void TestATMENU::startsWithPreparedMenus()
{
    auto w = start();
    QCOMPARE(probe(w).menuItem("Employees")->text(), QStringLiteral("Employees/Teams "));
    QCOMPARE(probe(w).menuItem("AbsCodes")->text(), QStringLiteral("Absence Codes  "));
    // A doubled ampersand shows as one and a single one marks the access key, so the stored texts
    // differ from what the menu displays.
    QCOMPARE(probe(w).menuItem("ClkOnOff")->text(), QStringLiteral("Clocking On && Off "));
    QCOMPARE(probe(w).menuItem("EnterData")->text(), QStringLiteral("&Enter "));
    for (const MenuItemDef &def : menuTable()) {
        QVERIFY2(probe(w).isMenuItemEnabled(def.name), def.name);
        QCOMPARE(probe(w).menuItem(def.name)->isVisible(), !def.hiddenAtStart);
    }
    QCOMPARE(probe(w).helpContextId(), 29);
    QCOMPARE(probe(w).introDone(), qint16(0));
    QVERIFY(!probe(w).timer()->isActive());
}

void TestATMENU::fillsStatusBar()
{
    m_platform.date = QStringLiteral("03-09-2001");
    auto w = start();
    QCOMPARE(w->findChild<QLabel *>("Label1_0")->text(), QStringLiteral("09/03/2001"));
    QCOMPARE(w->findChild<QLabel *>("Label1_1")->text(), QStringLiteral("Dunmere Data Limited"));
    QCOMPARE(w->findChild<QLabel *>("Label1_2")->text(), QStringLiteral("User: Joe"));
    // The settings keep fixed-width text, the labels do not: the 20 characters of the company name
    // are padded to 40, and Joe to 8, while the status bar shows them without the padding.
    QCOMPARE(m_settings.CompanyName.size(), 40);
    QCOMPARE(m_settings.UserName, QStringLiteral("Joe     "));
}

void TestATMENU::movesPointerWithEvenRounding_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QPoint>("pixel");
    // At 15 twips to the pixel, 7155 / 15 = 477 and 3975 / 15 = 265 come out whole, while the next
    // row gives 6367.5 / 15 = 424.5 and 3187.5 / 15 = 212.5, which go down to the even 424 and
    // 212.
    QTest::newRow("introduction point") << 7455.0 - 300 << 3975.0 << QPoint(477, 265);
    QTest::newRow("centre of Done: halves go to even") << 5880 + 975 / 2.0 << 3000 + 375 / 2.0 << QPoint(424, 212);
}

void TestATMENU::movesPointerWithEvenRounding()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QPoint, pixel);
    auto w = start();
    w->SetPosCursor(x, y);
    QCOMPARE(m_platform.pointerMoves, QList<QPoint>{pixel});
}

void TestATMENU::optionItemSetsHelpAndOption_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("help");
    QTest::addColumn<int>("option");
    QTest::newRow("Employees") << "Employees" << 34 << 2;
    QTest::newRow("General Settings") << "GenSett" << 11 << 22;
    // Help and option numbers are independent: this item has the help number of General Settings
    // but its own option 28, so the help number cannot tell which screen is shown.
    QTest::newRow("User Details shares 11") << "InputUers" << 11 << 28;
    QTest::newRow("Overtime Periods") << "OverTime" << 10 << 17;
}

void TestATMENU::optionItemSetsHelpAndOption()
{
    QFETCH(QString, item);
    QFETCH(int, help);
    QFETCH(int, option);
    // The picture's name carries the option in two digits, SCRN02.BMP for option 2. It must exist
    // before the item is chosen, as a missing picture ends the program and would fail the check on
    // exits.
    m_install->picture(QStringLiteral("SCRN%1.BMP").arg(option, 2, 10, QLatin1Char('0')));
    auto w = start();
    probe(w).chooseMenuItem(item);
    QCOMPARE(probe(w).helpContextId(), help);
    QCOMPARE(int(probe(w).captionState().CurrentOption), option);
    QVERIFY(m_platform.exits.isEmpty());
    QVERIFY(probe(w).picture(2)->isVisible());

    // Choosing a Networking item does nothing.
    probe(w).chooseMenuItem("Network3");
    QCOMPARE(probe(w).helpContextId(), help);
}

void TestATMENU::introPlaysOptionZeroInOrder()
{
    // The introduction asks for places 1 to 5 in turn. Place 3 has no caption, 6 lies beyond the
    // end, and of the two entries for place 2 the first is used, which leaves First, Second and
    // Fourth.
    m_install->write("CAPTXT.DAT", script({"0,1,0,0,5", "First", "0,2,0,0,5", "Second#line",
                                           "0,4,0,0,5", "Fourth", "0,6,0,0,5", "Never shown",
                                           "0,2,0,0,5", "Repeat never shown"}));
    auto w = start();
    PictureBox *box = probe(w).picture(3);
    const QColor designBack = box->backColor();
    QStringList shown;
    bool menusWereDisabled = true;
    // Looks at the box on each event pass, while the introduction still holds control. A failed
    // check in here leaves just the lambda, but still marks the test as failed.
    m_platform.onProcessEvents = [&] {
        menusWereDisabled = menusWereDisabled && !probe(w).isMenuItemEnabled("EnterData");
        // Every widening step prints the caption again; record each caption once.
        const QString caption = box->printedText().section(QLatin1Char('\n'), 0, 0);
        if (box->isVisible() && (shown.isEmpty() || shown.last() != caption))
            shown << caption;
        QCOMPARE(box->backColor(), QColor(192, 192, 192));
        QVERIFY(box->italic());
    };
    w->Activate();

    // The # of the script has become a CR, so both lines of the second caption stand before the
    // first LF and are recorded as one.
    QCOMPARE(shown, (QStringList{"First", "Second\rline", "Fourth"}));
    QVERIFY(menusWereDisabled);
    QCOMPARE(m_platform.pointerMoves, QList<QPoint>{QPoint(477, 265)});
    QVERIFY(probe(w).isMenuItemEnabled("EnterData"));
    QCOMPARE(probe(w).introDone(), qint16(-1));
    QVERIFY(box->isHidden());
    QCOMPARE(box->backColor(), designBack);
    QVERIFY(!box->italic());
    QCOMPARE(box->foreColor(), QColor(0, 0, 200));
    QCOMPARE(probe(w).picture(2)->width(), probe(w).picture(1)->width());
    QCOMPARE(int(probe(w).captionState().CurrentSeq), 5);

    // A later activation changes nothing.
    const int slept = m_platform.sleptMs;
    w->Activate();
    QCOMPARE(m_platform.sleptMs, slept);
    QCOMPARE(m_platform.pointerMoves.size(), 1);
}

void TestATMENU::introWithoutScriptIsFiveSilentWaits()
{
    // No CAPTXT.DAT is written, so each of the five places finds no caption: the waits still run,
    // but no frame is drawn. The upper limit below is five times 5000 ms with 100 ms to spare.
    auto w = start();
    w->Intro();
    // Five waits of Delay 5, each between 4 and 5 seconds.
    QVERIFY2(m_platform.sleptMs > 20000 && m_platform.sleptMs <= 25100,
             qPrintable(QString::number(m_platform.sleptMs)));
    QCOMPARE(m_platform.frames, 0);
    QCOMPARE(probe(w).introDone(), qint16(-1));
}

void TestATMENU::captionWideningStops_data()
{
    QTest::addColumn<bool>("hide");
    QTest::newRow("box hidden, as by Main Menu or Set Speed") << true;
    QTest::newRow("stop requested, as by a presenter's step") << false;
}

void TestATMENU::captionWideningStops()
{
    QFETCH(bool, hide);
    auto w = start();
    PictureBox *box = probe(w).picture(3);
    AnimationStop stop;
    int steps = 0;
    m_platform.onProcessEvents = [&] {
        // The widths run 0, 50, 100 and so on, so acting in the third pass leaves the box at 100
        // twips; a fourth pass would show that the widening went on.
        if (++steps == 3) {
            if (hide)
                box->hide();
            else
                stop.request();
        }
    };
    QString text = QStringLiteral("A caption long enough#to widen in many steps");
    ShowCaptionBox(*box, *probe(w).picture(1), 0, 0, text, m_platform, &stop);
    QCOMPARE(steps, 3);
    QCOMPARE(box->isHidden(), hide); // a stop leaves the box to its caller
    QCOMPARE(box->width(), 100.0);
    // The text is changed in the caller's variable, and fully so even when the widening is cut
    // short.
    QCOMPARE(text, QStringLiteral("A caption long enough\rto widen in many steps"));
}

namespace {

// The frames presented since the given one: each a refresh or more after the
// one before, and in all no longer than the longest duration.
void checkPaced(const FakePlatform &platform, qsizetype from, double longest, int minFrames)
{
    const QList<double> times = platform.frameTimes.mid(from);
    // Also guards first() and last() below, which need a frame to read, so callers must ask for at
    // least one.
    QVERIFY2(times.size() >= minFrames, qPrintable(QString::number(times.size())));
    for (qsizetype k = 1; k < times.size(); ++k)
        QVERIFY(times.at(k) - times.at(k - 1) >= platform.refresh - 1e-9);
    QVERIFY2(times.last() - times.first() <= longest + 1e-9,
             qPrintable(QString::number(times.last() - times.first())));
}

} // namespace

void TestATMENU::captionsArePacedByTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("frames"); // at least
    QTest::newRow("256 characters on one line") << QString(256, QLatin1Char('W')) << 5;
    QTest::newRow("two short lines") << QStringLiteral("Short#caption") << 5;
    QTest::newRow("empty: widths 0 and 50") << QString() << 2;
}

void TestATMENU::captionsArePacedByTime()
{
    QFETCH(QString, text);
    QFETCH(int, frames);
    auto w = start();
    m_platform.refresh = 1.0 / 60;
    PictureBox *box = probe(w).picture(3);
    QList<double> widths;
    m_platform.onProcessEvents = [&] { widths << box->width(); };

    ShowCaptionBox(*box, *probe(w).picture(1), 0, 0, text, m_platform);
    // Every width is set, and events are let through after each, presented or not.
    const std::vector<qint32> series = captionWidenSeries(roundToInt32(box->textWidth(text)));
    QCOMPARE(widths.size(), qsizetype(series.size()));
    QCOMPARE(widths.last(), double(series.back()));
    checkPaced(m_platform, 0, 0.5, frames);

    const qsizetype narrowFrom = m_platform.frameTimes.size();
    ShrinkAndHide(*box, m_platform);
    QVERIFY(box->isHidden());
    checkPaced(m_platform, narrowFrom, 0.25, frames);
}

void TestATMENU::revealAndClosingArePacedByTime()
{
    m_install->picture("SCRN02.BMP", QSize(1000, 700));
    m_install->write("ORDEMO.DAT", "Thank you\r\n");
    auto w = start();
    w->Intro();
    m_platform.refresh = 1.0 / 60;

    qsizetype from = m_platform.frameTimes.size();
    probe(w).chooseMenuItem("Employees");
    // The box is two pixels wider than the bitmap: (1000 + 2) x 15 = 15030 twips.
    QCOMPARE(probe(w).picture(2)->width(), 1002.0 * 15);
    // At 60 frames a second, 1.2 s has room for 72 refreshes, and at least 60 frames must be
    // presented within it.
    checkPaced(m_platform, from, 1.2, 60);

    from = m_platform.frameTimes.size();
    w->Quit_Click(); // through the main menu and its one-second wait
    QCOMPARE(probe(w).picture(4)->width(), 6460.0);
    checkPaced(m_platform, from, 0.5, 5);

    from = m_platform.frameTimes.size();
    w->findChild<QPushButton *>("Command1")->click();
    QCOMPARE(probe(w).picture(4)->width(), 10.0);
    checkPaced(m_platform, from, 0.25, 5);
    QCOMPARE(m_platform.exits, QList<int>{0});
}

void TestATMENU::optionScreenAndMainMenuRoundTrip()
{
    m_install->picture("SCRN02.BMP", QSize(960, 640));
    m_install->write("CAPTXT.DAT", script({"2,1,150,150,3", "One", "2,2,0,0,3", "Two"}));
    auto w = start();
    probe(w).captionState().TickCount = 7; // left by an earlier series
    const QRect before = w->frameGeometry();

    probe(w).chooseMenuItem("Employees");
    QCOMPARE(w->frameGeometry(), QRect(0, 0, 1024, 768 - 25));
    QCOMPARE(probe(w).savedWidth(), qint32(before.width() * 15));
    QCOMPARE(probe(w).savedHeight(), qint32(before.height() * 15));
    QCOMPARE(probe(w).picture(2)->width(), 960.0 * 15 + 30);
    QVERIFY(probe(w).picture(2)->isVisible());
    QVERIFY(!probe(w).picture(1)->isVisible());
    for (const char *name : {"Replay", "MainMenu", "SetSpeed"})
        QVERIFY(probe(w).menuItem(name)->isVisible());
    for (const char *name : switchedTopLevelMenus())
        QVERIFY(!probe(w).isMenuItemEnabled(name));
    QVERIFY(probe(w).timer()->isActive());
    QCOMPARE(int(probe(w).captionState().CurrentSeq), 0);
    QCOMPARE(int(probe(w).captionState().OptionCaptionTotal), 2);
    QCOMPARE(int(probe(w).captionState().TickCount), 7); // the lead-in counts on
    QVERIFY(m_platform.frames >= 70); // every reveal step is its own frame

    w->MainMenu_Click();
    QCOMPARE(w->frameGeometry(), before);
    QVERIFY(!probe(w).timer()->isActive());
    QVERIFY(probe(w).picture(1)->isVisible());
    QVERIFY(!probe(w).picture(2)->isVisible());
    for (const char *name : {"Replay", "MainMenu", "SetSpeed"})
        QVERIFY(!probe(w).menuItem(name)->isVisible());
    for (const char *name : switchedTopLevelMenus())
        QVERIFY(probe(w).isMenuItemEnabled(name));
    QCOMPARE(probe(w).helpContextId(), 2);
}

void TestATMENU::startsOnOptionWithoutIntroduction()
{
    m_install->picture("SCRN17.BMP", QSize(960, 640));
    m_install->write("CAPTXT.DAT", script({"0,1,0,0,5", "Welcome", "17,1,150,150,3", "Overtime"}));
    auto w = std::make_unique<ATMENU>(m_platform, m_settings);
    // This has to come before Activate(), which then begins option 17 instead of the introduction.
    w->startOnOption(17);
    w->show();
    const QRect designed = w->frameGeometry();
    QCoreApplication::removePostedEvents(w.get(), QEvent::MetaCall);
    w->Activate();

    QCOMPARE(int(probe(w).introDone()), -1); // the close box asks to quit, as after the introduction
    QCOMPARE(int(probe(w).captionState().CurrentOption), 17);
    QCOMPARE(probe(w).helpContextId(), 10); // the Overtime Periods item's
    QCOMPARE(w->frameGeometry(), QRect(0, 0, 1024, 768 - 25));
    QVERIFY(probe(w).picture(2)->isVisible());
    QVERIFY(probe(w).menuItem("Replay")->isVisible());
    QVERIFY(probe(w).timer()->isActive());
    QVERIFY(m_platform.pointerMoves.isEmpty()); // the introduction moves the pointer first thing

    // The lead-in, then the option's own first caption; the introduction's
    // caption is never shown.
    for (int tick = 0; tick < 20; ++tick)
        w->Timer1_Timer();
    QVERIFY(probe(w).picture(3)->isVisible());
    QVERIFY(probe(w).picture(3)->printedText().startsWith(QStringLiteral("Overtime\n")));
    QVERIFY(!probe(w).picture(3)->printedText().contains(QStringLiteral("Welcome")));

    // A later activation plays nothing.
    w->Activate();
    QCOMPARE(int(probe(w).captionState().CurrentOption), 17);

    w->MainMenu_Click();
    QCOMPARE(w->frameGeometry(), designed);
    QCOMPARE(probe(w).clientArea()->size(), QSize(490, 309));
    for (const char *name : switchedTopLevelMenus())
        QVERIFY(probe(w).isMenuItemEnabled(name));
}

void TestATMENU::brokenPictureEndsTheProgram_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file
    QTest::addColumn<QString>("says");
    QImage image(64, 32, QImage::Format_RGB888);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    QTest::newRow("missing") << QByteArray() << "missing";
    // Taking 100 bytes off the end leaves the header whole and the pixel data incomplete, which
    // must be told apart from a file that is no bitmap at all.
    QTest::newRow("cut short") << bmp.left(bmp.size() - 100) << "cut short";
    QTest::newRow("not a bitmap") << QByteArray("GIF89a not really") << "not a bitmap";
}

void TestATMENU::brokenPictureEndsTheProgram()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    if (!bytes.isEmpty())
        m_install->write("SCRN17.BMP", bytes);
    auto w = start();
    probe(w).chooseMenuItem("OverTime");
    // The fake exitProgram() only notes the status and returns, so the code after it runs on; the
    // window must then not go into the option screen, which the hidden Replay item shows.
    QCOMPARE(m_platform.exits, QList<int>{1});
    QCOMPARE(m_platform.messages.size(), 1);
    QVERIFY2(m_platform.messages.first().contains("SCRN17.BMP"), qPrintable(m_platform.messages.first()));
    QVERIFY2(m_platform.messages.first().contains(says, Qt::CaseInsensitive),
             qPrintable(m_platform.messages.first()));
    QVERIFY(!probe(w).menuItem("Replay")->isVisible());
}

void TestATMENU::ticksNeverNest()
{
    m_install->picture("SCRN02.BMP");
    m_install->write("CAPTXT.DAT", script({"2,1,0,0,2", "A caption that widens over several steps"}));
    auto w = start();
    probe(w).chooseMenuItem("Employees");
    // Leaves one tick of the lead-in, as the first caption comes with the twentieth.
    probe(w).captionState().TickCount = 19;
    int nestedTicks = 0;
    // Set only after the option screen is up, so the extra ticks fall into the caption's widening.
    // If one were handled, it would advance the counters: the checks below expect exactly one
    // caption and a tick count of 0.
    m_platform.onProcessEvents = [&] {
        ++nestedTicks;
        w->Timer1_Timer(); // a tick falling due while the caption widens
    };
    w->Timer1_Timer();
    QVERIFY(nestedTicks > 1);
    QCOMPARE(int(probe(w).captionState().CurrentSeq), 1);
    QCOMPARE(int(probe(w).captionState().TickCount), 0);
    QCOMPARE(int(probe(w).captionState().HoldSeconds), 2);
    QVERIFY(probe(w).picture(3)->isVisible());
}

void TestATMENU::closeRequests_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("introPlayed");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("beeps");
    const QString quit = "Terminate|Terminate The Time & Attendance Demonstration?|36";
    const QString refused = "ORLIMO|You Must Terminate ORLIMO By Choosing 'Quit' From The Main Menu|48";
    // A cancel of true means that the window stays open. During the introduction the close box is
    // refused without a word, while the refusals further down speak and beep whether or not it has
    // played.
    QTest::newRow("close box during the introduction") << 0 << false << true << QStringList{} << 0;
    QTest::newRow("close box afterwards asks Quit") << 0 << true << true << QStringList{quit} << 0;
    QTest::newRow("program closes it") << 1 << true << false << QStringList{} << 0;
    QTest::newRow("session ending") << 2 << false << true << QStringList{refused} << 1;
    QTest::newRow("task manager") << 3 << true << true << QStringList{refused} << 1;
    QTest::newRow("other owner") << 5 << true << false << QStringList{} << 0;
}

void TestATMENU::closeRequests()
{
    QFETCH(int, reason);
    QFETCH(bool, introPlayed);
    QFETCH(bool, cancel);
    QFETCH(QStringList, messages);
    QFETCH(int, beeps);
    auto w = start();
    if (introPlayed)
        w->Intro();
    // Without this the fake answers Yes and the close box would go on to quit. Rows that ask
    // nothing leave the answer unused.
    m_platform.answers = {AnswerNo};
    QCOMPARE(w->QueryUnload(static_cast<qint16>(reason)), cancel);
    QCOMPARE(m_platform.messages, messages);
    QCOMPARE(m_platform.beeps, beeps);
    QVERIFY(m_platform.exits.isEmpty());
    // Requests from outside the window arrive through the platform.
    if (reason == CloseFromTaskManager) {
        // The window has given the platform a handler; calling it must refuse and beep as
        // QueryUnload did, which makes the second beep.
        QVERIFY(m_platform.closeHandler);
        QVERIFY(m_platform.closeHandler(CloseFromTaskManager));
        QCOMPARE(m_platform.beeps, 2);
    }
}

void TestATMENU::closeDownShowsClosingText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("lines");
    QByteArray many;
    for (int i = 1; i <= 25; ++i)
        many += "Line " + QByteArray::number(i) + "\r\n";
    QTest::newRow("25 lines show 20") << many << 20;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("CR only") << QByteArray("one\rtwo\rthree") << 3;
    // The length is given because the array holds a zero byte, at which a plain C string would end
    // after its first letter. The break after the fourth byte makes two lines.
    QTest::newRow("binary bytes") << QByteArray("a\0b\xff\r\n\x01", 7) << 2;
}

void TestATMENU::closeDownShowsClosingText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, lines);
    m_install->write("ORDEMO.DAT", text);
    auto w = start();
    w->Intro();
    w->Quit_Click();
    PictureBox *box = probe(w).picture(4);
    // Each printed line ends with LF, so counting them gives the lines shown, 20 of the 25 in the
    // longest file.
    QCOMPARE(box->printedText().count(QLatin1Char('\n')), lines);
    QVERIFY(box->isVisible());
    QCOMPARE(box->width(), 6460.0);
    auto *done = w->findChild<QPushButton *>("Command1");
    QVERIFY(done->isVisible() && done->isEnabled());
    QCOMPARE(m_platform.pointerMoves.mid(1), (QList<QPoint>{QPoint(424, 212), QPoint(424, 212)}));
    for (const char *name : switchedTopLevelMenus())
        QVERIFY(!probe(w).isMenuItemEnabled(name));
    QVERIFY(m_platform.sleptMs > 20000 && m_platform.sleptMs < 26000); // no 1-second wait from the main menu

    // The close box asks again; Yes returns through the main menu and widens the text again from 10 twips, to the same width.
    QVERIFY(w->QueryUnload(CloseFromControlMenu));
    QCOMPARE(m_platform.messages.size(), 2);
    QCOMPARE(box->width(), 6460.0);
    QVERIFY(m_platform.exits.isEmpty());
}

void TestATMENU::missingClosingTextLetsQuitEndTheProgram()
{
    auto w = start();
    w->Intro();
    // With no ORDEMO.DAT there is neither a closing text nor a Done button, and Quit itself is
    // disabled, so the test goes on to end the program through the close box.
    w->Quit_Click();
    QVERIFY(!w->findChild<QPushButton *>("Command1")->isVisible());
    QVERIFY(!probe(w).picture(4)->isVisible());
    QVERIFY(!probe(w).isMenuItemEnabled("Quit"));
    QVERIFY(m_platform.exits.isEmpty());

    // Only the first request gets this No; it is taken off the list, and the second request gets
    // the fake's default Yes.
    m_platform.answers = {AnswerNo};
    QVERIFY(w->QueryUnload(CloseFromControlMenu));
    QVERIFY(m_platform.exits.isEmpty());
    QVERIFY(w->QueryUnload(CloseFromControlMenu)); // answered Yes
    QCOMPARE(m_platform.exits, QList<int>{0});
}

void TestATMENU::doneNarrowsAndEnds()
{
    m_install->write("ORDEMO.DAT", "Thank you\r\n");
    auto w = start();
    w->Intro();
    w->Quit_Click();
    QList<double> widths;
    m_platform.onProcessEvents = [&] { widths << probe(w).picture(4)->width(); };
    w->findChild<QPushButton *>("Command1")->click();
    // Steps of 50 twips from 6460 to 10 make 6450 / 50 = 129 steps and so 130 widths, both ends
    // included.
    QCOMPARE(widths.size(), 130);
    QCOMPARE(widths.first(), 6460.0);
    QCOMPARE(widths.last(), 10.0);
    QCOMPARE(m_platform.exits, QList<int>{0});
    QVERIFY(!w->findChild<QPushButton *>("Command1")->isVisible());
}

// Answers the next modal dialog by clicking its Ok, once it is shown.
static void clickOkOfNextDialog()
{
    // Must be set up before the dialog opens, because showing it modally does not return until it
    // is closed. The zero timer waits for the dialog's own event loop, where the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto *ok = dialog->findChild<QPushButton *>("Command1");
        QVERIFY(ok);
        ok->click();
    });
}

void TestATMENU::setSpeedStopsPlaybackUntilReplay()
{
    m_install->picture("SCRN02.BMP");
    m_install->write("CAPTXT.DAT", script({"2,1,0,0,2", "First", "2,2,0,0,2", "Second"}));
    auto w = start();
    probe(w).chooseMenuItem("Employees");
    for (int tick = 0; tick < 20; ++tick)
        w->Timer1_Timer();
    QCOMPARE(int(probe(w).captionState().CurrentSeq), 1);
    QVERIFY(probe(w).picture(3)->isVisible());

    clickOkOfNextDialog();
    probe(w).chooseMenuItem("SetSpeed");
    QVERIFY(!probe(w).timer()->isActive());
    QVERIFY(probe(w).picture(3)->isHidden());
    QVERIFY(probe(w).speedDialog()); // Ok hides it; it stays loaded
    QVERIFY(probe(w).speedDialog()->isHidden());
    QCOMPARE(int(probe(w).captionState().CurrentSeq), 1);

    // A new speed applies to the captions shown after Replay.
    m_settings.CaptionSpeedAdjust = 3;
    probe(w).chooseMenuItem("Replay");
    QVERIFY(probe(w).timer()->isActive());
    QCOMPARE(int(probe(w).captionState().CurrentSeq), 0);
    for (int tick = 0; tick < 20 && probe(w).captionState().CurrentSeq == 0; ++tick)
        w->Timer1_Timer();
    QCOMPARE(int(probe(w).captionState().CurrentSeq), 1);
    // The script's 2 seconds and the adjustment of 3 make 5.
    QCOMPARE(int(probe(w).captionState().HoldSeconds), 5);
}

void TestATMENU::aboutKeepsHelpNumber()
{
    auto w = start();
    clickOkOfNextDialog();
    probe(w).chooseMenuItem("AboutORLIMO");
    // About counts as option 50, yet unlike the option items it leaves the help number at its
    // starting value.
    QCOMPARE(int(probe(w).captionState().CurrentOption), 50);
    QCOMPARE(probe(w).helpContextId(), 29);
}

void TestATMENU::contextHelpShowsCurrentTopic()
{
    m_install->picture("SCRN26.BMP");
    auto w = start();
    auto *utilities = probe(w).menuItem("UTIL")->menu();
    auto *networking = probe(w).menuItem("NetworkOp")->menu();
    // One event on the stack serves all three calls, since sendEvent() delivers it at once and
    // does not take ownership.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);

    QApplication::sendEvent(utilities, &f1); // nothing highlighted: the window's number
    // popup() returns at once, unlike exec(), so the test can highlight an item and send the key
    // while the menu is open.
    networking->popup(QPoint(10, 10));
    networking->setActiveAction(probe(w).menuItem("Network2"));
    QApplication::sendEvent(networking, &f1); // a Networking item carries its own
    networking->hide();
    // Choosing BackupOp changes the window's number to 2, so the same key on the same menu now
    // asks for another topic.
    probe(w).chooseMenuItem("BackupOp");
    QApplication::sendEvent(utilities, &f1);
    QCOMPARE(m_platform.helpShown, (QList<int>{29, 5, 2}));
}

QTEST_MAIN(TestATMENU)
#include "tst_atmenu.moc"
