#include "commandline.h"

#include "menutable.h"

#include <QCommandLineParser>
#include <QFileInfo>

QList<MenuOption> menuOptions()
{
    QList<MenuOption> options;
    for (const OptionMenuItem &item : optionMenuItems()) {
        // The caption without its option number; "&&" shows as "&".
        const QString caption = prepareMenuItem(QString::fromLatin1(item.def->caption), 1, QString()).caption;
        options.append({item.option, QString(caption).replace(QLatin1String("&&"), QLatin1String("&")).trimmed()});
    }
    return options;
}

QList<qint16> menuOptionNumbers()
{
    QList<qint16> numbers;
    for (const MenuOption &option : menuOptions())
        numbers.append(option.number);
    return numbers;
}

namespace {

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
    for (const MenuOption &option : menuOptions())
        table += QStringLiteral("  %1  %2\n").arg(option.number, 2).arg(option.name);
    return table;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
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
        "no display or a data file cannot be read; 2 when the arguments are wrong."));
    // Our own help option: the standard one adds --help-all, whose list of
    // Qt's options is longer than the demonstration's help.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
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
                                                   "captions.vtt, chapters.vtt, poster.png and index.html, a "
                                                   "page that plays them. Needs the ffmpeg program. With "
                                                   "--option, that screen alone."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption fps(QStringLiteral("fps"),
                                 QStringLiteral("Frames a second of the recording: %1 (the default) up to %2.")
                                     .arg(CommandLine::DefaultFramesPerSecond)
                                     .arg(CommandLine::MostFramesPerSecond),
                                 QStringLiteral("N"));
    parser.addOptions({help, version, kiosk, option, watch});
    parser.addOptions({record, fps});

    CommandLine result;
    auto fail = [&](const QString &message) {
        result.action = CommandLine::UsageError;
        result.text = QStringLiteral("%1: %2\n\n%3").arg(program, message, parser.helpText());
        return result;
    };

    // --help and --version answer even beside an option only QApplication
    // knows, as on the first reading, before it has taken its own.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help)) {
        result.action = CommandLine::ShowHelp;
        result.text = parser.helpText() + QStringLiteral("\nOption screens:\n") + optionTable();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::ShowVersion;
        result.text = QStringLiteral("%1 %2\n").arg(program, QStringLiteral(ORLIMO_VERSION));
        return result;
    }
    if (!parsed)
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));

    result.kiosk = parser.isSet(kiosk);
    result.watch = parser.isSet(watch);
    if (parser.isSet(option)) {
        const QString value = parser.value(option);
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || !menuOptionNumbers().contains(n))
            return fail(QStringLiteral("no menu item opens option '%1'; the options are %2")
                            .arg(value, optionList()));
        if (result.kiosk)
            return fail(QStringLiteral("--kiosk and --option cannot be used together"));
        result.startOption = qint16(n);
    }
    if (parser.isSet(record)) {
        result.recordDirectory = parser.value(record);
        if (result.recordDirectory.isEmpty())
            return fail(QStringLiteral("--record needs a folder"));
        if (result.kiosk)
            return fail(QStringLiteral("--kiosk and --record cannot be used together: a recording walks "
                                       "through every screen by itself"));
    }
    if (parser.isSet(fps)) {
        if (!parser.isSet(record))
            return fail(QStringLiteral("--fps is for --record"));
        bool ok = false;
        const int n = parser.value(fps).toInt(&ok);
        if (!ok || n < CommandLine::DefaultFramesPerSecond || n > CommandLine::MostFramesPerSecond)
            return fail(QStringLiteral("--fps takes a number from %1 to %2, not '%3'")
                            .arg(CommandLine::DefaultFramesPerSecond)
                            .arg(CommandLine::MostFramesPerSecond)
                            .arg(parser.value(fps)));
        result.framesPerSecond = n;
    }
    return result;
}
