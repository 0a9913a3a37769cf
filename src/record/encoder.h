#pragma once

// The video encoder: the ffmpeg program, fed raw frames through a pipe, makes
// an H.264 MP4 for every browser and player (yuv420p, its index at the front
// so that playback starts before the whole file is loaded) and a VP9 WebM at
// once, from the same frames.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

class QImage;

class VideoEncoder
{
public:
    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder &) = delete;
    VideoEncoder &operator=(const VideoEncoder &) = delete;

    // The arguments ffmpeg is started with, frames of the given size and rate
    // coming in on its standard input.
    static QStringList arguments(QSize size, int framesPerSecond, const QString &mp4Path,
                                 const QString &webmPath);

    // Starts the program; ffmpegLog receives what it says. Returns an error
    // message, empty when it started.
    QString start(const QString &program, QSize size, int framesPerSecond, const QString &mp4Path,
                  const QString &webmPath, const QString &ffmpegLog);
    // Hands the frame (RGB32, of the size started with) over count times.
    // False once the encoder has failed.
    bool write(const QImage &frame, qint64 count);
    // Ends the input and waits for the program. Returns an error message,
    // empty when both files were made.
    QString finish();
    // Ends the program without waiting for it to finish its files.
    void abort();

    qint64 framesWritten() const { return m_frames; }

private:
    QString failure(const QString &what) const;
    void convert(const QImage &frame);

    int m_pipe = -1;
    int m_pid = -1;
    QSize m_size;
    QString m_log;
    qint64 m_frames = 0;
    QByteArray m_yuv; // the last frame, as the program takes it
};
