#include "commandline.h"

#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void readsArguments_data();
    void readsArguments();
    void readsRecording_data();
    void readsRecording();
};

void TestCommandLine::readsArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("kiosk");
    QTest::addColumn<int>("startOption");
    QTest::addColumn<QString>("textHas");

    const int run = CommandLine::Run;
    const int bad = CommandLine::UsageError;
    QTest::newRow("nothing: the designed start") << QStringList{} << run << false << 0 << "";
    QTest::newRow("help") << QStringList{"--help"} << int(CommandLine::ShowHelp) << false << 0 << "--option <N>";
    QTest::newRow("short help wins over a bad option")
        << QStringList{"-h", "--option", "9"} << int(CommandLine::ShowHelp) << false << 0 << "--kiosk";
    QTest::newRow("help beside an option of Qt's") << QStringList{"-platform", "xcb", "--help"}
                                                   << int(CommandLine::ShowHelp) << false << 0 << "--kiosk";
    QTest::newRow("help names each option screen")
        << QStringList{"--help"} << int(CommandLine::ShowHelp) << false << 0 << "\n   2  Employees/Teams\n";
    QTest::newRow("help shows a shown & once")
        << QStringList{"--help"} << int(CommandLine::ShowHelp) << false << 0 << "\n   3  Clocking On & Off\n";
    QTest::newRow("version beside an option of Qt's")
        << QStringList{"-style", "Fusion", "-v"} << int(CommandLine::ShowVersion) << false << 0 << "orlimo-demo 1.";
    QTest::newRow("an option of Qt's left on is a mistake")
        << QStringList{"-platform", "xcb"} << bad << false << 0 << "Unknown option";
    QTest::newRow("version") << QStringList{"--version"} << int(CommandLine::ShowVersion) << false << 0
                             << "orlimo-demo 1.";
    QTest::newRow("kiosk") << QStringList{"--kiosk"} << run << true << 0 << "";
    QTest::newRow("first option") << QStringList{"--option", "2"} << run << false << 2 << "";
    QTest::newRow("last option, = form") << QStringList{"--option=28"} << run << false << 28 << "";
    QTest::newRow("leading zero") << QStringList{"--option", "05"} << run << false << 5 << "";
    QTest::newRow("top-level number carried by no option")
        << QStringList{"--option", "9"} << bad << false << 0 << "no menu item opens option '9'";
    QTest::newRow("introduction is not an option") << QStringList{"--option", "0"} << bad << false << 0 << "'0'";
    QTest::newRow("not a number") << QStringList{"--option", "two"} << bad << false << 0 << "'two'";
    QTest::newRow("out of 16 bits") << QStringList{"--option", "65538"} << bad << false << 0 << "'65538'";
    QTest::newRow("missing value") << QStringList{"--option"} << bad << false << 0 << "Missing value";
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << bad << false << 0 << "Unknown option";
    QTest::newRow("stray argument") << QStringList{"CAPTXT.DAT"} << bad << false << 0 << "unexpected argument";
    QTest::newRow("kiosk and option") << QStringList{"--kiosk", "--option", "2"} << bad << false << 0
                                      << "cannot be used together";
}

void TestCommandLine::readsArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(bool, kiosk);
    QFETCH(int, startOption);
    QFETCH(QString, textHas);

    arguments.prepend(QStringLiteral("/usr/lib/orlimo-demo/orlimo-demo"));
    const CommandLine result = parseCommandLine(arguments);
    QCOMPARE(int(result.action), action);
    QVERIFY2(result.text.contains(textHas), qPrintable(result.text));
    if (action == CommandLine::UsageError) {
        QVERIFY2(result.text.startsWith(QLatin1String("orlimo-demo: ")), qPrintable(result.text));
        QVERIFY(result.text.contains(QLatin1String("Usage:")));
        return;
    }
    QCOMPARE(result.kiosk, kiosk);
    QCOMPARE(int(result.startOption), startOption);
}

void TestCommandLine::readsRecording_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("startOption");
    QTest::addColumn<QString>("textHas");

    QTest::newRow("no recording") << QStringList{} << true << "" << 30 << 0 << "";
    QTest::newRow("the tour at 30") << QStringList{"--record", "out"} << true << "out" << 30 << 0 << "";
    QTest::newRow("one screen at 60")
        << QStringList{"--record=out", "--fps", "60", "--option", "17"} << true << "out" << 60 << 17 << "";
    QTest::newRow("fps without record") << QStringList{"--fps", "30"} << false << "" << 30 << 0 << "--fps is for --record";
    QTest::newRow("fps too high") << QStringList{"--record", "out", "--fps", "61"} << false << "" << 30 << 0 << "'61'";
    QTest::newRow("fps too low") << QStringList{"--record", "out", "--fps", "29"} << false << "" << 30 << 0 << "'29'";
    QTest::newRow("fps not a number") << QStringList{"--record", "out", "--fps", "x"} << false << "" << 30 << 0 << "'x'";
    QTest::newRow("empty folder name") << QStringList{"--record", ""} << false << "" << 30 << 0 << "needs a folder";
    QTest::newRow("record and kiosk") << QStringList{"--record", "out", "--kiosk"} << false << "" << 30 << 0
                                      << "cannot be used together";
    QTest::newRow("record without folder") << QStringList{"--record"} << false << "" << 30 << 0 << "Missing value";
}

void TestCommandLine::readsRecording()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QFETCH(QString, directory);
    QFETCH(int, fps);
    QFETCH(int, startOption);
    QFETCH(QString, textHas);

    arguments.prepend(QStringLiteral("orlimo-demo"));
    const CommandLine result = parseCommandLine(arguments);
    QVERIFY2(result.text.contains(textHas), qPrintable(result.text));
    QCOMPARE(result.action == CommandLine::Run, ok);
    if (!ok)
        return;
    QCOMPARE(result.recordDirectory, directory);
    QCOMPARE(result.framesPerSecond, fps);
    QCOMPARE(int(result.startOption), startOption);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
