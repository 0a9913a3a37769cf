#include "encoderlog.h"

#include "writeall.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <vector>

namespace {

// Far more than an encoder at its "error" level says: the end of it is what
// a message quotes and what a log started anew begins with.
constexpr qsizetype KeptBytes = 64 * 1024;

void keepEnd(QByteArray &kept, const char *bytes, qsizetype size)
{
    kept.append(bytes, size);
    if (kept.size() > KeptBytes)
        kept.remove(0, kept.size() - KeptBytes);
}

} // namespace

EncoderLog::~EncoderLog()
{
    remove();
}

QString EncoderLog::open(const QString &path)
{
    m_tempFolder = QDir::tempPath();
    m_file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    if (m_file >= 0) {
        m_files.append(path);
        return {};
    }
    const int error = errno;
    m_file = openInTemp();
    if (m_file >= 0)
        return {};
    return QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

int EncoderLog::openInTemp()
{
    m_inTemp = true;
    QByteArray name = QFile::encodeName(m_tempFolder + QStringLiteral("/orlimo-record-XXXXXX.log"));
    const int fd = ::mkostemps(name.data(), 4, O_APPEND | O_CLOEXEC);
    // Nothing reads this file back by its name (the end of what was said is
    // kept in memory for the message), so it loses its name at once: then it
    // goes with the process however that ends, a kill too, rather than
    // lying in the temporary folder for good.
    if (fd >= 0)
        ::unlink(name.constData());
    return fd;
}

int EncoderLog::addSource(const QString &output)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    // Only this end: the encoder's writes may wait.
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    m_sources.append({fds[0], output, {}});
    return fds[1];
}

void EncoderLog::start()
{
    if (m_sources.isEmpty() || m_copier.joinable() || ::pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    // The stop signals are left to the recording's own thread, where they
    // cut a wait for an encoder short.
    sigset_t stops, former;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, &former);
    m_copier = std::thread([this] { copy(); });
    pthread_sigmask(SIG_SETMASK, &former, nullptr);
}

void EncoderLog::copy()
{
    std::vector<pollfd> watched;
    for (const Source &source : std::as_const(m_sources))
        watched.push_back({source.pipe, POLLIN, 0});
    watched.push_back({m_wake[0], POLLIN, 0});
    const std::size_t sources = watched.size() - 1;
    std::size_t open = sources;
    char buffer[4096];
    // Reads what is there from the source; false once it has closed its end.
    auto take = [&](std::size_t i) {
        for (;;) {
            const ssize_t n = ::read(watched[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                return true;
            if (n <= 0)
                return false;
            keepEnd(m_sources[qsizetype(i)].said, buffer, n);
            save(buffer, n);
        }
    };
    while (open > 0) {
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The encoders have ended, but something they started may still
        // hold a pipe open: what they said is all in the pipes by now.
        const bool stopping = watched[sources].revents != 0;
        for (std::size_t i = 0; i < sources; ++i) {
            if (watched[i].fd < 0 || (watched[i].revents == 0 && !stopping))
                continue;
            if (!take(i) || stopping) {
                watched[i].fd = -1;
                --open;
            }
        }
    }
}

void EncoderLog::save(const char *bytes, qsizetype size)
{
    keepEnd(m_kept, bytes, size);
    if (m_file < 0 || writeAll(m_file, bytes, size))
        return;
    // The folder's disk is full, or gone: the log goes on in the temporary
    // folder, from as far back as is kept.
    ::close(m_file);
    m_file = -1;
    if (m_inTemp)
        return;
    m_file = openInTemp();
    if (m_file >= 0 && !writeAll(m_file, m_kept.constData(), m_kept.size())) {
        ::close(m_file);
        m_file = -1;
    }
}

void EncoderLog::stop()
{
    if (m_copier.joinable()) {
        const char wake = 0;
        while (::write(m_wake[1], &wake, 1) < 0 && errno == EINTR) {
        }
        m_copier.join();
    }
    for (int &end : m_wake) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
    for (Source &source : m_sources) {
        if (source.pipe >= 0) {
            ::close(source.pipe);
            source.pipe = -1;
        }
    }
    if (m_file >= 0) {
        ::close(m_file);
        m_file = -1;
    }
}

void EncoderLog::remove()
{
    stop();
    for (const QString &file : std::as_const(m_files))
        ::unlink(QFile::encodeName(file).constData());
    m_files.clear();
}

QString EncoderLog::writeError() const
{
    // ffmpeg sets no locale of its own, so its texts of system errors are
    // most likely untranslated; the translated ones are looked for too.
    static const locale_t untranslated = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    for (const Source &source : m_sources) {
        for (const int error : {ENOSPC, EDQUOT, EFBIG, EIO, EROFS, EACCES}) {
            for (const char *text : {untranslated ? ::strerror_l(error, untranslated) : nullptr, std::strerror(error)}) {
                if (text && source.said.contains(text))
                    return QStringLiteral("cannot write %1: %2").arg(source.output, QString::fromLocal8Bit(text));
            }
        }
    }
    return {};
}

QStringList EncoderLog::lastLines(int count) const
{
    QStringList lines;
    for (const QString &line : QString::fromLocal8Bit(m_kept).split(QLatin1Char('\n'))) {
        if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines.mid(std::max<qsizetype>(0, lines.size() - count));
}
