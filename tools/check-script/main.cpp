// orlimo-check-script: reads a caption script with the demonstration's own
// reader and says where the load would stop and what would surprise.

#include "datafile.h"
#include "placementcheck.h"
#include "scriptcheck.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The process's exit status, which scripts can rely on. Asking for help also gives 0, and wrong
// arguments share 2 with an unreadable file.
enum ExitStatus { Loads = 0, StopsEarly = 1, CannotCheck = 2 };

// The length is passed along and the text is not used as a format, so a percent sign or a null
// character in it is written as it stands.
void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Removes trailing spaces alone: "Hi  " becomes "Hi" and a text of nothing but spaces becomes
// empty. Leading spaces and tabs stay.
QString withoutPadding(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

// Laying captions out needs the widgets' fonts, so with --pictures the
// checker runs Qt's offscreen platform, which needs no display and measures
// at the 96 DPI the pictures are drawn for.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[])
{
    // The arguments are searched by hand because the kind of application must be settled before
    // the parser can read QCoreApplication::arguments(). Both spellings count, "--pictures folder"
    // and "--pictures=folder"; the 11 is the length of the second prefix.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0 || std::strncmp(argv[i], "--pictures=", 11) == 0) {
            // Must be set before QApplication is constructed, as Qt picks its platform there.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // Only the checker's own findings belong on standard error.
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
                // A fatal message is still printed, because Qt ends the program after it and the
                // user would otherwise see no reason.
                if (type == QtFatalMsg)
                    print(stderr, message + u'\n');
            });
            return std::make_unique<QApplication>(argc, argv);
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    // Held until main returns, since the parser and the font work depend on it. Qt keeps referring
    // to argc and argv, so both must outlive it.
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlimo-check-script"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks a caption script (CAPTXT.DAT) as the demonstration loads it.\n"
        "Problems go to standard error as FILE:LINE:COLUMN: error|warning: message.\n"
        "Exit status: 0 the whole file loads, 1 loading stops early, 2 the file\n"
        "cannot be read or the arguments are wrong."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    parser.addOption(helpOption);
    const QCommandLineOption dumpOption(QStringLiteral("dump"),
                                        QStringLiteral("Print the caption table on standard output, one entry a "
                                                       "line: OptionNo, SeqNo, XOffset, YOffset, Hold and the "
                                                       "text, separated by tabs."));
    const QCommandLineOption picturesOption(QStringLiteral("pictures"),
                                            QStringLiteral("Warn for each option whose screen picture "
                                                           "(SCRNnn.BMP) is not in <folder>, and for each "
                                                           "caption whose box would reach past its picture."),
                                            QStringLiteral("folder"));
    parser.addOption(dumpOption);
    parser.addOption(picturesOption);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The caption script to check."));

    auto usageError = [&parser](const QString &message) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the message, say
        // from a folder's name, is not replaced.
        print(stderr, QStringLiteral("orlimo-check-script: %1\n\n%2").arg(message, parser.helpText()));
        return CannotCheck;
    };
    // parse() is used and not process(), which would end the program itself on an error with
    // status 1, and here that means loading stops early.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // Comes before the count of files, so that --help works without one.
    if (parser.isSet(helpOption)) {
        print(stdout, parser.helpText());
        return Loads;
    }
    if (parser.positionalArguments().size() != 1)
        return usageError(QStringLiteral("give exactly one script file"));
    // Empty when the option is not given. An empty value given explicitly fails the folder test
    // below, so from there on an empty string means that no pictures were asked for.
    const QString pictureFolder = parser.value(picturesOption);
    if (parser.isSet(picturesOption) && !QFileInfo(pictureFolder).isDir())
        return usageError(QStringLiteral("no folder %1").arg(pictureFolder));

    const QString path = parser.positionalArguments().constFirst();
    QFile file(path);
    // A pipe or a device such as /dev/zero is refused: it could block the
    // check or never end.
    const DataFileOpen open = openDataFile(file);
    if (!open.opened()) {
        print(stderr, QStringLiteral("%1: error: cannot read the file: %2\n").arg(path, open.reason));
        return CannotCheck;
    }

    ScriptCheck check = checkCaptionScript(file, pictureFolder);
    if (!pictureFolder.isEmpty()) {
        // The placement check takes the finished script check as input, so it runs second. Its
        // findings are appended at the end, and the joined list is sorted before printing.
        check.problems += checkCaptionPlacement(check, pictureFolder);
        sortProblems(check.problems);
    }
    for (const ScriptProblem &problem : check.problems) {
        // Joined piece by piece: a path or message may itself hold "%1".
        const QString severity = problem.severity == ScriptProblem::Error ? QStringLiteral("error")
                                                                          : QStringLiteral("warning");
        print(stderr, path + u':' + QString::number(problem.position.line) + u':'
                          + QString::number(problem.position.column) + QStringLiteral(": ") + severity
                          + QStringLiteral(": ") + problem.message + u'\n');
    }
    // Printed whatever the outcome, so a script that stops early still shows the entries in the
    // table. It goes to standard output, apart from the problems, and each can be redirected by
    // itself.
    if (parser.isSet(dumpOption)) {
        for (const CaptionRec &r : check.table) {
            // The text comes last, so a tab inside it cannot shift the numeric fields.
            const QStringList fields{QString::number(r.OptionNo), QString::number(r.SeqNo),
                                     QString::number(r.XOffset),  QString::number(r.YOffset),
                                     QString::number(r.Hold),     withoutPadding(r.Text)};
            print(stdout, fields.join(u'\t') + u'\n');
        }
    }

    // The status follows the outcome alone, not the number of problems printed. A failed read
    // leaves the switch and ends in CannotCheck, like a file that could not be opened.
    switch (check.outcome) {
    case ScriptCheck::Loads:
        return Loads;
    case ScriptCheck::StopsEarly:
        return StopsEarly;
    case ScriptCheck::ReadFailed:
        break;
    }
    return CannotCheck;
}
