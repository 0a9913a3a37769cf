#include "recordfolder.h"

#include "writeall.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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

QString notEmpty(const QString &path, const QStringList &names)
{
    // A folder that looks empty in a listing may hold what a recording that
    // did not finish left: those are named, or the refusal makes no sense.
    const bool hidden = std::all_of(names.cbegin(), names.cend(),
                                    [](const QString &name) { return name.startsWith(QLatin1Char('.')); });
    if (!hidden)
        return QStringLiteral("the folder %1 is not empty; give an empty or new folder").arg(path);
    return QStringLiteral("the folder %1 is not empty (hidden: %2); give an empty or new folder").arg(path, listed(names));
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
    m_lock = ::open(native(lockPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_lock < 0) {
        if (errno == EEXIST)
            return inUse();
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return QStringLiteral("the folder %1 cannot be written to").arg(path);
        return QStringLiteral("cannot write %1: %2").arg(lockPath, errorText(errno));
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
                                  .toLocal8Bit();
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

QString RecordFolder::inUse() const
{
    const QString lockPath = filePath(QLatin1String(LockName));
    const int fd = ::open(native(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) // gone since: that recording has just ended
        return QStringLiteral("the folder %1 was in use by another recording; try again").arg(m_path);
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    char text[256];
    const ssize_t size = ::read(fd, text, sizeof text);
    ::close(fd);
    const QString holder = QString::fromLocal8Bit(text, std::max<ssize_t>(size, 0)).trimmed();
    if (!held) {
        // Nobody holds it: the recording that made it ended without removing it.
        const std::optional<QStringList> names = namesIn(m_path);
        return notEmpty(m_path, names ? *names : QStringList{QLatin1String(LockName)});
    }
    if (holder.isEmpty())
        return QStringLiteral("the folder %1 is in use by another recording").arg(m_path);
    return QStringLiteral("the folder %1 is in use by another recording (%2)").arg(m_path, holder);
}

QString RecordFolder::write(const QString &name, const QByteArray &bytes)
{
    const QString path = filePath(name);
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return QStringLiteral("cannot write %1: %2").arg(path, errorText(errno));
    m_made.append(name);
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
