#pragma once

// The video encoder: the ffmpeg program, fed raw frames through a pipe, makes
// an H.264 MP4 for every browser and player (yuv420p, its index at the front
// so that playback starts before the whole file is loaded) and a VP9 WebM
// from the same frames. Each file has its own ffmpeg, so that the two
// encoders run side by side: one program encodes its outputs one after the
// other.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class VideoEncoder
{
public:
    enum class Container { Mp4, WebM };

    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder &) = delete;
    VideoEncoder &operator=(const VideoEncoder &) = delete;

    // The arguments one ffmpeg is started with to make one file, frames of
    // the given size and rate coming in on its standard input.
    static QStringList arguments(QSize size, int framesPerSecond, Container container, const QString &path);

    // Starts the programs; ffmpegLog receives what they say. Returns an
    // error message, empty when both started.
    QString start(const QString &program, QSize size, int framesPerSecond, const QString &mp4Path,
                  const QString &webmPath, const QString &ffmpegLog);
    // Hands the frame (RGB32, of the size started with) over count times.
    // False once an encoder has failed.
    bool write(const QImage &frame, qint64 count);
    // Ends the input and waits for the programs. Returns an error message,
    // empty when both files were made.
    QString finish();
    // Ends the programs without waiting for them to finish their files.
    void abort();

    qint64 framesWritten() const { return m_frames; }

private:
    struct Process
    {
        int pipe = -1;
        int pid = -1;
    };

    // Starts one program fed through a pipe of its own, its messages going
    // to log. Returns an error message, empty when it started.
    QString startOne(const QString &program, const QStringList &arguments, int log);
    QString failure(const QString &what) const;
    void convert(const QImage &frame);
    void closePipes();

    QList<Process> m_processes;
    QSize m_size;
    QString m_log;
    qint64 m_frames = 0;
    QImage m_converted; // the last frame handed over
    QByteArray m_yuv;   // and as the programs take it
};
