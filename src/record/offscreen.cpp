#include "offscreen.h"

#include "classiclook.h"
#include "writeall.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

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
{
    // The platform reads its configuration from a file, once, while the
    // application starts. A file in memory, named through this process's own
    // descriptors, cannot outlive the process however it ends, a kill too;
    // only where /proc is missing does a file of the temporary folder stand
    // in, removed as soon as it has been read.
    QByteArray configPath;
    const int memory = ::memfd_create("orlimo-offscreen.json", MFD_CLOEXEC);
    if (memory >= 0) {
        configPath = "/proc/self/fd/" + QByteArray::number(memory);
        if (!writeAll(memory, OffscreenConfig, qsizetype(std::strlen(OffscreenConfig)))
            || ::access(configPath.constData(), R_OK) != 0)
            configPath.clear();
    }
    if (configPath.isEmpty()) {
        m_config.setFileTemplate(QDir::tempPath() + QStringLiteral("/orlimo-record-XXXXXX.json"));
        if (!m_config.open() || m_config.write(OffscreenConfig) < 0 || !m_config.flush()) {
            m_problem = QStringLiteral("cannot write %1").arg(m_config.fileName());
            if (memory >= 0)
                ::close(memory);
            return;
        }
        configPath = QFile::encodeName(m_config.fileName());
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configPath);
    formerHandler = qInstallMessageHandler(quietHandler);
    m_app.emplace(argc, argv);
    if (memory >= 0)
        ::close(memory);
    if (m_config.isOpen())
        m_config.remove();
    QApplication::setApplicationName(QStringLiteral("orlimo-demo"));
    applyClassicLook();
}
