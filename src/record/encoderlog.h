#pragma once

// What the encoders say. Each one's error output comes through a pipe of its
// own and is copied, as it comes, into the log file: in the recording's
// folder, or once that cannot be written into a file of the temporary folder
// that has no name, so that a full disk does not stop the copying. What each
// one said is also kept, for the message of a failure.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <thread>

class EncoderLog
{
public:
    EncoderLog() = default;
    // Stops copying and removes the log files.
    ~EncoderLog();
    EncoderLog(const EncoderLog &) = delete;
    EncoderLog &operator=(const EncoderLog &) = delete;

    // Makes the log file at path, a new file, or in the temporary folder when
    // that cannot be. Returns an error message when neither can be made.
    QString open(const QString &path);
    // A pipe for one encoder's error output, which writes the file output:
    // the write end, to hand over and close, or -1 when no pipe can be made.
    int addSource(const QString &output);
    // Copies until every source has closed its end of the pipe, or stop().
    void start();
    // Once the encoders have ended: copies what they left in the pipes and
    // stops copying.
    void stop();
    // Removes the log file it made in the recording's folder.
    void remove();

    // After stop(): "cannot write FILE: ERROR" when an encoder could not
    // write its file, or nothing.
    QString writeError() const;
    // After stop(): the last lines said, as they came.
    QStringList lastLines(int count) const;

private:
    struct Source
    {
        int pipe = -1;
        QString output;
        QByteArray said;
    };

    void copy();
    void save(const char *bytes, qsizetype size);
    int openInTemp();

    QList<Source> m_sources;
    int m_wake[2] = {-1, -1}; // a byte written: stop()
    QString m_tempFolder;
    QStringList m_files; // the log files made that have a name
    int m_file = -1;
    bool m_inTemp = false;
    QByteArray m_kept; // the end of the log, to start a file anew from
    std::thread m_copier;
};
