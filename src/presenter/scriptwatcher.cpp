#include "scriptwatcher.h"

#include "captionscript.h"
#include "datafile.h"
#include "presenterstage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// An editor writes a file in more than one step (truncate, write, rename);
// the load waits for the file to settle that long after the last change.
constexpr int SettleMs = 150;

void printLine(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

ScriptWatcher::ScriptWatcher(PresenterStage &stage, const QString &path,
                             std::function<void(const QString &)> report, QObject *parent)
    : QObject(parent), m_stage(stage), m_path(path), m_report(report ? std::move(report) : printLine)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &ScriptWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    m_watcher.addPath(QFileInfo(m_path).absolutePath());
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
    // What the window loaded at its start is what is on disk now.
    m_loaded = signature();
}

QString ScriptWatcher::signature() const
{
    // A file renamed over the old one is new even when its size and time
    // match: its change time differs.
    const QFileInfo info(m_path);
    if (!info.exists())
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.metadataChangeTime().toMSecsSinceEpoch());
}

void ScriptWatcher::changed()
{
    // A file replaced by a rename is no longer the one watched.
    if (QFileInfo::exists(m_path) && !m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    const QString now = signature();
    if (now == m_loaded)
        return; // another file of the folder changed
    m_loaded = now;
    reload();
}

void ScriptWatcher::reload()
{
    const QString shown = QDir::toNativeSeparators(m_path);
    QFile file(m_path);
    const DataFileOpen open = openDataFile(file);
    if (!open.opened()) {
        m_report(QStringLiteral("%1: error: cannot read the file: %2").arg(shown, open.reason));
        m_stage.replaceCaptionTable({});
        return;
    }
    // The table is the program's own load; the reader, read through once
    // more, says where and why that load stopped.
    m_stage.replaceCaptionTable(loadCaptionTable(file));
    if (!file.seek(0))
        return;
    CaptionScriptReader reader(file);
    CaptionScriptReader::Result result;
    while ((result = reader.next()) == CaptionScriptReader::Record) {
    }
    if (result == CaptionScriptReader::Error) {
        const ScriptPosition at = reader.errorPosition();
        m_report(QStringLiteral("%1:%2:%3: error: %4")
                     .arg(shown)
                     .arg(at.line)
                     .arg(at.column)
                     .arg(reader.errorMessage()));
    }
}
