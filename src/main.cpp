#include "mainwindow/atmenu.h"
#include "platform/realplatform.h"
#include "shared/classiclook.h"
#include "timeatdef.h"

#include <QApplication>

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

} // namespace

int main(int argc, char *argv[])
{
    if (!hasDisplay()) {
        std::fputs("orlimo-demo: there is no display to show the demonstration on.\n"
                   "Run it on a desktop, or under a virtual X server:\n"
                   "    xvfb-run -s \"-screen 0 1024x768x24\" orlimo-demo\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlimo-demo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orlimo-demo"));
    applyClassicLook();

    RealPlatform platform;
    TimeAtDef settings;
    ATMENU window(platform, settings);
    window.show();
    // Without a window manager nobody else gives the window the focus, and the
    // introduction starts on its first activation.
    window.activateWindow();
    return QApplication::exec();
}
