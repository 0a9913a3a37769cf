#include "offscreen.h"

#include "classiclook.h"

#include <QDir>
#include <QFile>

namespace {

const char *OffscreenConfig = R"({
    "synchronousWindowSystemEvents": true,
    "windowFrameMargins": false,
    "screens": [ { "name": "recording", "x": 0, "y": 0, "width": 1024, "height": 768,
                   "logicalDpi": 96, "dpr": 1 } ]
})";

QtMessageHandler formerHandler = nullptr;

// The offscreen platform says, for every window, that it cannot do what only
// a window manager would do with a window; that is no news here.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (formerHandler)
        formerHandler(type, context, message);
}

} // namespace

OffscreenApplication::OffscreenApplication(int &argc, char **argv)
    : m_config(QDir::tempPath() + QStringLiteral("/orlimo-record-XXXXXX.json"))
{
    if (!m_config.open() || m_config.write(OffscreenConfig) < 0 || !m_config.flush()) {
        m_problem = QStringLiteral("cannot write %1").arg(m_config.fileName());
        return;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(m_config.fileName()));
    formerHandler = qInstallMessageHandler(quietHandler);
    m_app.emplace(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlimo-demo"));
    applyClassicLook();
}
