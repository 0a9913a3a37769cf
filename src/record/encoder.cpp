#include "encoder.h"

#include <QFile>
#include <QImage>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

extern char **environ;

VideoEncoder::~VideoEncoder()
{
    abort();
}

QStringList VideoEncoder::arguments(QSize size, int framesPerSecond, Container container, const QString &path)
{
    const QString rate = QString::number(framesPerSecond);
    // A key frame at least every ten seconds (and at each new screen, where
    // the encoders see the picture change), so that a jump to a chapter or a
    // caption decodes little; more would cost a full picture each time.
    const QString keyInterval = QString::number(framesPerSecond * 10);
    const QStringList input = {
        QStringLiteral("-hide_banner"), QStringLiteral("-nostats"),
        QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-f"), QStringLiteral("rawvideo"),
        QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        QStringLiteral("-video_size"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
        QStringLiteral("-framerate"), rate,
        QStringLiteral("-i"), QStringLiteral("pipe:0"),
        QStringLiteral("-map"), QStringLiteral("0:v"),
    };
    // What both outputs share: key frames, pixel format, rate and the colour
    // the recorder's own conversion to yuv420p used.
    const QStringList shared = {
        QStringLiteral("-g"), keyInterval,
        QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        QStringLiteral("-r"), rate,
        QStringLiteral("-colorspace"), QStringLiteral("smpte170m"),
        QStringLiteral("-color_primaries"), QStringLiteral("smpte170m"),
        QStringLiteral("-color_trc"), QStringLiteral("smpte170m"),
        QStringLiteral("-color_range"), QStringLiteral("tv"),
    };
    const bool mp4 = container == Container::Mp4;
    const QStringList codec = mp4
        // Screens of flat colour and text: a fast preset loses little here.
        ? QStringList{
            QStringLiteral("-c:v"), QStringLiteral("libx264"),
            QStringLiteral("-preset"), QStringLiteral("superfast"),
            QStringLiteral("-tune"), QStringLiteral("stillimage"),
            QStringLiteral("-crf"), QStringLiteral("20"),
            QStringLiteral("-movflags"), QStringLiteral("+faststart"),
        }
        // The realtime encoder told that it codes screens. Measured against
        // the frames it was given, this matches the H.264 file's SSIM with
        // a higher PSNR at about its size; the quickest settings made a
        // larger file of clearly lower quality. Speed 7 rather than 8 takes
        // this encoder about a third longer, little beside the drawing, for
        // a fifth of the size; one tile column saves a twentieth and no
        // speed, rows still being coded side by side. Adaptive quantisation
        // is off whatever the encoder's own default: it spends bits on
        // detail the screens hardly have, a quarter more in all.
        : QStringList{
            QStringLiteral("-c:v"), QStringLiteral("libvpx-vp9"),
            QStringLiteral("-deadline"), QStringLiteral("realtime"),
            QStringLiteral("-cpu-used"), QStringLiteral("7"),
            QStringLiteral("-tune-content"), QStringLiteral("screen"),
            QStringLiteral("-row-mt"), QStringLiteral("1"),
            QStringLiteral("-tile-columns"), QStringLiteral("0"),
            QStringLiteral("-lag-in-frames"), QStringLiteral("0"),
            QStringLiteral("-aq-mode"), QStringLiteral("0"),
            QStringLiteral("-crf"), QStringLiteral("22"),
            QStringLiteral("-b:v"), QStringLiteral("0"),
        };
    return input + codec + shared
           + QStringList{QStringLiteral("-f"), mp4 ? QStringLiteral("mp4") : QStringLiteral("webm"), path};
}

QString VideoEncoder::start(const QString &program, QSize size, int framesPerSecond,
                            const QString &mp4Path, const QString &webmPath, const QString &ffmpegLog)
{
    m_size = size;
    m_log = ffmpegLog;
    // A write to an encoder that has died must fail, not end this program.
    std::signal(SIGPIPE, SIG_IGN);

    const QByteArray logBytes = QFile::encodeName(ffmpegLog);
    const int log = ::open(logBytes.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0)
        return QStringLiteral("cannot write %1: %2").arg(ffmpegLog, QString::fromLocal8Bit(std::strerror(errno)));

    QString problem;
    const QList<std::pair<Container, QString>> outputs{{Container::Mp4, mp4Path}, {Container::WebM, webmPath}};
    for (const auto &[container, path] : outputs) {
        problem = startOne(program, arguments(size, framesPerSecond, container, path), log);
        if (!problem.isEmpty())
            break;
    }
    ::close(log);
    if (!problem.isEmpty())
        abort();
    return problem;
}

QString VideoEncoder::startOne(const QString &program, const QStringList &arguments, int log)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return QStringLiteral("cannot make a pipe to ffmpeg: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    // Room for most of a frame, so that one encoder takes its frame in
    // while the other is still reading its own. Where the system allows
    // less, the default still works, only more in step.
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);

    const QByteArray programBytes = QFile::encodeName(program);
    QList<QByteArray> argBytes{programBytes};
    for (const QString &a : arguments)
        argBytes.append(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, log, 2);
    pid_t pid = -1;
    const int status = ::posix_spawn(&pid, programBytes.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (status != 0) {
        ::close(fds[1]);
        return QStringLiteral("cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(status)));
    }
    m_processes.append({fds[1], pid});
    return {};
}

void VideoEncoder::convert(const QImage &frame)
{
    // BT.601 in the studio range, as the outputs are tagged: done here, once
    // a distinct frame, rather than by the program once a frame and output.
    const int w = m_size.width();
    const int h = m_size.height();
    m_yuv.resize(qsizetype(w) * h * 3 / 2);
    auto *y = reinterpret_cast<quint8 *>(m_yuv.data());
    quint8 *u = y + qsizetype(w) * h;
    quint8 *v = u + qsizetype(w / 2) * (h / 2);
    for (int row = 0; row < h; row += 2) {
        const auto *top = reinterpret_cast<const QRgb *>(frame.constScanLine(row));
        const auto *bottom = reinterpret_cast<const QRgb *>(frame.constScanLine(row + 1));
        quint8 *yTop = y + qsizetype(row) * w;
        quint8 *yBottom = yTop + w;
        quint8 *uRow = u + qsizetype(row / 2) * (w / 2);
        quint8 *vRow = v + qsizetype(row / 2) * (w / 2);
        for (int col = 0; col < w; col += 2) {
            int rs = 0, gs = 0, bs = 0;
            for (const QRgb p : {top[col], top[col + 1], bottom[col], bottom[col + 1]}) {
                rs += qRed(p);
                gs += qGreen(p);
                bs += qBlue(p);
            }
            auto luma = [](QRgb p) {
                return quint8(((66 * qRed(p) + 129 * qGreen(p) + 25 * qBlue(p) + 128) >> 8) + 16);
            };
            yTop[col] = luma(top[col]);
            yTop[col + 1] = luma(top[col + 1]);
            yBottom[col] = luma(bottom[col]);
            yBottom[col + 1] = luma(bottom[col + 1]);
            // Sums of four: the shift takes the average too.
            uRow[col / 2] = quint8(((-38 * rs - 74 * gs + 112 * bs + 512) >> 10) + 128);
            vRow[col / 2] = quint8(((112 * rs - 94 * gs - 18 * bs + 512) >> 10) + 128);
        }
    }
}

bool VideoEncoder::write(const QImage &frame, qint64 count)
{
    if (m_processes.isEmpty() || m_processes.first().pipe < 0)
        return false;
    if (frame.size() != m_size || frame.format() != QImage::Format_RGB32)
        return false;
    // Most moments of a tour show what the last one did: the conversion,
    // the dearest step of a frame, is skipped for a picture already done.
    if (m_converted.isNull() || std::memcmp(frame.constBits(), m_converted.constBits(), size_t(frame.sizeInBytes())) != 0) {
        convert(frame);
        m_converted = frame.copy();
    }
    const char *bytes = m_yuv.constData();
    const qsizetype size = m_yuv.size();
    for (qint64 i = 0; i < count; ++i) {
        for (const Process &process : std::as_const(m_processes)) {
            qsizetype done = 0;
            while (done < size) {
                const ssize_t n = ::write(process.pipe, bytes + done, size_t(size - done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    closePipes();
                    return false;
                }
                done += n;
            }
        }
        ++m_frames;
    }
    return true;
}

void VideoEncoder::closePipes()
{
    for (Process &process : m_processes) {
        if (process.pipe >= 0) {
            ::close(process.pipe);
            process.pipe = -1;
        }
    }
}

QString VideoEncoder::failure(const QString &what) const
{
    QFile log(m_log);
    QString said;
    if (log.open(QIODevice::ReadOnly))
        said = QString::fromLocal8Bit(log.readAll()).trimmed();
    const QStringList lines = said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString tail = lines.mid(std::max<qsizetype>(0, lines.size() - 5)).join(QLatin1Char('\n'));
    return tail.isEmpty() ? what : QStringLiteral("%1:\n%2").arg(what, tail);
}

QString VideoEncoder::finish()
{
    closePipes();
    if (m_processes.isEmpty())
        return QStringLiteral("ffmpeg is not running");
    // Every program is waited for; the first that failed is the one told.
    QString problem;
    for (Process &process : m_processes) {
        int status = 0;
        while (::waitpid(process.pid, &status, 0) < 0 && errno == EINTR) {
        }
        process.pid = -1;
        if (!problem.isEmpty() || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            continue;
        problem = WIFEXITED(status)
                      ? failure(QStringLiteral("ffmpeg failed with exit status %1").arg(WEXITSTATUS(status)))
                      : failure(QStringLiteral("ffmpeg ended by signal %1").arg(WTERMSIG(status)));
    }
    m_processes.clear();
    return problem;
}

void VideoEncoder::abort()
{
    closePipes();
    for (Process &process : m_processes) {
        if (process.pid > 0) {
            ::kill(process.pid, SIGTERM);
            int status = 0;
            while (::waitpid(process.pid, &status, 0) < 0 && errno == EINTR) {
            }
            process.pid = -1;
        }
    }
    m_processes.clear();
}
