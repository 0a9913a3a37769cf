#include "encoder.h"

#include "writeall.h"

#include "stopsignals.h"

#include <QFile>
#include <QImage>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

extern char **environ;

VideoEncoder::~VideoEncoder()
{
    abort();
}

QStringList VideoEncoder::arguments(int framesPerSecond, Container container, const QString &path, bool constantRate)
{
    const QString rate = QString::number(framesPerSecond);
    // A key frame at least every ten seconds of video (and at each new
    // screen, where the encoders see the picture change), so that a jump to
    // a chapter or a caption decodes little; more would cost a full picture
    // each time.
    const QString keyInterval = QString::number(framesPerSecond * 10);
    const QStringList input = {
        // The file is the recording's own, made empty for it: ffmpeg, which
        // would otherwise refuse a file that is there, may write over it.
        QStringLiteral("-y"),
        QStringLiteral("-hide_banner"), QStringLiteral("-nostats"),
        QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-f"), QStringLiteral("matroska"),
        QStringLiteral("-i"), QStringLiteral("pipe:0"),
        QStringLiteral("-map"), QStringLiteral("0:v"),
    };
    // What both outputs share: key frames, pixel format, the frames' times
    // and the colour the recorder's own conversion to yuv420p used. The
    // encoders count time in frames of the recording's rate, on which every
    // frame falls, whatever gaps the first frames leave.
    QStringList shared = {
        QStringLiteral("-g"), keyInterval,
        QStringLiteral("-force_key_frames"), QStringLiteral("expr:gte(t,n_forced*10)"),
        QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        QStringLiteral("-enc_time_base"), QStringLiteral("1:%1").arg(rate),
        QStringLiteral("-colorspace"), QStringLiteral("smpte170m"),
        QStringLiteral("-color_primaries"), QStringLiteral("smpte170m"),
        QStringLiteral("-color_trc"), QStringLiteral("smpte170m"),
        QStringLiteral("-color_range"), QStringLiteral("tv"),
    };
    shared += constantRate ? QStringList{QStringLiteral("-fps_mode"), QStringLiteral("cfr"), QStringLiteral("-r"), rate}
                           : QStringList{QStringLiteral("-fps_mode"), QStringLiteral("vfr")};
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
    m_framesPerSecond = framesPerSecond;

    if (QString problem = m_log.open(ffmpegLog); !problem.isEmpty())
        return problem;

    QString problem;
    const QList<std::pair<Container, QString>> outputs{{Container::Mp4, mp4Path}, {Container::WebM, webmPath}};
    for (const auto &[container, path] : outputs) {
        const int said = m_log.addSource(path);
        if (said < 0) {
            problem = QStringLiteral("cannot make a pipe from ffmpeg: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        problem = startOne(program, arguments(framesPerSecond, container, path, m_constantRate), said);
        ::close(said);
        if (!problem.isEmpty())
            break;
    }
    m_log.start();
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

    // The encoder ends with the recording, however that ends: one left
    // running after a kill would go on writing into a folder that the next
    // run takes back as its own. A spawn cannot ask for that, so the child
    // is forked; from the fork to the program's start it makes only system
    // calls, everything else being ready before.
    const pid_t parent = ::getpid();
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int report[2] = {-1, -1}; // why the program did not start, from the child
    if (devNull < 0 || ::pipe2(report, O_CLOEXEC) != 0) {
        const int error = errno;
        for (const int fd : {devNull, fds[0], fds[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
        return QStringLiteral("cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(error)));
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the recording has already ended
            ::_exit(127);
        if (::dup2(fds[0], 0) >= 0 && ::dup2(devNull, 1) >= 0 && ::dup2(log, 2) >= 0)
            ::execve(programBytes.constData(), argv.data(), environ);
        const int error = errno;
        [[maybe_unused]] const ssize_t told = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    const int forkError = errno;
    for (const int fd : {devNull, report[1], fds[0]})
        ::close(fd);
    int status = pid < 0 ? forkError : 0;
    if (pid > 0) {
        ssize_t told = 0;
        while ((told = ::read(report[0], &status, sizeof status)) < 0 && errno == EINTR) {
        }
        if (told != ssize_t(sizeof status)) {
            status = 0; // the program started: its end closed the report
        } else {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ::close(report[0]);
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

namespace {

// Matroska's elements: an identifier, a size and the content. The stream is
// the least a reader needs: a header, one raw-picture track, and a cluster a
// frame with its moment.
void putSize(QByteArray &out, quint64 size)
{
    int length = 1;
    while (length < 8 && size >= (quint64(1) << (7 * length)) - 1)
        ++length;
    for (int i = length - 1; i >= 0; --i) {
        quint8 byte = quint8(size >> (8 * i));
        if (i == length - 1)
            byte |= quint8(0x80 >> (length - 1));
        out.append(char(byte));
    }
}

void putId(QByteArray &out, quint32 id)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        if ((id >> shift) != 0)
            out.append(char(quint8(id >> shift)));
    }
}

QByteArray element(quint32 id, const QByteArray &content)
{
    QByteArray out;
    putId(out, id);
    putSize(out, quint64(content.size()));
    return out + content;
}

QByteArray unsignedElement(quint32 id, quint64 value)
{
    QByteArray bytes;
    do {
        bytes.prepend(char(quint8(value)));
        value >>= 8;
    } while (value != 0);
    return element(id, bytes);
}

QByteArray streamHeader(QSize size)
{
    QByteArray out = element(0x1A45DFA3, // the file's kind
                             unsignedElement(0x4286, 1) + unsignedElement(0x42F7, 1) + unsignedElement(0x42F2, 4)
                                 + unsignedElement(0x42F3, 8) + element(0x4282, "matroska")
                                 + unsignedElement(0x4287, 4) + unsignedElement(0x4285, 2));
    // The segment's size is unknown until it ends: all ones.
    putId(out, 0x18538067);
    out.append(QByteArray::fromHex("01FFFFFFFFFFFFFF"));
    out += element(0x1549A966, unsignedElement(0x2AD7B1, 1000000) // times in milliseconds
                                   + element(0x4D80, "orlimo-demo") + element(0x5741, "orlimo-demo"));
    const QByteArray video = unsignedElement(0xB0, quint64(size.width())) + unsignedElement(0xBA, quint64(size.height()))
                             + element(0x2EB524, "I420"); // planar 4:2:0, as convert() lays it out
    out += element(0x1654AE6B, element(0xAE, unsignedElement(0xD7, 1) + unsignedElement(0x73C5, 1)
                                                 + unsignedElement(0x83, 1) + element(0x86, "V_UNCOMPRESSED")
                                                 + element(0xE0, video)));
    return out;
}

// A cluster holding one key frame of size bytes at the moment, up to where
// the picture's bytes follow.
QByteArray frameHeader(qint64 milliseconds, qsizetype size)
{
    QByteArray block;
    putId(block, 0xA3);
    putSize(block, quint64(size) + 4);
    block.append(char(0x81)); // track 1
    block.append(2, char(0)); // at the cluster's moment
    block.append(char(0x80)); // a key frame
    const QByteArray time = unsignedElement(0xE7, quint64(milliseconds));
    QByteArray out;
    putId(out, 0x1F43B675);
    putSize(out, quint64(time.size() + block.size() + size));
    return out + time + block;
}

// The same moments for every frame rate: a whole millisecond, the finest step
// the stream's clock has.
qint64 frameMilliseconds(qint64 index, int framesPerSecond)
{
    return (index * 1000 + framesPerSecond / 2) / framesPerSecond;
}

} // namespace

bool VideoEncoder::send(const QByteArray &bytes)
{
    for (const Process &process : std::as_const(m_processes)) {
        // An encoder that has died fails the write, with no signal to this
        // program: finish() then tells how it ended.
        if (!writeAll(process.pipe, bytes.constData(), bytes.size())) {
            closePipes();
            return false;
        }
    }
    return true;
}

bool VideoEncoder::sendFrame(qint64 index)
{
    if (!m_streamStarted) {
        m_streamStarted = true;
        if (!send(streamHeader(m_size)))
            return false;
    }
    if (!send(frameHeader(frameMilliseconds(index, m_framesPerSecond), m_yuv.size())) || !send(m_yuv))
        return false;
    m_lastIndex = index;
    ++m_frames;
    return true;
}

bool VideoEncoder::write(const QImage &frame, qint64 index)
{
    if (m_processes.isEmpty() || m_processes.first().pipe < 0)
        return false;
    if (frame.size() != m_size || frame.format() != QImage::Format_RGB32 || index <= m_lastIndex)
        return false;
    if (!m_converted.isNull() && std::memcmp(frame.constBits(), m_converted.constBits(), size_t(frame.sizeInBytes())) == 0)
        return true;
    convert(frame);
    m_converted = frame.copy();
    return sendFrame(index);
}

bool VideoEncoder::holdUntil(qint64 end)
{
    if (m_processes.isEmpty() || m_processes.first().pipe < 0)
        return false;
    return m_lastIndex < 0 || m_lastIndex >= end - 1 || sendFrame(end - 1);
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
    const QString tail = m_log.lastLines(5).join(QLatin1Char('\n'));
    return tail.isEmpty() ? what : QStringLiteral("%1; ffmpeg's log ends:\n%2").arg(what, tail);
}

QString VideoEncoder::finish()
{
    closePipes();
    if (m_processes.isEmpty())
        return QStringLiteral("ffmpeg is not running");
    QList<int> statuses;
    for (Process &process : m_processes) {
        int status = 0;
        pid_t ended = -1;
        // A stop does not wait for the files to be finished.
        while (StopSignals::received() == 0 && (ended = ::waitpid(process.pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (ended != process.pid && StopSignals::received() != 0)
            break;
        process.pid = -1;
        statuses.append(status);
    }
    if (StopSignals::received() != 0) {
        abort();
        return QStringLiteral("stopped by %1").arg(QLatin1String(StopSignals::name(StopSignals::received())));
    }
    m_processes.clear();
    m_log.stop();
    // A file that could not be written is told as such first: ffmpeg says so
    // but may still end with status 0. Otherwise the first program that
    // failed is the one told.
    QString problem = m_log.writeError();
    for (const int status : std::as_const(statuses)) {
        if (!problem.isEmpty() || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            continue;
        problem = WIFEXITED(status) ? QStringLiteral("ffmpeg failed with exit status %1").arg(WEXITSTATUS(status))
                                    : QStringLiteral("ffmpeg ended by signal %1").arg(WTERMSIG(status));
    }
    if (!problem.isEmpty())
        problem = failure(problem);
    m_log.remove();
    return problem;
}

void VideoEncoder::abort()
{
    closePipes();
    // Its files are to be removed: nothing of them is worth finishing.
    for (Process &process : m_processes) {
        if (process.pid > 0) {
            ::kill(process.pid, SIGKILL);
            int status = 0;
            while (::waitpid(process.pid, &status, 0) < 0 && errno == EINTR) {
            }
            process.pid = -1;
        }
    }
    m_processes.clear();
    m_log.remove();
}
