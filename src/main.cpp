#include "commandline.h"
#include "sessionplatform.h"
#include "atmenu.h"
#include "realplatform.h"
#include "presenter.h"
#include "recorder.h"
#include "scriptwatcher.h"
#include "classiclook.h"
#include "timeatdef.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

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
// nothing on it needs a display.
CommandLine readCommandLine(int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    return parseCommandLine(QCoreApplication::arguments());
}

// Qt's own options that say where to show the window.
bool choosesDisplay(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "-display") == 0)
            return true;
    }
    return false;
}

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
    case CommandLine::Run:
        break;
    }

    if (early.action == CommandLine::Run && !early.recordDirectory.isEmpty()) {
        // A recording needs no display: it draws offscreen.
        RecordRequest request;
        request.directory = early.recordDirectory;
        request.framesPerSecond = early.framesPerSecond;
        request.option = early.startOption;
        return runRecording(argc, argv, request);
    }

    if (!hasDisplay() && !choosesDisplay(argc, argv)) {
        // A mistake is still told as one: nothing Qt would take off the
        // command line can be on it without a display to take it for.
        if (early.action == CommandLine::UsageError) {
            print(stderr, early.text);
            return UsageErrorStatus;
        }
        print(stderr, QStringLiteral("orlimo-demo: there is no display to show the demonstration on.\n"
                                     "Run it on a desktop, or under a virtual X server:\n"
                                     "    xvfb-run -s \"-screen 0 1024x768x24\" %1\n")
                          .arg(startedAs(argv[0])));
        return 1;
    }
    if (const QByteArray platform = sessionPlatformOverride(QProcessEnvironment::systemEnvironment()); !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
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
    Presenter presenter(window, commandLine.kiosk);
    std::optional<ScriptWatcher> watcher;
    if (commandLine.watch)
        watcher.emplace(window, QDir(platform.programDirectory()).filePath(QStringLiteral("CAPTXT.DAT")));
    window.show();
    // Without a window manager nobody else gives the window the focus, and the
    // introduction starts on its first activation.
    window.activateWindow();
    return QApplication::exec();
}
