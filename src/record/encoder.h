#pragma once

// The video encoder: the ffmpeg program, fed raw frames through a pipe, makes
// an H.264 MP4 for every browser and player (yuv420p, its index at the front
// so that playback starts before the whole file is loaded) and a VP9 WebM
// from the same frames. Each file has its own ffmpeg, so that the two
// encoders run side by side: one program encodes its outputs one after the
// other.
//
// Most of a tour is still: a caption holds for seconds. A frame is handed
// over only when it differs from the last, with the moment it appears, in a
// Matroska stream of raw pictures; the videos keep those moments (a variable
// frame rate) unless a constant rate is asked for, which the encoders then
// make by repeating frames themselves.

#include "encoderlog.h"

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

    // The arguments one ffmpeg is started with to make one file, one made
    // empty for it, from the stream on its standard input, frames on a grid of
    // the given rate.
    static QStringList arguments(int framesPerSecond, Container container, const QString &path,
                                 bool constantRate = false);
    // A constant rate in the videos, for players and sites that need one.
    void setConstantRate(bool constant) { m_constantRate = constant; }

    // Starts the programs on files made empty for them; ffmpegLog, a new
    // file, receives what they say. Returns an error message, empty when
    // both started.
    QString start(const QString &program, QSize size, int framesPerSecond, const QString &mp4Path,
                  const QString &webmPath, const QString &ffmpegLog);
    // The frame (RGB32, of the size started with) shows from the frame
    // numbered index on: handed over unless it is the picture already shown.
    // Indexes only grow. False once an encoder has failed.
    bool write(const QImage &frame, qint64 index);
    // The picture on show lasts until frame number end: its last frame is
    // handed over again, so that the videos run to their full length.
    bool holdUntil(qint64 end);
    // Ends the input and waits for the programs. Returns an error message,
    // empty when both files were made. The log is removed.
    QString finish();
    // Ends the programs without letting them finish their files; the log is
    // removed.
    void abort();

    // Frames handed over: the distinct pictures, and the last one again.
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
    bool send(const QByteArray &bytes);
    bool sendFrame(qint64 index);

    QList<Process> m_processes;
    QSize m_size;
    EncoderLog m_log;
    qint64 m_frames = 0;
    int m_framesPerSecond = 30;
    bool m_constantRate = false;
    bool m_streamStarted = false;
    qint64 m_lastIndex = -1;
    QImage m_converted; // the last frame handed over
    QByteArray m_yuv;   // and as the programs take it
};
