#pragma once

// The folder a recording writes into, its own from start to end. A lock file,
// held locked while the recording runs, turns a second recording away before
// it writes anything; every file is made anew, never one that was there
// before, so that a recording that fails or is stopped removes exactly what it
// made and nothing of anyone else's.
//
// A recording killed outright removes nothing. The lock file therefore says
// which process on which machine holds it and, as they come, the names of
// the files made under it: the next recording into the folder, finding the
// lock free and that process gone, can tell what was left and take it back
// without touching anything else.

#include <QByteArray>
#include <QString>
#include <QStringList>

class RecordFolder
{
public:
    // The lock file's name, a hidden one as the unfinished files have.
    static constexpr const char *LockName = ".record.lock";

    RecordFolder() = default;
    // Removes what it made, unless kept.
    ~RecordFolder();
    RecordFolder(const RecordFolder &) = delete;
    RecordFolder &operator=(const RecordFolder &) = delete;

    // Makes the folder when only it is missing (its parent must be there),
    // locks it and checks that it is empty. What a recording stopped by a
    // kill left there is removed first, and said so in one line on standard
    // error; a folder that holds anything else is refused. Returns why it
    // cannot be recorded into, or nothing.
    QString claim(const QString &path);
    // The names claim() removed as what a stopped recording left, sorted.
    QStringList takenBack() const { return m_takenBack; }

    QString filePath(const QString &name) const;
    // Makes the file, which must not be there yet, holding the bytes. Returns
    // an error message, or nothing.
    QString write(const QString &name, const QByteArray &bytes);
    // Gives a file it made another name, which must not be taken.
    QString rename(const QString &from, const QString &to);
    // Removes a file it made, once it is no longer wanted.
    QString remove(const QString &name);

    // Removes every file it made, under any name it gave it, then the lock,
    // then the folder if it made that too.
    void removeMade();
    // The recording is whole: its files stay, the lock goes.
    void keep();

private:
    // The lock is there: whose it is, and what its recording left if that
    // was stopped. Returns why the folder cannot be had, or nothing once the
    // leftovers and the lock are gone.
    QString takeBack();
    // Adds to the lock file's list of the files made under it.
    void note(const char *what, const QString &name);
    void unlock();

    QString m_path;
    int m_lock = -1;
    bool m_madeFolder = false;
    QStringList m_made;
    QStringList m_takenBack;
};
