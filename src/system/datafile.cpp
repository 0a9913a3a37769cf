#include "datafile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's words, as the rest of a sentence.
QString systemWords(int error)
{
    QString words = qt_error_string(error);
    if (!words.isEmpty())
        words[0] = words.at(0).toLower();
    return words;
}

} // namespace

DataFileOpen openDataFile(QFile &file)
{
    if (file.isOpen())
        file.close();
    // Without waiting: a pipe opened the ordinary way blocks until someone
    // writes to it.
    const QByteArray name = QFile::encodeName(file.fileName());
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {error == ENOENT ? DataFileOpen::Missing : DataFileOpen::Refused, systemWords(error)};
    }
    auto refuse = [fd](const QString &why) {
        ::close(fd);
        return DataFileOpen{DataFileOpen::Refused, why};
    };
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return refuse(systemWords(errno));
    if (S_ISDIR(status.st_mode))
        return refuse(QStringLiteral("it is a folder"));
    if (!S_ISREG(status.st_mode))
        return refuse(QStringLiteral("it is not an ordinary file"));
    // An ordinary file never blocks; reads go the ordinary way from here.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return refuse(systemWords(errno));
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        QString why = file.errorString();
        if (!why.isEmpty())
            why[0] = why.at(0).toLower();
        return refuse(why);
    }
    return {DataFileOpen::Opened, {}};
}
