/*
 * Checks what parseCommandLine makes of lists of arguments, both after Qt has taken its own
 * options off and, in the last pair of slots, with those options still present. A row holds the
 * words that follow the program name; the test puts a name in front, parses once and compares the
 * fields that matter to it. Rows that expect a mistake go another way: a telling piece of the
 * message is looked for, checkMistake checks its form, and the test returns. The other expected
 * values in such a row are therefore only fillers.
 */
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
    void readsWebEdition_data();
    void readsWebEdition();
    void readsNarration_data();
    void readsNarration();
    void readsBesideQtOptions_data();
    void readsBesideQtOptions();
};

namespace {

// A mistake is told in one line, with where to read more.
void checkMistake(const CommandLine &result)
{
    // A failed check leaves only this function, not the test that called it. The callers therefore
    // return straight after the call and compare nothing more.
    QCOMPARE(int(result.action), int(CommandLine::UsageError));
    const QStringList lines = result.text.split(QLatin1Char('\n'));
    // The message and the hint each end in a newline, so splitting gives two lines and an empty
    // third piece. Without the final newline there would be two pieces. The count is checked first
    // because at() must not go past the end of the list.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).startsWith(QLatin1String("orlimo-demo: ")), qPrintable(result.text));
    QCOMPARE(lines.at(1), QStringLiteral("Try 'orlimo-demo --help' for more information."));
    QCOMPARE(lines.at(2), QString());
}

} // namespace

void TestCommandLine::readsArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("kiosk");
    // 0 stands for no option chosen, which is why the rows below refuse 0 as a value for --option.
    QTest::addColumn<int>("startOption");
    // Looked for anywhere in the result's text, so a row needs only the words that tell its case
    // apart. An empty value matches whatever the text is.
    QTest::addColumn<QString>("textHas");

    const int run = CommandLine::Run;
    const int bad = CommandLine::UsageError;
    QTest::newRow("nothing: the designed start") << QStringList{} << run << false << 0 << "";
    QTest::newRow("help") << QStringList{"--help"} << int(CommandLine::ShowHelp) << false << 0 << "--option <N>";
    // 9 alone is refused further down, yet with -h beside it the result is the help, and
    // startOption stays 0.
    QTest::newRow("short help wins over a bad option")
        << QStringList{"-h", "--option", "9"} << int(CommandLine::ShowHelp) << false << 0 << "--kiosk";
    QTest::newRow("help beside an option of Qt's") << QStringList{"-platform", "xcb", "--help"}
                                                   << int(CommandLine::ShowHelp) << false << 0 << "--kiosk";
    // The newlines at both ends make this match a whole line of the help, so its indent and number
    // are checked as well as its name.
    QTest::newRow("help names each option screen")
        << QStringList{"--help"} << int(CommandLine::ShowHelp) << false << 0 << "\n   2  Employees/Teams\n";
    QTest::newRow("help names narration") << QStringList{"--help"} << int(CommandLine::ShowHelp) << false << 0
                                          << "--narrate";
    // Matching the whole line also shows that the name has a single ampersand: "On && Off" would
    // not match.
    QTest::newRow("help shows a shown & once")
        << QStringList{"--help"} << int(CommandLine::ShowHelp) << false << 0 << "\n   3  Clocking On & Off\n";
    // This reading comes after Qt has removed the options it knows, so one that is still there was
    // not taken by Qt and is refused like an unknown word.
    QTest::newRow("an option of Qt's left on is a mistake")
        << QStringList{"-platform", "xcb"} << bad << false << 0 << "Unknown option";
    // The message names the whole word, which shows that a single dash before a long name is not
    // read as a row of one-letter options.
    QTest::newRow("an option of Qt's for X only, left by another platform")
        << QStringList{"-geometry", "640x480"} << bad << false << 0 << "Unknown option 'geometry'.";
    // Only the start of the version is compared, so a later 1.x does not break the row.
    QTest::newRow("version") << QStringList{"--version"} << int(CommandLine::ShowVersion) << false << 0
                             << "orlimo-demo 1.";
    QTest::newRow("kiosk") << QStringList{"--kiosk"} << run << true << 0 << "";
    QTest::newRow("first option") << QStringList{"--option", "2"} << run << false << 2 << "";
    // Together with the row above, this covers both ways to give the value: as the next word and
    // after an equals sign.
    QTest::newRow("last option, = form") << QStringList{"--option=28"} << run << false << 28 << "";
    QTest::newRow("leading zero") << QStringList{"--option", "05"} << run << false << 5 << "";
    // The number is well formed and lies between accepted ones, so a check of the range alone
    // would let it through. It must be looked up among the menu items.
    QTest::newRow("top-level number carried by no option")
        << QStringList{"--option", "9"} << bad << false << 0 << "no menu item opens option '9'";
    QTest::newRow("introduction is not an option") << QStringList{"--option", "0"} << bad << false << 0 << "'0'";
    QTest::newRow("not a number") << QStringList{"--option", "two"} << bad << false << 0 << "'two'";
    // 65538 is 65536 + 2, so cutting it to 16 bits would give 2, which is a valid option. The
    // value must be checked before it is narrowed.
    QTest::newRow("out of 16 bits") << QStringList{"--option", "65538"} << bad << false << 0 << "'65538'";
    QTest::newRow("missing value") << QStringList{"--option"} << bad << false << 0 << "Missing value";
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << bad << false << 0 << "Unknown option";
    QTest::newRow("stray argument") << QStringList{"CAPTXT.DAT"} << bad << false << 0 << "unexpected argument";
    QTest::newRow("kiosk and option") << QStringList{"--kiosk", "--option", "2"} << bad << false << 0
                                      << "cannot be used together";
    QTest::newRow("option twice") << QStringList{"--option", "2", "--option", "3"} << bad << false << 0
                                  << "--option is given more than once";
    // Repeats are refused by count and not by value: both words say 2 here, in two forms, and it
    // is still a mistake.
    QTest::newRow("option twice, the same") << QStringList{"--option=2", "--option", "2"} << bad << false << 0
                                            << "--option is given more than once";
    QTest::newRow("kiosk twice") << QStringList{"--kiosk", "--kiosk"} << bad << false << 0
                                 << "--kiosk is given more than once";
    // The repeats need not be next to each other; another option with its value stands between
    // them here.
    QTest::newRow("watch twice") << QStringList{"--watch", "--option", "2", "--watch"} << bad << false << 0
                                 << "--watch is given more than once";
    // The short and long forms count as one option, and the message uses the long name whichever
    // was typed.
    QTest::newRow("version twice, short and long") << QStringList{"-v", "--version"} << bad << false << 0
                                                   << "--version is given more than once";
    // Unlike help, version does not hide a mistake elsewhere on the line. The next row shows the
    // same for two options that exclude each other.
    QTest::newRow("version beside a mistake") << QStringList{"--version", "--frobnicate"} << bad << false << 0
                                              << "Unknown option 'frobnicate'";
    QTest::newRow("version beside a refused pair") << QStringList{"--kiosk", "--option", "2", "--version"} << bad
                                                   << false << 0 << "cannot be used together";
    // Help wins even over an unknown option, and in the next row over a repeated one, so a user
    // who asks for it gets it.
    QTest::newRow("help beside a mistake") << QStringList{"--frobnicate", "--help"} << int(CommandLine::ShowHelp)
                                           << false << 0 << "--kiosk";
    QTest::newRow("help beside a repeat") << QStringList{"--kiosk", "--kiosk", "--help"}
                                          << int(CommandLine::ShowHelp) << false << 0 << "--kiosk";
}

void TestCommandLine::readsArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(bool, kiosk);
    QFETCH(int, startOption);
    QFETCH(QString, textHas);

    // A full path stands first, as when the program is started from where it is installed.
    // checkMistake still expects messages to begin with the bare name.
    arguments.prepend(QStringLiteral("/usr/lib/orlimo-demo/orlimo-demo"));
    const CommandLine result = parseCommandLine(arguments);
    QCOMPARE(int(result.action), action);
    QVERIFY2(result.text.contains(textHas), qPrintable(result.text));
    // Mistakes leave here. Rows for help and version go on, so they must also come back with kiosk
    // off and startOption 0.
    if (action == CommandLine::UsageError) {
        checkMistake(result);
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
    // 30 is the default and is expected even where nothing is recorded.
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("startOption");
    QTest::addColumn<QString>("textHas");

    QTest::newRow("no recording") << QStringList{} << true << "" << 30 << 0 << "";
    // The value of constantRate has no column of its own; the test derives it from whether the
    // option is among the arguments.
    QTest::newRow("a constant rate") << QStringList{"--record", "out", "--constant-rate"} << true << "out" << 30 << 0
                                     << "";
    QTest::newRow("a constant rate without record")
        << QStringList{"--constant-rate"} << false << "" << 30 << 0 << "--constant-rate is for --record";
    QTest::newRow("the tour at 30") << QStringList{"--record", "out"} << true << "out" << 30 << 0 << "";
    // Recording goes with --option: a number picks one screen, while the row above leaves
    // startOption at 0.
    QTest::newRow("one screen at 60")
        << QStringList{"--record=out", "--fps", "60", "--option", "17"} << true << "out" << 60 << 17 << "";
    QTest::newRow("fps without record") << QStringList{"--fps", "30"} << false << "" << 30 << 0 << "--fps is for --record";
    // 61 and, in the next row, 29 are refused, while 60 is accepted and 30 is the default, so both
    // ends belong to the range.
    QTest::newRow("fps too high") << QStringList{"--record", "out", "--fps", "61"} << false << "" << 30 << 0 << "'61'";
    QTest::newRow("fps too low") << QStringList{"--record", "out", "--fps", "29"} << false << "" << 30 << 0 << "'29'";
    QTest::newRow("fps not a number") << QStringList{"--record", "out", "--fps", "x"} << false << "" << 30 << 0 << "'x'";
    QTest::newRow("empty folder name") << QStringList{"--record", ""} << false << "" << 30 << 0 << "needs a folder";
    QTest::newRow("record and kiosk") << QStringList{"--record", "out", "--kiosk"} << false << "" << 30 << 0
                                      << "cannot be used together";
    // The option is the last word, so nothing follows that could be its folder.
    QTest::newRow("record without folder") << QStringList{"--record"} << false << "" << 30 << 0 << "Missing value";
    // The message names the pair in its own fixed order, not in the order typed: --watch comes
    // first on this line.
    QTest::newRow("record and watch") << QStringList{"--watch", "--record", "out"} << false << "" << 30 << 0
                                      << "--record and --watch cannot be used together";
    QTest::newRow("record twice") << QStringList{"--record", "A", "--record", "B"} << false << "" << 30 << 0
                                  << "--record is given more than once";
    QTest::newRow("fps twice") << QStringList{"--record", "out", "--fps", "30", "--fps", "60"} << false << "" << 30
                               << 0 << "--fps is given more than once";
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
    // Only says whether the program would run. For the other rows checkMistake then demands a
    // usage error, so a result that shows help would not pass.
    QCOMPARE(result.action == CommandLine::Run, ok);
    if (!ok) {
        checkMistake(result);
        return;
    }
    QCOMPARE(result.recordDirectory, directory);
    QCOMPARE(result.framesPerSecond, fps);
    QCOMPARE(result.constantRate, arguments.contains(QStringLiteral("--constant-rate")));
    QCOMPARE(int(result.startOption), startOption);
}

void TestCommandLine::readsWebEdition_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<QString>("textHas"); // empty: read as given

    QTest::newRow("the whole demonstration") << QStringList{"--web", "site"} << "site" << "" << "" << "";
    // --link takes two words, the URL and then the text, and other options may follow them. The
    // ampersand must come back as typed, with no escaping for HTML at this stage.
    QTest::newRow("one screen with a link, text before the folder")
        << QStringList{"--link", "https://orlimo.example/trial?a=1&b=2", "Ask for a trial", "--web", "site",
                       "--option", "17"}
        << "site" << "https://orlimo.example/trial?a=1&b=2" << "Ask for a trial" << "";
    // A link may go with a recording as well, in which case the web folder stays empty.
    QTest::newRow("a mail link with the recording")
        << QStringList{"--record", "out", "--link", "mailto:sales@orlimo.example", "Write to us"} << ""
        << "mailto:sales@orlimo.example" << "Write to us" << "";
    // Only http, https and mailto are accepted, so an address that would run a script or carry its
    // own content is turned down before it gets into a page.
    QTest::newRow("a script address") << QStringList{"--web", "site", "--link", "javascript:alert(1)", "Hi"} << ""
                                      << "" << "" << "http, https or mailto";
    QTest::newRow("a data address") << QStringList{"--web", "site", "--link", "data:text/html,x", "Hi"} << "" << ""
                                    << "" << "http, https or mailto";
    // The scheme is allowed, but with one slash "/x" is a path and the host is empty, so checking
    // the scheme alone is not enough.
    QTest::newRow("an address without a host") << QStringList{"--web", "site", "--link", "https:/x", "Hi"} << ""
                                                << "" << "" << "http, https or mailto";
    // No word is left to serve as the text, and the URL is not used in its place.
    QTest::newRow("a link without its text") << QStringList{"--web", "site", "--link", "https://orlimo.example"}
                                             << "" << "" << "" << "--link needs a URL and the text";
    // The text is there but holds only spaces, which would leave nothing to see or click.
    QTest::newRow("a blank text") << QStringList{"--web", "site", "--link", "https://orlimo.example", "  "} << ""
                                  << "" << "" << "needs a text";
    QTest::newRow("a link for the desktop") << QStringList{"--link", "https://orlimo.example", "Hi"} << "" << ""
                                            << "" << "--link is for --web and --record";
    // Just one word after the URL is taken as the text. "Hi" fills that place, so "there" is a
    // stray argument; a longer text has to be one quoted argument.
    QTest::newRow("a stray word after the text")
        << QStringList{"--web", "site", "--link", "https://orlimo.example", "Hi", "there"} << "" << "" << ""
        << "unexpected argument 'there'";
    QTest::newRow("web and kiosk") << QStringList{"--web", "site", "--kiosk"} << "" << "" << ""
                                   << "--web and --kiosk cannot be used together";
    QTest::newRow("web and record") << QStringList{"--web", "site", "--record", "out"} << "" << "" << ""
                                    << "--web and --record cannot be used together";
    QTest::newRow("no folder") << QStringList{"--web", ""} << "" << "" << "" << "--web needs a folder";
}

void TestCommandLine::readsWebEdition()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, directory);
    QFETCH(QString, url);
    QFETCH(QString, linkText);
    QFETCH(QString, textHas);

    arguments.prepend(QStringLiteral("orlimo-demo"));
    const CommandLine result = parseCommandLine(arguments);
    // There is no column for the action here: a row with some expected text is a mistake, and one
    // without must run.
    if (!textHas.isEmpty()) {
        // The action is compared before the text, so a line that was wrongly accepted is reported
        // as such and not as a message that does not match.
        QCOMPARE(int(result.action), int(CommandLine::UsageError));
        QVERIFY2(result.text.contains(textHas), qPrintable(result.text));
        checkMistake(result);
        return;
    }
    QCOMPARE(int(result.action), int(CommandLine::Run));
    QCOMPARE(result.webDirectory, directory);
    QCOMPARE(result.linkUrl, url);
    QCOMPARE(result.linkText, linkText);
}

void TestCommandLine::readsNarration_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("narration");
    QTest::addColumn<QString>("textHas"); // empty: read as given

    const int unlessReader = int(Narration::UnlessScreenReader);
    QTest::newRow("off by default") << QStringList{} << int(Narration::Off) << "";
    // Without a value, narration gives way to a screen reader; only "=always" in the next row asks
    // for it regardless.
    QTest::newRow("narrate") << QStringList{"--narrate"} << unlessReader << "";
    QTest::newRow("narrate always") << QStringList{"--narrate=always", "--option", "2"} << int(Narration::Always)
                                    << "";
    // Narration may go with a recording, while the row below refuses it with the web edition.
    QTest::newRow("carried by a recording") << QStringList{"--record", "out", "--narrate"} << unlessReader << "";
    QTest::newRow("not for the web edition") << QStringList{"--narrate", "--web", "site"} << 0
                                             << "--web and --narrate cannot be used together";
    QTest::newRow("another value") << QStringList{"--narrate=never"} << 0 << "=always, not 'never'";
    // An equals sign with nothing after it is not the same as the bare option: it counts as a
    // value, and a wrong one.
    QTest::newRow("an empty value") << QStringList{"--narrate="} << 0 << "=always, not ''";
    // The value must be joined on with an equals sign. A separate word is not taken as the value,
    // since the option may also stand alone, and so it becomes a stray argument.
    QTest::newRow("a word after it is no value") << QStringList{"--narrate", "always"} << 0
                                                 << "unexpected argument 'always'";
    // The bare form and the one with a value count as the same option, so neither overrides the
    // other.
    QTest::newRow("narrate twice") << QStringList{"--narrate", "--narrate=always"} << 0
                                   << "--narrate is given more than once";
}

void TestCommandLine::readsNarration()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, narration);
    QFETCH(QString, textHas);

    arguments.prepend(QStringLiteral("orlimo-demo"));
    const CommandLine result = parseCommandLine(arguments);
    if (!textHas.isEmpty()) {
        QVERIFY2(result.text.contains(textHas), qPrintable(result.text));
        checkMistake(result);
        return;
    }
    QCOMPARE(int(result.action), int(CommandLine::Run));
    QCOMPARE(int(result.narration), narration);
    // Holds both ways: the folder is set when --record was given and empty otherwise. Its name is
    // compared in readsRecording.
    QCOMPARE(result.recordDirectory.isEmpty(), !arguments.contains(QStringLiteral("--record")));
}

// The first reading, before QApplication has taken Qt's own options off the
// line: they are passed over, and -platform and -display noted.
void TestCommandLine::readsBesideQtOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("startOption");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("textHas");

    const int run = CommandLine::Run;
    const int bad = CommandLine::UsageError;
    // -style takes the next word as its value, so "Fusion" is not a stray argument and -v is still
    // read.
    QTest::newRow("version beside an option of Qt's")
        << QStringList{"-style", "Fusion", "-v"} << int(CommandLine::ShowVersion) << 0 << "" << "" << "orlimo-demo 1.";
    QTest::newRow("version after a platform")
        << QStringList{"-platform", "xcb", "--version"} << int(CommandLine::ShowVersion) << 0 << "xcb" << ""
        << "orlimo-demo 1.";
    // The value is kept whole, with its colon and equals sign, and the same option is known with
    // one dash or two.
    QTest::newRow("platform and display noted, with two dashes too")
        << QStringList{"--platform", "offscreen:configfile=a.json", "--option", "2", "-display", ":7.0"} << run << 2
        << "offscreen:configfile=a.json" << ":7.0" << "";
    // A repeat is no mistake here, unlike with the program's own options: the later value replaces
    // the earlier.
    QTest::newRow("the last platform is the one Qt takes")
        << QStringList{"-platform", "xcb", "-platform", "offscreen"} << run << 0 << "offscreen" << "" << "";
    // -qwindowtitle takes the next word whatever it looks like. Reading "--version" as an option
    // would show the version; instead the program runs with option 3.
    QTest::newRow("a value that looks like an option is Qt's")
        << QStringList{"-qwindowtitle", "--version", "--option", "3"} << run << 3 << "" << "" << "";
    // Every option Qt 6 takes off the line, X's included: one missing here
    // would be an unknown option on the first reading.
    QTest::newRow("all of Qt's options")
        << QStringList{"-platformpluginpath", "/p",  "-platformtheme", "t",     "-plugin",        "evdevmouse",
                       "-qwindowgeometry",    "1x1", "-qwindowicon",   "i.png", "-qwindowtitle",  "T",
                       "-geometry",           "1x1", "-title",         "T",     "-icon",          "i.png",
                       "-reverse",            "-session", "s_k",       "-testability", "-style=Fusion",
                       "-stylesheet",         "a.qss", "-stylesheet=b.qss", "-style", "Windows", "-widgetcount",
                       "-qdevel",             "-qdebug", "-qmljsdebugger=port:1", "-qmljsdebugger", "port:2",
                       "-name",               "n",   "-visual",        "33",    "-nograb",        "-dograb",
                       "--option",            "4"}
        << run << 4 << "" << "" << "";
    // The platform is not compared for a mistake, so its column is left empty although the line
    // has one.
    QTest::newRow("a mistake beside a platform")
        << QStringList{"-platform", "nosuch", "--frobnicate"} << bad << 0 << "" << "" << "Unknown option 'frobnicate'";
    QTest::newRow("a mistake beside a display")
        << QStringList{"-display", ":99", "--option", "2", "--option", "3"} << bad << 0 << "" << ""
        << "--option is given more than once";
    QTest::newRow("version beside a mistake and a display")
        << QStringList{"-display", ":99", "--version", "--frobnicate"} << bad << 0 << "" << "" << "'frobnicate'";
    // The option is known but is the last word. Passing over a value without checking that one is
    // there would run past the end of the list.
    QTest::newRow("platform without its value")
        << QStringList{"--kiosk", "-platform"} << bad << 0 << "" << "" << "Missing value after '-platform'";
    // In the long row above -style, -stylesheet and -qmljsdebugger also take their value after an
    // equals sign; -platform does not, so this is an unknown option even on this reading.
    QTest::newRow("only Qt's own spellings")
        << QStringList{"-platform=xcb"} << bad << 0 << "" << "" << "Unknown option";
    // ":99" is used up as the value of -display, so the message must name only the word after it.
    QTest::newRow("a value of Qt's is no argument of ours")
        << QStringList{"-display", ":99", "CAPTXT.DAT"} << bad << 0 << "" << "" << "unexpected argument 'CAPTXT.DAT'";
}

void TestCommandLine::readsBesideQtOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(int, startOption);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, textHas);

    arguments.prepend(QStringLiteral("orlimo-demo"));
    // The one call that says Qt's options are still on the line. The other tests use the default,
    // where the same "-platform xcb" is a mistake.
    const CommandLine result = parseCommandLine(arguments, QtOptions::Present);
    QVERIFY2(result.text.contains(textHas), qPrintable(result.text));
    if (action == CommandLine::UsageError) {
        checkMistake(result);
        return;
    }
    QCOMPARE(int(result.action), action);
    QCOMPARE(int(result.startOption), startOption);
    // Compared for version rows as well as for runs, so the platform is noted even if the program
    // will only print its version.
    QCOMPARE(result.platform, platform);
    QCOMPARE(result.display, display);
}

// No QApplication is made, so the tests need no display, even for rows that name a platform or a
// display: these are only words to be parsed.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
