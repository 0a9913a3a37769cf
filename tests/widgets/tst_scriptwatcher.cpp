/*
 * Checks that editing the caption script while the menu window shows a screen makes that screen
 * start again from the new text. Each test gets a fresh installation holding the script, steps the
 * window to its second caption and attaches a watcher whose complaints collect in m_reports. One
 * test edits the file and lets the event loop notice; the other calls reload itself and checks the
 * message for a script that cannot be read in full.
 */
#include "atmenu.h"
#include "atmenuprobe.h"
#include "fakeplatform.h"
#include "installation.h"
#include "picturebox.h"
#include "scriptwatcher.h"
#include "timeatdef.h"

#include <QTest>

#include <memory>

namespace {

const QByteArray ThreeCaptions = "2,1,0,0,3\r\nOne\r\n2,2,0,0,4\r\nTwo\r\n2,3,0,0,5\r\nThree\r\n";
const QByteArray Edited = "2,1,0,0,3\r\nUno\r\n2,2,0,0,4\r\nDos\r\n";

QString shownCaption(const ATMENU &w)
{
    // Empty while the box is hidden, otherwise the first line printed in it.
    const PictureBox *box = probe(w).picture(3);
    return box->isHidden() ? QString() : box->printedText().section(QLatin1Char('\n'), 0, 0);
}

} // namespace

class TestScriptWatcher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void anEditPlaysTheScreenAgain_data();
    void anEditPlaysTheScreenAgain();
    void reportsWhereTheLoadStops_data();
    void reportsWhereTheLoadStops();

private:
    std::unique_ptr<ATMENU> startOnSecondCaption();

    std::unique_ptr<Installation> m_install;
    FakePlatform m_platform;
    TimeAtDef m_settings;
    QStringList m_reports;
};

void TestScriptWatcher::init()
{
    m_install = std::make_unique<Installation>();
    m_platform = FakePlatform();
    m_platform.directory = m_install->dir.path();
    m_settings = TimeAtDef();
    m_reports.clear();
    m_install->write(QStringLiteral("CAPTXT.DAT"), ThreeCaptions);
    m_install->picture(2, QSize(64, 40));
}

void TestScriptWatcher::cleanup()
{
    m_install.reset();
}

std::unique_ptr<ATMENU> TestScriptWatcher::startOnSecondCaption()
{
    auto w = std::make_unique<ATMENU>(m_platform, m_settings);
    w->show();
    // Calls queued on the window so far are dropped, so that none runs when a test later lets the
    // event loop turn.
    QCoreApplication::removePostedEvents(w.get(), QEvent::MetaCall);
    probe(w).chooseMenuItem("Employees");
    // Steps the timer by hand rather than waiting for real time. The limit of 200 steps ends the
    // loop if the second caption never comes.
    for (int i = 0; i < 200 && shownCaption(*w) != QLatin1String("Two"); ++i)
        w->Timer1_Timer();
    return w;
}

void TestScriptWatcher::anEditPlaysTheScreenAgain_data()
{
    QTest::addColumn<bool>("renamed");
    QTest::newRow("written in place") << false;
    QTest::newRow("a new file renamed over it") << true;
}

void TestScriptWatcher::anEditPlaysTheScreenAgain()
{
    QFETCH(bool, renamed);
    auto w = startOnSecondCaption();
    QCOMPARE(shownCaption(*w), QStringLiteral("Two"));
    const QString path = m_install->dir.filePath(QStringLiteral("CAPTXT.DAT"));
    // Declared after the window it refers to, so it is destroyed first.
    ScriptWatcher watcher(*w, path, [this](const QString &line) { m_reports << line; });
    QTest::qWait(50);

    if (renamed) {
        m_install->write(QStringLiteral("CAPTXT.DAT.new"), Edited);
        // QFile::rename does not replace an existing file, so the old one goes first. The test
        // runs no event loop in between.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(path + QLatin1String(".new"), path));
    } else {
        m_install->write(QStringLiteral("CAPTXT.DAT"), Edited);
    }
    // From the first caption of the new script, at once, and playing on.
    QTRY_COMPARE_WITH_TIMEOUT(shownCaption(*w), QStringLiteral("Uno"), 1000);
    QCOMPARE(int(probe(w).captionState().CurrentSeq), 1);
    QCOMPARE(int(probe(w).captionState().OptionCaptionTotal), 2);
    QVERIFY(probe(w).timer()->isActive());
    QCOMPARE(m_reports, QStringList());

    // A second edit is seen too: the watch follows the new file.
    m_install->write(QStringLiteral("CAPTXT.DAT"), "2,1,0,0,3\r\nEins\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(shownCaption(*w), QStringLiteral("Eins"), 1000);
}

void TestScriptWatcher::reportsWhereTheLoadStops_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("report"); // after the file's name
    QTest::addColumn<QString>("shown");
    QTest::newRow("a letter for a number") << QByteArray("2,1,0,0,3\r\nUno\r\n2,x,0,0,4\r\nDos\r\n")
                                           << QStringLiteral(":3:3: error: ") << QStringLiteral("Uno");
    // An empty script tells the test to delete the file; the message then has no line or column.
    QTest::newRow("no file") << QByteArray() << QStringLiteral(": error: cannot read the file: ")
                             << QString();
}

void TestScriptWatcher::reportsWhereTheLoadStops()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, report);
    QFETCH(QString, shown);
    auto w = startOnSecondCaption();
    const QString path = m_install->dir.filePath(QStringLiteral("CAPTXT.DAT"));
    ScriptWatcher watcher(*w, path, [this](const QString &line) { m_reports << line; });
    if (script.isEmpty())
        QVERIFY(QFile::remove(path));
    else
        m_install->write(QStringLiteral("CAPTXT.DAT"), script);
    // Called directly, with no event loop run by the test since the edit, so exactly one report is
    // expected.
    watcher.reload();

    QCOMPARE(m_reports.size(), 1);
    const QString prefix = QDir::toNativeSeparators(path) + report;
    QVERIFY2(m_reports.first().startsWith(prefix), qPrintable(m_reports.first()));
    QVERIFY(m_reports.first().size() > prefix.size()); // and why
    // What loaded before the fault plays; with nothing loaded nothing shows.
    QCOMPARE(shownCaption(*w), shown);
    QCOMPARE(probe(w).timer()->isActive(), !shown.isEmpty());
}

QTEST_MAIN(TestScriptWatcher)
#include "tst_scriptwatcher.moc"
