/*
 * Turns the argument list into one CommandLine that says what to run, print or refuse. Two steps
 * edit a copy of the list before QCommandLineParser sees it: Qt's own options come off when they
 * may still be there, then the value attached to --narrate. A request for help is answered before
 * anything is judged. After that a single chain of checks fills the result as it goes and stops at
 * the first mistake, which is returned in a fresh object in place of the half-filled one. The
 * tables of option screens come from the menu table, so help and error texts follow it.
 */
#include "commandline.h"

#include "menutable.h"

#include <QCommandLineParser>
#include <QUrl>
#include <QFileInfo>

#include <algorithm>

namespace {

// Lists the numbers in menu order, as "2, 3, 4, ...", for the error that refuses a wrong --option.
QString optionList()
{
    QStringList numbers;
    for (const qint16 n : menuOptionNumbers())
        numbers.append(QString::number(n));
    return numbers.join(QStringLiteral(", "));
}

// One line an option screen, for the help: "   2  Employees/Teams".
QString optionTable()
{
    QString table;
    // The number is padded on the left to two places, so that names after 2 and after 10 start in
    // the same column.
    for (const MenuOption &option : menuOptions())
        table += QStringLiteral("  %1  %2\n").arg(option.number, 2).arg(option.name);
    return table;
}

// Qt's own options, as Qt 6 takes them off the command line before the
// program sees it: QCoreApplication, QGuiApplication and its choice of
// platform, QApplication, and the X platform (-display ... -visual, and
// -geometry, -title, -icon when X is the platform). Each is taken with one
// dash or two, and one with a value takes the next argument as it,
// whatever it looks like.
struct QtOption
{
    // Stored without dashes, since takeQtOptions strips one or two of them before it compares.
    const char *name;
    bool takesValue;
    bool takesEqualsForm; // also -name=VALUE
};

// Names that begin alike, such as platform and platformtheme, may stand in either order: a match
// needs the whole word, or the name followed directly by an equals sign.
constexpr QtOption qtOptionTable[] = {
    {"qmljsdebugger", true, true},
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"qwindowgeometry", true, false},
    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},
    {"geometry", true, false},
    {"title", true, false},
    {"icon", true, false},
    {"reverse", false, false},
    {"session", true, false},
    {"testability", false, false},
    {"style", true, true},
    {"stylesheet", true, true},
    {"widgetcount", false, false},
    {"qdevel", false, false},
    {"qdebug", false, false},
    {"display", true, false},
    {"name", true, false},
    {"visual", true, false},
    {"nograb", false, false},
    {"dograb", false, false},
};

// Takes Qt's options off the arguments as QApplication will, noting the
// platform and display asked for in result. Returns a mistake found in them.
QString takeQtOptions(QStringList &arguments, CommandLine &result)
{
    // Collects what is left for our own parser. The list itself is replaced only after the loop,
    // so the reference to the current argument stays valid while the loop runs.
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The program's name is kept whatever it looks like, and so is a word without a dash,
        // unless an option before it has already taken it as its value.
        if (i == 0 || !argument.startsWith(QLatin1Char('-'))) {
            rest.append(argument);
            continue;
        }
        // Both -platform and --platform become "platform". No more than two dashes come off, so
        // ---platform becomes "-platform" and matches nothing.
        const QStringView word = QStringView(argument).mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const QtOption *found = nullptr;
        bool valueAttached = false;
        // With -stylesheet=x the entry "style" fits the start, but "sheet=x" follows it and not an
        // equals sign, so the search goes on to "stylesheet". An entry without the equals form, as
        // in -platform=x, is not matched and stays in the list for the parser to judge.
        for (const QtOption &option : qtOptionTable) {
            const QLatin1String name(option.name);
            if (word == name) {
                found = &option;
            } else if (option.takesEqualsForm && word.startsWith(name)
                       && word.mid(name.size()).startsWith(QLatin1Char('='))) {
                found = &option;
                valueAttached = true;
            }
            if (found)
                break;
        }
        // Not one of Qt's: our own options and unknown ones alike are left for QCommandLineParser.
        if (!found) {
            rest.append(argument);
            continue;
        }
        if (!found->takesValue || valueAttached)
            continue;
        // Stepping i here takes the value off together with its option, even if it looks like an
        // option itself. At the end of the line there is none, and the early return leaves the
        // caller's list as it came.
        if (++i == arguments.size())
            return QStringLiteral("Missing value after '%1'.").arg(argument);
        // Only these two values are kept; the others are dropped with their options. If one is
        // given twice, the later value replaces the earlier.
        if (qstrcmp(found->name, "platform") == 0)
            result.platform = arguments.at(i);
        else if (qstrcmp(found->name, "display") == 0)
            result.display = arguments.at(i);
    }
    arguments = rest;
    return {};
}

// --narrate takes a value in its = form only (a word after it is no value
// of its own), which QCommandLineParser has no way to say: the value is
// taken off before the parser reads the line. Returns the value, or a null
// string when there is none.
QString takeNarrateValue(QStringList &arguments)
{
    // Stays null as long as no value form is met, which the caller reads as a plain --narrate.
    QString value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // A reference that can be written through: the argument is rewritten where it stands, so
        // the order of the line does not change.
        QString &argument = arguments[i];
        // After a bare "--" the parser takes every word as positional, so nothing beyond it may be
        // read as an option here.
        if (argument == QLatin1String("--"))
            break;
        // The form with one dash counts too, because the parser is set to read single-dash words
        // as long options.
        for (const QLatin1String form : {QLatin1String("--narrate="), QLatin1String("-narrate=")}) {
            if (argument.startsWith(form)) {
                value = argument.mid(form.size());
                // Drops only the equals sign: "--narrate=always" yields the value "always" and
                // leaves "--narrate" on the line. The parser therefore still sees the option as
                // set and can count it if it is repeated.
                argument = form.chopped(1);
                break;
            }
        }
    }
    return value;
}

} // namespace

// With QtOptions::Present Qt's options are passed over without complaint. With Taken they are left
// in, so that one still on the line reaches the parser as an unknown option and becomes a usage
// error.
CommandLine parseCommandLine(const QStringList &arguments, QtOptions qtOptions)
{
    // Messages show the bare file name without its folder. The fixed name is a fallback for an
    // empty list, which has no first element to read.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("orlimo-demo") : QFileInfo(arguments.constFirst()).fileName();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A self-running demonstration of the ORLIMO time-and-attendance product.\n"
        "It reads CAPTXT.DAT, ORDEMO.DAT and the screen pictures SCRNnn.BMP from\n"
        "the folder it is installed in.\n"
        "Keys on an option screen: Space holds the captions and lets them go on,\n"
        "Right and Left step to the next or previous caption. Set Speed stops the\n"
        "captions until Replay is chosen.\n"
        "Qt's standard options (-platform, -display, -style, -geometry ...) are\n"
        "taken as well.\n"
        "Exit status: 0 after Done, or after --help or --version; 1 when there is\n"
        "no display or it cannot be opened, or a data file cannot be read; 2 when\n"
        "the arguments are wrong."));
    // Our own help option: the standard one adds --help-all, whose list of
    // Qt's options is longer than the demonstration's help.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    // Without a value name, as here, the parser treats an option as a plain switch; those with
    // one, such as --option, take the next word or the part after an equals sign.
    const QCommandLineOption kiosk(QStringLiteral("kiosk"),
                                   QStringLiteral("After the introduction, walk through every option "
                                                  "screen by itself; any key or click hands control to "
                                                  "the viewer, and the walk resumes after two idle "
                                                  "minutes."));
    const QCommandLineOption option(QStringLiteral("option"),
                                    QStringLiteral("Start straight on option <N>'s screen, with no "
                                                   "introduction (to look at an edited caption "
                                                   "script). N is one of the option screens below."),
                                    QStringLiteral("N"));
    const QCommandLineOption watch(QStringLiteral("watch"),
                                   QStringLiteral("Watch CAPTXT.DAT: when it changes, load it again, "
                                                  "play the screen on show from its first caption, "
                                                  "and report problems on standard error as "
                                                  "FILE:LINE:COLUMN."));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Render the tour, without a display and faster than it "
                                                   "plays, into the empty folder <DIR>: tour.mp4, tour.webm, "
                                                   "captions.vtt, chapters.vtt, poster.png, and index.html "
                                                   "with tour.css and tour.js, a page that plays them, beside "
                                                   "the interactive edition of --web as interactive.html. Needs "
                                                   "the ffmpeg program. With --option, that screen alone."),
                                    QStringLiteral("DIR"));
    // The limits are filled in from the same constants that the range check below uses, so help
    // and check cannot drift apart.
    const QCommandLineOption fps(QStringLiteral("fps"),
                                 QStringLiteral("Frames a second of the recording: %1 (the default) up to %2.")
                                     .arg(CommandLine::DefaultFramesPerSecond)
                                     .arg(CommandLine::MostFramesPerSecond),
                                 QStringLiteral("N"));
    const QCommandLineOption constantRate(QStringLiteral("constant-rate"),
                                          QStringLiteral("Give the recording's videos every frame at the "
                                                         "--fps rate, for players and video sites that need "
                                                         "a constant frame rate; by default a frame comes only "
                                                         "when the picture changes."));
    const QCommandLineOption web(QStringLiteral("web"),
                                 QStringLiteral("Write the demonstration as a web page a visitor uses as on the "
                                                "desktop, into the empty folder <DIR>: index.html with its "
                                                "script, style, pictures and fonts. It works from the folder "
                                                "itself or any web server and fetches nothing else. With "
                                                "--option, that screen alone."),
                                 QStringLiteral("DIR"));
    // A parser option holds one value, so this one covers the URL alone. The text arrives as a
    // positional argument and is picked up in the checks.
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("With --web or --record: end the web page's closing screen with "
                                                 "a link to <URL> (http, https or mailto), shown as the text "
                                                 "that follows it: --link URL TEXT."),
                                  QStringLiteral("URL"));
    // Declared without a value name, because takeNarrateValue has already removed any value by the
    // time the parser runs.
    const QCommandLineOption narrate(QStringLiteral("narrate"),
                                     QStringLiteral("Speak each caption aloud as it appears, through the "
                                                    "system's speech service, a little faster where a caption "
                                                    "would go before its words. Off while a screen reader runs, "
                                                    "as it reads the captions already, unless given as "
                                                    "--narrate=always. With --record: a sound track of the "
                                                    "captions spoken, in both videos."));
    // Serves both to register the options and to find repeated ones. A new option has to be added
    // here, or the parser will not know it.
    const QList<QCommandLineOption> ownOptions{help,   version, kiosk, option, watch, record,
                                               fps,    constantRate, web, link, narrate};
    parser.addOptions(ownOptions);
    // As Qt reads its own: an option of Qt's left for another platform than
    // the one started (-geometry off X) is named whole in the error.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    // Filled in stages: platform and display by takeQtOptions, the rest by the checks. The action
    // stays Run unless help, version or a mistake changes it.
    CommandLine result;
    QStringList ours = arguments;
    // Qt's options have to go first, as they take the next word whatever it is: in "-title
    // --narrate=always" the second word is the window title, not a request to narrate.
    const QString qtMistake = qtOptions == QtOptions::Present ? takeQtOptions(ours, result) : QString();
    const QString narrateValue = takeNarrateValue(ours);
    // parse() only records what it finds. process() would print messages and end the program by
    // itself, while here the caller decides what to do with the result.
    const bool parsed = parser.parse(ours);

    // Whoever asks for help gets it, also beside a mistake: it is what they
    // need to mend it.
    if (parser.isSet(help)) {
        // Returned before any check, so the fields for our own options still hold their defaults
        // here.
        result.action = CommandLine::ShowHelp;
        result.text = parser.helpText() + QStringLiteral("\nOption screens:\n") + optionTable();
        return result;
    }

    // The first mistake on the line, or an empty string.
    const auto mistake = [&]() -> QString {
        // Comes before the parser's own error. After such a mistake Qt's options are still in the
        // list, and the parser would call a valid one unknown.
        if (!qtMistake.isEmpty())
            return qtMistake;
        if (!parsed)
            return parser.errorText();
        // --link's second value, its text, stands on its own.
        QStringList positional = parser.positionalArguments();
        if (parser.isSet(link)) {
            if (positional.isEmpty())
                return QStringLiteral("--link needs a URL and the text to show for it: --link URL TEXT");
            // The first positional word is the text, wherever it stands on the line. It is removed
            // from the list so that the check below reports only words beyond it. Blanks around it
            // are cut, so a text of nothing but blanks counts as missing.
            result.linkText = positional.takeFirst().trimmed();
            if (result.linkText.isEmpty())
                return QStringLiteral("--link needs a text to show for its URL");
        }
        if (!positional.isEmpty())
            return QStringLiteral("unexpected argument '%1'").arg(positional.constFirst());
        // Each option once: with two, which one was meant is a guess.
        const QStringList given = parser.optionNames();
        for (const QCommandLineOption &own : ownOptions) {
            // The parser lists the names as they were typed, once for each use. "-v --version"
            // gives "v" and "version", both names of one option, so the count is 2 and the line is
            // refused.
            const auto times = std::count_if(given.begin(), given.end(),
                                             [&](const QString &name) { return own.names().contains(name); });
            if (times > 1)
                return QStringLiteral("--%1 is given more than once").arg(own.names().constLast());
        }

        // Both are stored before the pairs are checked, since the checks for --option and --record
        // read them from the result.
        result.kiosk = parser.isSet(kiosk);
        result.watch = parser.isSet(watch);
        if (parser.isSet(option)) {
            const QString value = parser.value(option);
            bool ok = false;
            const int n = value.toInt(&ok);
            // Only items that open an option screen count. 10 is accepted, but 9 is refused
            // although the menu has it, because it belongs to the Print menu itself.
            if (!ok || !menuOptionNumbers().contains(n))
                return QStringLiteral("no menu item opens option '%1'; the options are %2").arg(value, optionList());
            if (result.kiosk)
                return QStringLiteral("--kiosk and --option cannot be used together");
            // No option screen has the number 0, so a startOption of 0 still means that none was
            // asked for.
            result.startOption = qint16(n);
        }
        if (parser.isSet(record)) {
            // An empty folder name has to be refused, because an empty recordDirectory means that
            // nothing is recorded. The same holds for webDirectory below.
            result.recordDirectory = parser.value(record);
            if (result.recordDirectory.isEmpty())
                return QStringLiteral("--record needs a folder");
            if (result.kiosk)
                return QStringLiteral("--kiosk and --record cannot be used together: a recording walks "
                                      "through every screen by itself");
            if (result.watch)
                return QStringLiteral("--record and --watch cannot be used together: a recording reads "
                                      "the caption script once, before it starts");
        }
        if (parser.isSet(web)) {
            result.webDirectory = parser.value(web);
            if (result.webDirectory.isEmpty())
                return QStringLiteral("--web needs a folder");
            // --option is not among these, as the web edition can be limited to one screen. The
            // long name, the last in each option's list, completes the message.
            for (const QCommandLineOption *other : {&kiosk, &watch, &record}) {
                if (parser.isSet(*other))
                    return QStringLiteral("--web and --%1 cannot be used together").arg(other->names().constLast());
            }
        }
        if (parser.isSet(narrate)) {
            if (parser.isSet(web))
                return QStringLiteral("--web and --narrate cannot be used together: the web edition has no "
                                      "voice of its own");
            // Null is the plain option and "always" the one value allowed. Anything else, such as
            // --narrate=yes, is a mistake and does not quietly fall back to the plain form.
            if (!narrateValue.isNull() && narrateValue != QLatin1String("always"))
                return QStringLiteral("--narrate takes no value, or =always, not '%1'").arg(narrateValue);
            result.narration = narrateValue.isNull() ? Narration::UnlessScreenReader : Narration::Always;
        }
        if (parser.isSet(link)) {
            if (!parser.isSet(web) && !parser.isSet(record))
                return QStringLiteral("--link is for --web and --record");
            // Strict mode makes a malformed address invalid, where the default mode would try to
            // mend it.
            const QUrl url(parser.value(link), QUrl::StrictMode);
            // Only addresses a visitor can follow: no script or data address
            // runs in the page of whoever shows it.
            static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
            // A mailto address has no host, so only the other two schemes must name one. A bare
            // word without a scheme fails the list test.
            if (!url.isValid() || !schemes.contains(url.scheme().toLower())
                || (url.scheme().toLower() != QLatin1String("mailto") && url.host().isEmpty()))
                return QStringLiteral("--link takes an http, https or mailto address, not '%1'").arg(parser.value(link));
            // The address is stored percent-encoded, so blanks and letters outside ASCII do not
            // appear in it as they were typed.
            result.linkUrl = url.toString(QUrl::FullyEncoded);
        }
        if (parser.isSet(fps)) {
            if (!parser.isSet(record))
                return QStringLiteral("--fps is for --record");
            bool ok = false;
            const int n = parser.value(fps).toInt(&ok);
            // The default is also the lowest rate allowed: 30 and 60 pass, 29 and 61 are refused,
            // and so is a word that is no number.
            if (!ok || n < CommandLine::DefaultFramesPerSecond || n > CommandLine::MostFramesPerSecond)
                return QStringLiteral("--fps takes a number from %1 to %2, not '%3'")
                    .arg(CommandLine::DefaultFramesPerSecond)
                    .arg(CommandLine::MostFramesPerSecond)
                    .arg(parser.value(fps));
            result.framesPerSecond = n;
        }
        if (parser.isSet(constantRate)) {
            if (!parser.isSet(record))
                return QStringLiteral("--constant-rate is for --record");
            result.constantRate = true;
        }
        return {};
    }();

    // --version beside a mistake is the mistake: a script asking for the
    // version should not pass a wrong line unnoticed.
    if (!mistake.isEmpty()) {
        // A new object, so that no option stored before the mistake was found reaches the caller.
        CommandLine failed;
        failed.action = CommandLine::UsageError;
        // Both texts are put in with one call, so a "%1" the user typed, quoted in the mistake, is
        // not itself replaced.
        failed.text = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, mistake);
        return failed;
    }
    // Reached only when the whole line is right. The other fields may be filled as well; the
    // action is what tells the caller to print and stop.
    if (parser.isSet(version)) {
        result.action = CommandLine::ShowVersion;
        result.text = QStringLiteral("%1 %2\n").arg(program, QStringLiteral(ORLIMO_VERSION));
    }
    return result;
}
