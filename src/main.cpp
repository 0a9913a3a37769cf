#include "commandline.h"
#include "sessionplatform.h"
#include "atmenu.h"
#include "realplatform.h"
#include "presenter.h"
#include "recorder.h"
#include "webedition.h"
#include "scriptwatcher.h"
#include "classiclook.h"
#include "timeatdef.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

bool hasDisplay()
{
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// The first reading of the command line, with only Qt Core running, so that
// nothing on it needs a display. QCoreApplication takes its own option
// (-qmljsdebugger) out of argv, so argc must follow.
CommandLine readCommandLine(int &argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    return parseCommandLine(QCoreApplication::arguments(), QtOptions::Present);
}

// QApplication ends the program with qFatal (an abort, after a page of
// advice on reinstalling) when no display platform starts: the display
// cannot be opened, or -platform names one that is not there. Checking
// beforehand would mean repeating Qt's choice of platform (its options, its
// environment, its plugin folders, its session rules) and opening the display
// twice, and could still fail in between; so Qt is left to try, and a fatal
// message while it has no platform running is its giving up, told as one
// line with status 1. Qt's other messages of that moment are held back: on a
// failure they only repeat the line at length, and on a start they are let
// through as usual. Any other fatal message ends the program as Qt would.
class PlatformStart
{
public:
    // platform and display as the user chose them, on the command line or in
    // the environment; empty: Qt's own choice.
    PlatformStart(QString platform, QString platformFrom, QString display)
        : platform(std::move(platform)), platformFrom(std::move(platformFrom)), display(std::move(display))
    {
        // A message Qt was told to end the program on must be seen before it does.
        warningsFatal =
            qEnvironmentVariableIsSet("QT_FATAL_WARNINGS") || qEnvironmentVariableIsSet("QT_FATAL_CRITICALS");
        current = this;
        qtHandler = qInstallMessageHandler(hold);
    }

    // QApplication is built: Qt's messages go their usual way again, those
    // held back first.
    void started()
    {
        qInstallMessageHandler(qtHandler);
        const std::lock_guard lock(mutex);
        releaseHeld();
        current = nullptr;
    }

private:
    struct Held
    {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        PlatformStart &start = *current;
        const std::lock_guard lock(start.mutex);
        if (type == QtFatalMsg && QGuiApplication::platformName().isEmpty()) {
            print(stderr, QStringLiteral("orlimo-demo: %1\n").arg(start.failure(text)));
            std::fflush(stdout);
            std::fflush(stderr);
            // Not exit(): QApplication is half built, and its static parts
            // are in no state to be torn down.
            std::_Exit(1);
        }
        const bool mayEnd = type == QtFatalMsg
                            || (start.warningsFatal && (type == QtWarningMsg || type == QtCriticalMsg));
        if (!mayEnd) {
            start.held.push_back({type, context.file, context.function, context.category, context.line, text});
            return;
        }
        start.releaseHeld();
        start.qtHandler(type, context, text);
    }

    void releaseHeld()
    {
        const auto orNull = [](const QByteArray &text) { return text.isNull() ? nullptr : text.constData(); };
        for (const Held &message : held) {
            const QMessageLogContext context(orNull(message.file), message.line, orNull(message.function),
                                             orNull(message.category));
            qtHandler(message.type, context, message.text);
        }
        held.clear();
    }

    // Why no platform started, in the words the user chose it in.
    QString failure(const QString &fatal) const
    {
        QStringList asked; // without their ":arguments"
        for (const QString &entry : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            asked.append(entry.section(QLatin1Char(':'), 0, 0).toLower());
        // Qt's message ends with the platforms there are:
        // "Available platform plugins are: minimal, offscreen, xcb."
        static const QRegularExpression thereAre(QStringLiteral("platform plugins are: ([^\n]*)\\."));
        if (const auto listed = thereAre.match(fatal); listed.hasMatch() && !asked.isEmpty()) {
            QStringList available = listed.captured(1).split(QStringLiteral(", "));
            const auto there = [&](const QString &name) { return available.contains(name); };
            if (std::none_of(asked.cbegin(), asked.cend(), there)) {
                available.sort();
                return QStringLiteral("there is no platform '%1'; %2 takes one of %3")
                    .arg(asked.join(QStringLiteral("', '")), platformFrom, available.join(QStringLiteral(", ")));
            }
        }
        const bool xSaidSo = std::any_of(held.cbegin(), held.cend(), [](const Held &message) {
            return message.category.startsWith("qt.qpa.xcb");
        });
        if ((asked.isEmpty() || asked.contains(QLatin1String("xcb"))) && xSaidSo) {
            if (display.isEmpty())
                return QStringLiteral("cannot open an X display: DISPLAY is not set");
            return QStringLiteral("cannot open the X display %1; check that its server is running and lets you in")
                .arg(display);
        }
        // Something else went wrong: the last warning before Qt gave up says
        // most (an earlier one may be about anything).
        QString line = asked.isEmpty()
                           ? QStringLiteral("cannot start a display platform")
                           : QStringLiteral("cannot start the platform '%1'").arg(asked.join(QStringLiteral("', '")));
        const auto last = std::find_if(held.crbegin(), held.crend(), [](const Held &message) {
            return message.type == QtWarningMsg || message.type == QtCriticalMsg;
        });
        if (last != held.crend())
            line += QStringLiteral(": ") + last->text.simplified();
        return line;
    }

    static inline PlatformStart *current = nullptr;
    QtMessageHandler qtHandler = nullptr;
    QString platform, platformFrom, display;
    bool warningsFatal = false;
    std::mutex mutex;
    std::vector<Held> held;
};

// The program as the user started it, quoted for a shell when it needs it.
QString startedAs(const char *argv0)
{
    const QString name = QString::fromLocal8Bit(argv0 && *argv0 ? argv0 : "orlimo-demo");
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    if (plain.match(name).hasMatch())
        return name;
    return QLatin1Char('\'') + QString(name).replace(QLatin1String("'"), QLatin1String("'\\''"))
           + QLatin1Char('\'');
}

} // namespace

int main(int argc, char *argv[])
{
    const CommandLine early = readCommandLine(argc, argv);
    switch (early.action) {
    case CommandLine::ShowHelp:
    case CommandLine::ShowVersion:
        print(stdout, early.text);
        return 0;
    case CommandLine::UsageError:
        print(stderr, early.text);
        return UsageErrorStatus;
    case CommandLine::Run:
        break;
    }

    // The web edition as the command line asks for it, alone or beside a
    // recording.
    WebEditionRequest web;
    web.directory = early.webDirectory;
    web.option = early.startOption;
    web.linkUrl = early.linkUrl;
    web.linkText = early.linkText;

    if (!early.recordDirectory.isEmpty()) {
        // A recording needs no display: it draws offscreen.
        RecordRequest request;
        request.directory = early.recordDirectory;
        request.framesPerSecond = early.framesPerSecond;
        request.constantRate = early.constantRate;
        request.option = early.startOption;
        // No screen reader stands beside a video: asked for, it is spoken.
        request.narrate = early.narration != Narration::Off;
        // The interactive edition beside the video, each page linking to the
        // other.
        web.pageName = QStringLiteral("interactive.html");
        web.videoPage = QStringLiteral("index.html");
        request.alsoWrite = [&web](RecordFolder &folder) { return writeWebEdition(folder, web); };
        return runRecording(argc, argv, request);
    }
    if (!web.directory.isEmpty())
        return runWebEdition(argc, argv, web);

    if (!hasDisplay() && early.platform.isEmpty() && early.display.isEmpty()) {
        print(stderr, QStringLiteral("orlimo-demo: there is no display to show the demonstration on.\n"
                                     "Run it on a desktop, or under a virtual X server:\n"
                                     "    xvfb-run -s \"-screen 0 1024x768x24\" %1\n")
                          .arg(startedAs(argv[0])));
        return 1;
    }
    if (const QByteArray platform = sessionPlatformOverride(QProcessEnvironment::systemEnvironment()); !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    const bool platformOnLine = !early.platform.isEmpty();
    PlatformStart start(platformOnLine ? early.platform : qEnvironmentVariable("QT_QPA_PLATFORM"),
                        platformOnLine ? QStringLiteral("-platform") : QStringLiteral("QT_QPA_PLATFORM"),
                        early.display.isEmpty() ? qEnvironmentVariable("DISPLAY") : early.display);
    QApplication app(argc, argv);
    start.started();
    // QApplication has taken its own options off the command line: what is
    // left must be the demonstration's.
    const CommandLine commandLine = parseCommandLine(QCoreApplication::arguments());
    if (commandLine.action != CommandLine::Run) {
        print(stderr, commandLine.text);
        return UsageErrorStatus;
    }
    QApplication::setApplicationName(QStringLiteral("orlimo-demo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orlimo-demo"));
    applyClassicLook();

    RealPlatform platform;
    if (commandLine.kiosk)
        platform.setRefusalTimeout(5000);
    TimeAtDef settings;
    ATMENU window(platform, settings);
    if (commandLine.startOption != 0)
        window.startOnOption(commandLine.startOption);
    window.setNarration(commandLine.narration);
    Presenter presenter(window, platform, commandLine.kiosk ? std::optional(WalkEnd::Never) : std::nullopt);
    std::optional<ScriptWatcher> watcher;
    if (commandLine.watch)
        watcher.emplace(window, QDir(platform.programDirectory()).filePath(QStringLiteral("CAPTXT.DAT")));
    window.show();
    // Without a window manager nobody else gives the window the focus, and the
    // introduction starts on its first activation.
    window.activateWindow();
    return QApplication::exec();
}
