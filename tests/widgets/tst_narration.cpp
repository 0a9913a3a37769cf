/*
 * Checks which captions are spoken, at what rate, and when the voice falls silent. A window is
 * built on a fake platform that records each spoken text and each stop, in order, in one list, and
 * the rates in another. Most tests choose a menu item and then call the window's timer handler by
 * hand, so captions advance without real waiting, and compare the whole list with the expected
 * sequence. Data files and platform settings have to be in place before start() creates the
 * window.
 */
#include "atmenu.h"
#include "atmenuprobe.h"
#include "fakeplatform.h"
#include "installation.h"
#include "narration.h"
#include "presenter.h"
#include "timeatdef.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// Each caption is a header line followed by its text. Option 0 holds the five introduction
// captions and option 2 the three of the Employees screen; the last header number is the hold time
// in seconds, here 3, 4 and 5 for option 2.
const QByteArray Script = "0,1,0,0,5\r\nWelcome to ORLIMO\r\n0,2,0,0,5\r\nIt keeps the hours\r\n"
                          "0,3,0,0,5\r\nOf every team\r\n0,4,0,0,5\r\nFrom one desk\r\n"
                          "0,5,0,0,5\r\nChoose an option\r\n"
                          "2,1,0,0,3\r\nOne\r\n2,2,0,0,4\r\nTwo\r\n2,3,0,0,5\r\nThree\r\n";

// The entry that the fake platform adds to its voice list when speech is stopped, so the order of
// speaking and stopping can be compared in one list.
const QString Stop = QStringLiteral("<stop>");

} // namespace

class TestNarration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void speaksIntroductionInTurn();
    void speaksScreenCaptionsInTurn();
    void speaksClosingTextUntilDone();
    void stopsWhenCaptionGoes_data();
    void stopsWhenCaptionGoes();
    void speedsUpWithinCaptionTime_data();
    void speedsUpWithinCaptionTime();
    void leavesCaptionsToScreenReader_data();
    void leavesCaptionsToScreenReader();

private:
    std::unique_ptr<ATMENU> start(Narration wish = Narration::UnlessScreenReader);
    void playScreen(ATMENU &w, const QString &item);

    std::unique_ptr<Installation> m_install;
    FakePlatform m_platform;
    TimeAtDef m_settings;
};

void TestNarration::init()
{
    m_install = std::make_unique<Installation>();
    m_platform = FakePlatform();
    m_platform.directory = m_install->dir.path();
    m_settings = TimeAtDef();
    m_install->write(QStringLiteral("CAPTXT.DAT"), Script);
    m_install->picture(2, QSize(64, 40));
}

void TestNarration::cleanup()
{
    m_install.reset();
}

// The wish is set before the window shows, so it already holds for the first caption. Dropping the
// queued calls keeps the introduction from running by itself and adding its captions to the voice
// list.
std::unique_ptr<ATMENU> TestNarration::start(Narration wish)
{
    auto window = std::make_unique<ATMENU>(m_platform, m_settings);
    window->setNarration(wish);
    window->show();
    QCoreApplication::removePostedEvents(window.get(), QEvent::MetaCall);
    return window;
}

// Opens the option's screen and plays it until its first caption shows.
void TestNarration::playScreen(ATMENU &w, const QString &item)
{
    probe(w).chooseMenuItem(item);
    // Ticks by hand until something is spoken. The limit of 100 ends the loop if nothing is, and
    // the caller's comparison then fails instead of hanging.
    for (int i = 0; i < 100 && m_platform.voice.isEmpty(); ++i)
        w.Timer1_Timer();
}

void TestNarration::speaksIntroductionInTurn()
{
    auto w = start();
    w->Intro();
    QCOMPARE(m_platform.voice, (QStringList{"Welcome to ORLIMO", Stop, "It keeps the hours", Stop, "Of every team",
                                            Stop, "From one desk", Stop, "Choose an option", Stop}));
}

// The loop ends when the screen stops its own timer after the last caption. A screen that never
// finished would run out of its 500 ticks and fail the check on the timer. The last caption needs
// its stop too, although none follows it.
void TestNarration::speaksScreenCaptionsInTurn()
{
    auto w = start();
    probe(w).chooseMenuItem("Employees");
    for (int i = 0; i < 500 && probe(w).timer()->isActive(); ++i)
        w->Timer1_Timer();
    QVERIFY(!probe(w).timer()->isActive());
    QCOMPARE(m_platform.voice, (QStringList{"One", Stop, "Two", Stop, "Three", Stop}));
}

void TestNarration::speaksClosingTextUntilDone()
{
    m_install->write("ORDEMO.DAT", "Thank you\r\nfor watching\r\n");
    auto w = start();
    w->Quit_Click();
    QCOMPARE(m_platform.voice, QStringList{"Thank you for watching"});
    QCOMPARE(m_platform.rates, QList<double>{0}); // it stays until Done: no hurry
    // Until this click the list holds no stop, so it is Done that ends the closing text.
    w->findChild<QPushButton *>("Command1")->click();
    QCOMPARE(m_platform.voice, (QStringList{"Thank you for watching", Stop}));
}

void TestNarration::stopsWhenCaptionGoes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("voice");
    QTest::newRow("Right: the next caption's voice follows") << "Right" << QStringList{"One", Stop, "Two"};
    QTest::newRow("Replay") << "Replay" << QStringList{"One", Stop};
    QTest::newRow("Main Menu") << "MainMenu" << QStringList{"One", Stop};
    QTest::newRow("Set Speed") << "SetSpeed" << QStringList{"One", Stop};
    QTest::newRow("Quit, even when refused") << "Quit" << QStringList{"One", Stop};
    QTest::newRow("the window closing") << "Close" << QStringList{"One", Stop};
}

// Every row starts with the first caption being spoken, takes one action that removes it, and
// expects exactly one stop. Only Right goes on to another caption, so only there does "Two"
// follow.
void TestNarration::stopsWhenCaptionGoes()
{
    QFETCH(QString, action);
    QFETCH(QStringList, voice);
    auto w = start();
    std::optional<Presenter> presenter;
    // The clock always gives 0, so no time passes for the presenter during the test. Being
    // declared after the window, it is also destroyed before it on the rows that do not reset it.
    presenter.emplace(*w, m_platform, std::nullopt, [] { return qint64(0); });
    playScreen(*w, "Employees");
    QCOMPARE(m_platform.voice, QStringList{"One"});

    if (action == QLatin1String("Right")) {
        QTest::keyClick(w.get(), Qt::Key_Right);
    } else if (action == QLatin1String("Quit")) {
        // The refusal keeps the window open, yet the voice has already been stopped.
        m_platform.answers = {AnswerNo};
        w->Quit_Click();
    } else if (action == QLatin1String("Close")) {
        // The presenter watches the window's stage: it goes first.
        presenter.reset();
        w.reset();
    } else {
        if (action == QLatin1String("SetSpeed")) {
            // Queued first because choosing SetSpeed opens a modal dialog that blocks; the click
            // then runs inside the dialog's event loop and closes it.
            QTimer::singleShot(0, [] {
                QWidget *dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                dialog->findChild<QPushButton *>("Command1")->click();
            });
        }
        // For these rows the action is itself the name of the menu item.
        probe(w).chooseMenuItem(action);
    }
    QCOMPARE(m_platform.voice, voice);
}

void TestNarration::speedsUpWithinCaptionTime_data()
{
    // Held 3 seconds: 8 words at the normal pace, 11 at the fastest.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("cut");
    // The rates agree with words / 8 - 1: 8 words give 0, 10 words give 0.25, and 15 would give
    // 0.875 but stay at the limit of 0.4, which leaves room for 11 words, so the rest is cut.
    QTest::newRow("fits: normal pace") << "one two three four five six seven eight" << 0.0 << false;
    QTest::newRow("a little long: faster") << "one two three four five six seven eight nine ten" << 0.25 << false;
    QTest::newRow("too long: fastest, cut as it goes")
        << "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen" << 0.4 << true;
}

void TestNarration::speedsUpWithinCaptionTime()
{
    QFETCH(QString, caption);
    QFETCH(double, rate);
    QFETCH(bool, cut);
    // Takes the place of the script from init(), with a first caption held for 3 seconds and a
    // second one to show when the first has gone.
    m_install->write("CAPTXT.DAT", "2,1,0,0,3\r\n" + caption.toLatin1() + "\r\n2,2,0,0,3\r\nNext\r\n");
    auto w = start();
    playScreen(*w, "Employees");
    QCOMPARE(int(probe(w).captionState().HoldSeconds), 3);
    QCOMPARE(m_platform.rates.size(), 1);
    QCOMPARE(m_platform.rates.constFirst(), rate);
    QCOMPARE(planSpeech(caption, 3).cut, cut);

    // Whatever is left of it goes with the caption, before the next is said.
    for (int i = 0; i < 100 && m_platform.voice.size() < 3; ++i)
        w->Timer1_Timer();
    // The first entry is compared with itself; what counts is that one stop comes between it and
    // "Next".
    QCOMPARE(m_platform.voice, (QStringList{m_platform.voice.constFirst(), Stop, "Next"}));
}

void TestNarration::leavesCaptionsToScreenReader_data()
{
    QTest::addColumn<int>("wish");
    QTest::addColumn<bool>("screenReader");
    QTest::addColumn<bool>("spoken");
    QTest::newRow("off by default") << int(Narration::Off) << false << false;
    QTest::newRow("narrate") << int(Narration::UnlessScreenReader) << false << true;
    QTest::newRow("narrate, a screen reader running") << int(Narration::UnlessScreenReader) << true << false;
    QTest::newRow("always, a screen reader running") << int(Narration::Always) << true << true;
}

// Plays the whole screen, so a silent row proves that no caption at all was spoken and no stop was
// sent either. The screen reader flag is set before the window is created.
void TestNarration::leavesCaptionsToScreenReader()
{
    QFETCH(int, wish);
    QFETCH(bool, screenReader);
    QFETCH(bool, spoken);
    m_platform.screenReader = screenReader;
    auto w = start(Narration(wish));
    probe(w).chooseMenuItem("Employees");
    for (int i = 0; i < 500 && probe(w).timer()->isActive(); ++i)
        w->Timer1_Timer();
    QCOMPARE(m_platform.voice, spoken ? (QStringList{"One", Stop, "Two", Stop, "Three", Stop}) : QStringList{});
}

QTEST_MAIN(TestNarration)
#include "tst_narration.moc"
