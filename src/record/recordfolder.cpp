#include "recordfolder.h"

#include "writeall.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The names in the folder but "." and "..", sorted; nothing, with errno set,
// when it cannot be read.
std::optional<QStringList> namesIn(const QString &path)
{
    DIR *dir = ::opendir(native(path).constData());
    if (!dir)
        return std::nullopt;
    QStringList names;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QFile::decodeName(entry->d_name));
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }
    names.sort();
    return names;
}

QString listed(const QStringList &names)
{
    constexpr qsizetype Named = 3;
    if (names.size() > Named)
        return names.mid(0, Named).join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(names.size() - Named);
    if (names.size() == 1)
        return names.first();
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

QString notEmpty(const QString &path, const QStringList &names, const QString &why = {})
{
    // A folder that looks empty in a listing may hold what a recording that
    // did not finish left: those are named, or the refusal makes no sense.
    const bool hidden = std::all_of(names.cbegin(), names.cend(),
                                    [](const QString &name) { return name.startsWith(QLatin1Char('.')); });
    QString text = QStringLiteral("the folder %1 is not empty").arg(path);
    if (hidden)
        text += QStringLiteral(" (hidden: %1)").arg(listed(names));
    if (!why.isEmpty())
        text += QStringLiteral(": ") + why;
    return text + QStringLiteral("; give an empty or new folder");
}

// Made in the folder beside it rather than through it, under names of the
// recording's own: the encoders' log.
const char *const Companions[] = {".ffmpeg.log"};

QByteArray hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QByteArray(name);
}

// A name a line, whatever bytes it holds.
QByteArray encoded(const QString &name)
{
    return native(name).toPercentEncoding(" @+,=");
}

// What a lock file says: "process PID, started WHEN", "host NAME", then a
// line for each file made ("made NAME") or no longer there ("gone NAME").
struct LockFile
{
    QString holder;
    qint64 pid = 0;
    std::optional<QByteArray> host;
    QSet<QString> made;
};

LockFile readLock(int fd)
{
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(text.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    LockFile lock;
    lock.holder = QString::fromLocal8Bit(text.left(text.indexOf('\n'))).trimmed();
    // A line the kill cut short names nothing for certain.
    const QList<QByteArray> lines = text.left(text.lastIndexOf('\n') + 1).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (i == 0 && line.startsWith("process ")) {
            bool number = false;
            const qint64 pid = line.mid(8, line.indexOf(',') - 8).toLongLong(&number);
            lock.pid = number && pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? pid : 0;
        } else if (line.startsWith("host ")) {
            lock.host = line.mid(5);
        } else if (line.startsWith("made ")) {
            lock.made.insert(QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5))));
        } else if (line.startsWith("gone ")) {
            lock.made.remove(QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5))));
        }
    }
    return lock;
}

bool runs(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

RecordFolder::~RecordFolder()
{
    removeMade();
}

QString RecordFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

QString RecordFolder::claim(const QString &path)
{
    m_path = path;
    struct stat status = {};
    if (::stat(native(path).constData(), &status) != 0) {
        // One level, as mkdir: a mistyped parent is not made.
        if (::mkdir(native(path).constData(), 0777) == 0) {
            m_madeFolder = true;
        } else if (errno == ENOENT) {
            return QStringLiteral("cannot make the folder %1: its parent %2 does not exist")
                .arg(path, QFileInfo(path).absolutePath());
        } else if (errno != EEXIST) {
            return QStringLiteral("cannot make the folder %1: %2").arg(path, errorText(errno));
        }
        if (::stat(native(path).constData(), &status) != 0)
            return QStringLiteral("cannot read the folder %1: %2").arg(path, errorText(errno));
    }
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);

    // A folder that holds anything is refused before anything is written in
    // it, unless what it holds may be a recording going on.
    const std::optional<QStringList> before = namesIn(path);
    if (!before)
        return QStringLiteral("cannot read the folder %1: %2").arg(path, errorText(errno));
    if (!before->isEmpty() && !before->contains(QLatin1String(LockName)))
        return notEmpty(path, *before);

    const QString lockPath = filePath(QLatin1String(LockName));
    for (int attempt = 0;; ++attempt) {
        m_lock = ::open(native(lockPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_lock >= 0)
            break;
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return QStringLiteral("the folder %1 cannot be written to").arg(path);
        if (errno != EEXIST)
            return QStringLiteral("cannot write %1: %2").arg(lockPath, errorText(errno));
        // Another recording's lock, or a stopped one's: taken back, the
        // folder is tried again, but only so often, as others may be trying.
        if (attempt == 2)
            return QStringLiteral("the folder %1 was in use by another recording; try again").arg(path);
        if (QString refused = takeBack(); !refused.isEmpty())
            return refused;
    }
    // Only another recording's look at the lock, a moment long, can hold it
    // now. Where the file system has no such locks, the lock file alone
    // still keeps a second recording out; a leftover one is then taken for a
    // recording going on.
    while (::flock(m_lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    const QByteArray holder = QStringLiteral("process %1, started %2\n")
                                  .arg(::getpid())
                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                  .toLocal8Bit()
                              + "host " + hostName() + '\n';
    if (!writeAll(m_lock, holder.constData(), holder.size()))
        return QStringLiteral("cannot write %1: %2").arg(lockPath, errorText(errno));

    // Whatever came in between the first look and the lock.
    std::optional<QStringList> after = namesIn(path);
    if (!after)
        return QStringLiteral("cannot read the folder %1: %2").arg(path, errorText(errno));
    after->removeOne(QLatin1String(LockName));
    if (!after->isEmpty())
        return notEmpty(path, *after);
    return {};
}

QString RecordFolder::takeBack()
{
    const QString lockPath = filePath(QLatin1String(LockName));
    const int fd = ::open(native(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) // gone since: that recording has just ended
        return QStringLiteral("the folder %1 was in use by another recording; try again").arg(m_path);
    // Its lock, when taken here, goes with it.
    const auto closeLock = qScopeGuard([fd] { ::close(fd); });
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    const int lockError = locked == 0 ? 0 : errno;
    const LockFile lock = readLock(fd);
    if (lockError == EWOULDBLOCK) {
        if (lock.holder.isEmpty())
            return QStringLiteral("the folder %1 is in use by another recording").arg(m_path);
        return QStringLiteral("the folder %1 is in use by another recording (%2)").arg(m_path, lock.holder);
    }
    if (lockError == 0) {
        // Locked only once its recording had removed it, or another had
        // taken it back: the folder may be anyone's by now.
        struct stat held = {};
        struct stat there = {};
        if (::fstat(fd, &held) != 0 || held.st_nlink == 0 || ::lstat(native(lockPath).constData(), &there) != 0
            || there.st_ino != held.st_ino || there.st_dev != held.st_dev)
            return QStringLiteral("the folder %1 was in use by another recording; try again").arg(m_path);
    }
    const std::optional<QStringList> names = namesIn(m_path);
    if (!names)
        return QStringLiteral("cannot read the folder %1: %2").arg(m_path, errorText(errno));

    // Nobody holds the lock. Its recording is known to be over only when it
    // ran here and runs no more; a lock that cannot be held on this file
    // system, or one that tells no process, is left to whoever knows more.
    // A process of that number may be another one by now: that too is
    // refused rather than guessed at.
    QString why;
    if (lockError != 0)
        why = QStringLiteral("this file system cannot tell whether a recording holds %1").arg(QLatin1String(LockName));
    else if (lock.pid > 0 && lock.host && *lock.host != hostName())
        why = QStringLiteral("%1 is of a recording on %2").arg(QLatin1String(LockName), QString::fromLocal8Bit(*lock.host));
    else if (lock.pid > 0 && lock.host && runs(lock.pid))
        why = QStringLiteral("%1 names process %2, which still runs").arg(QLatin1String(LockName)).arg(lock.pid);
    const bool over = lockError == 0 && lock.pid > 0 && lock.host && why.isEmpty();
    if (!over)
        return notEmpty(m_path, *names, why);

    QStringList left;
    QStringList others;
    for (const QString &name : *names) {
        const bool made = name == QLatin1String(LockName) || lock.made.contains(name)
                          || std::any_of(std::cbegin(Companions), std::cend(Companions),
                                         [&name](const char *companion) { return name == QLatin1String(companion); });
        (made ? left : others).append(name);
    }
    if (!others.isEmpty())
        return QStringLiteral("the folder %1 holds %2 beside what an earlier, stopped run left there (%3); "
                              "move %2 out of it, or give an empty or new folder")
            .arg(m_path, listed(others), listed(left));
    for (const QString &name : std::as_const(left)) {
        if (name == QLatin1String(LockName))
            continue;
        if (::unlink(native(filePath(name)).constData()) != 0 && errno != ENOENT)
            return QStringLiteral("cannot remove %1, which an earlier, stopped run left: %2")
                .arg(filePath(name), errorText(errno));
    }
    // The lock last and still locked, as unlock() removes it.
    ::unlink(native(lockPath).constData());
    m_takenBack = left;
    const QByteArray said = QStringLiteral("orlimo-demo: removed what an earlier, stopped run left in %1: %2\n")
                                .arg(m_path, left.join(QStringLiteral(", ")))
                                .toLocal8Bit();
    std::fwrite(said.constData(), 1, size_t(said.size()), stderr);
    std::fflush(stderr);
    return {};
}

void RecordFolder::note(const char *what, const QString &name)
{
    // Only a help to the next recording, should this one be killed: one
    // that cannot be written leaves a folder that is refused, no worse.
    if (m_lock >= 0) {
        const QByteArray line = QByteArray(what) + ' ' + encoded(name) + '\n';
        writeAll(m_lock, line.constData(), line.size());
    }
}

QString RecordFolder::write(const QString &name, const QByteArray &bytes)
{
    const QString path = filePath(name);
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return QStringLiteral("cannot write %1: %2").arg(path, errorText(errno));
    m_made.append(name);
    note("made", name);
    bool written = writeAll(fd, bytes.constData(), bytes.size());
    int error = errno;
    // Some file systems tell of a full disk only as the file is closed.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written)
        return {};
    return QStringLiteral("cannot write %1: %2").arg(path, errorText(error));
}

QString RecordFolder::rename(const QString &from, const QString &to)
{
    const QByteArray source = native(filePath(from));
    const QByteArray target = native(filePath(to));
    int result = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL) {
        // A file system that cannot refuse for itself: the folder is locked,
        // so a look first is as good.
        struct stat status = {};
        if (::lstat(target.constData(), &status) == 0)
            errno = EEXIST;
        else
            result = ::rename(source.constData(), target.constData());
    }
    if (result != 0)
        return QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, errorText(errno));
    if (const qsizetype made = m_made.indexOf(from); made >= 0)
        m_made[made] = to;
    note("made", to);
    note("gone", from);
    return {};
}

QString RecordFolder::remove(const QString &name)
{
    const qsizetype made = m_made.indexOf(name);
    if (made < 0)
        return QStringLiteral("cannot remove %1: the recording did not make it").arg(filePath(name));
    if (::unlink(native(filePath(name)).constData()) != 0 && errno != ENOENT)
        return QStringLiteral("cannot remove %1: %2").arg(filePath(name), errorText(errno));
    m_made.removeAt(made);
    note("gone", name);
    return {};
}

void RecordFolder::removeMade()
{
    for (auto name = m_made.crbegin(); name != m_made.crend(); ++name)
        ::unlink(native(filePath(*name)).constData());
    m_made.clear();
    unlock();
    if (m_madeFolder)
        ::rmdir(native(m_path).constData());
    m_madeFolder = false;
}

void RecordFolder::keep()
{
    m_made.clear();
    m_madeFolder = false;
    unlock();
}

void RecordFolder::unlock()
{
    if (m_lock < 0)
        return;
    // Removed while still locked, so that no recording takes a lock that is
    // on its way out.
    ::unlink(native(filePath(QLatin1String(LockName))).constData());
    ::close(m_lock);
    m_lock = -1;
}
