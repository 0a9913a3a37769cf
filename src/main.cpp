#include "commandline.h"
#include "sessionplatform.h"
#include "atmenu.h"
#include "realplatform.h"
#include "presenter.h"
#include "recorder.h"
#include "classiclook.h"
#include "timeatdef.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>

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

// Reads the command line with only Qt Core running, so that nothing on it
// needs a display.
CommandLine readCommandLine(int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    return parseCommandLine(QCoreApplication::arguments());
}

} // namespace

int main(int argc, char *argv[])
{
    const CommandLine commandLine = readCommandLine(argc, argv);
    switch (commandLine.action) {
    case CommandLine::ShowHelp:
    case CommandLine::ShowVersion:
        print(stdout, commandLine.text);
        return 0;
    case CommandLine::UsageError:
        print(stderr, commandLine.text);
        return UsageErrorStatus;
    case CommandLine::Run:
        break;
    }

    if (!commandLine.recordDirectory.isEmpty()) {
        // A recording needs no display: it draws offscreen.
        RecordRequest request;
        request.directory = commandLine.recordDirectory;
        request.framesPerSecond = commandLine.framesPerSecond;
        request.option = commandLine.startOption;
        return runRecording(argc, argv, request);
    }

    if (!hasDisplay()) {
        std::fputs("orlimo-demo: there is no display to show the demonstration on.\n"
                   "Run it on a desktop, or under a virtual X server:\n"
                   "    xvfb-run -s \"-screen 0 1024x768x24\" orlimo-demo\n",
                   stderr);
        return 1;
    }
    if (const QByteArray platform = sessionPlatformOverride(QProcessEnvironment::systemEnvironment()); !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlimo-demo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orlimo-demo"));
    applyClassicLook();

    RealPlatform platform;
    TimeAtDef settings;
    ATMENU window(platform, settings);
    if (commandLine.startOption != 0)
        window.startOnOption(commandLine.startOption);
    Presenter presenter(window, commandLine.kiosk);
    window.show();
    // Without a window manager nobody else gives the window the focus, and the
    // introduction starts on its first activation.
    window.activateWindow();
    return QApplication::exec();
}
