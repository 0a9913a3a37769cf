#pragma once

// Live reload for script authors (--watch): the caption script beside the
// program is watched, and every change is loaded into the stage, which plays
// the screen on show again from its first caption. Where the demonstration's
// own reader stops on the new script is reported on standard error as the
// script checker reports it, FILE:LINE:COLUMN: error: message.
//
// Editors that save by writing a new file and renaming it over the old one
// replace the file the watch was on, so its folder is watched too.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class PresenterStage;

class ScriptWatcher : public QObject
{
public:
    // report: where a problem line goes; standard error unless given.
    ScriptWatcher(PresenterStage &stage, const QString &path,
                  std::function<void(const QString &)> report = {}, QObject *parent = nullptr);

    // Loads the script into the stage now and reports its problems.
    void reload();

private:
    void changed();
    QString signature() const;

    PresenterStage &m_stage;
    QString m_path;
    std::function<void(const QString &)> m_report;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_loaded; // the signature of the file last loaded
};
