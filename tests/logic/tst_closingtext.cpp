/*
 * Checks how text lines are read, first from a device through readClosingLines and then from a
 * named file through readClosingTextFile. Most cases are table rows: a _data slot fills them and
 * the slot of the same name runs once for each. The remaining slots build input that a row could
 * not express well, such as a huge tail, an overlong line or a device that fails. Helpers make the
 * input and the expected lines from the same count, so the two agree.
 */
#include "closingtext.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Hands out its data in small pieces, then fails, as a file on a failing
// disk would.
class FailingDevice : public QIODevice
{
public:
    // Opens itself, so a test can pass it straight to the reader. The device owns the bytes and
    // uses them up as they are read.
    explicit FailingDevice(QByteArray data) : m_data(std::move(data)) { open(ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *to, qint64 maxSize) override
    {
        // In a sequential device 0 would mean that nothing has arrived yet, while -1 reports an
        // error. Once the data is used up each further read fails, so the reader meets no ordinary
        // end.
        if (m_data.isEmpty())
            return -1;
        // The smallest of the three keeps the copy inside both buffers. Given room for 3 bytes or
        // more, "one\r\ntwo\r\nthr" arrives as "one", "\r\nt", "wo\r", "\nth" and "r", which
        // splits the second CR LF between two reads.
        const qint64 n = std::min<qint64>({maxSize, m_data.size(), 3});
        memcpy(to, m_data.constData(), size_t(n));
        m_data.remove(0, n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
};

QByteArray numberedLines(int count, const char *lineEnd)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "Line " + QByteArray::number(i) + lineEnd;
    return bytes;
}

QStringList numberedLineTexts(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    return lines;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An empty array still passes, as 0 bytes written equals its size, and leaves an empty file.
    // The file closes on return, before the reader opens it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestClosingText : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void stopsReadingAfterTheLastLine();
    void longLineIsCutAndTheNextLineKept();
    void readFailureKeepsLinesBefore();
    void file_data();
    void file();
};

void TestClosingText::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    // No bytes give no lines at all, not one blank line.
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("CR only") << QByteArray("one\rtwo\r") << QStringList{"one", "two"};
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QStringList{"one", "two"};
    QTest::newRow("LF only") << QByteArray("one\ntwo\n") << QStringList{"one", "two"};
    QTest::newRow("mixed ends") << QByteArray("a\rb\r\nc\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // The first CR ends "a"; the second belongs to the CR LF after it and ends a blank line.
    QTest::newRow("CR CR LF is two ends") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("blank lines kept") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
    QTest::newRow("last line without end") << QByteArray("one\r\ntwo") << QStringList{"one", "two"};
    QTest::newRow("blanks kept unchanged") << QByteArray("  indented  \r\n")
                                           << QStringList{"  indented  "};
    QTest::newRow("exactly 20") << numberedLines(20, "\r\n") << numberedLineTexts(20);
    QTest::newRow("25 lines give 20") << numberedLines(25, "\r\n") << numberedLineTexts(20);
    QTest::newRow("25 CR-only lines give 20") << numberedLines(25, "\r") << numberedLineTexts(20);
    // A lone E9 before CR is not valid UTF-8, so the line is expected as Latin-1. The next row
    // reaches the same text from two UTF-8 bytes.
    QTest::newRow("Latin-1 byte") << QByteArray("Caf\xe9\r\n") << QStringList{u"Caf\u00e9"_qs};
    QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9\r\n") << QStringList{u"Caf\u00e9"_qs};
    // The explicit lengths, 10 and 3, carry the data past the NUL, where a plain C string would
    // stop.
    QTest::newRow("NUL and binary bytes")
        << QByteArray("a\0b\r\n\xff\xfe\x01\r\n", 10)
        << QStringList{QString::fromLatin1("a\0b", 3), QString::fromLatin1("\xff\xfe\x01")};
}

void TestClosingText::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);

    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // Starts at the wrong value, so the check below passes only if the reader clears it.
    bool readError = true;
    QCOMPARE(readClosingLines(buffer, ClosingTextMaxLines, &readError), expected);
    QVERIFY(!readError);
}

void TestClosingText::stopsReadingAfterTheLastLine()
{
    QByteArray bytes = numberedLines(25, "\r\n") + QByteArray(4 * 1024 * 1024, 'x');
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));

    QCOMPARE(readClosingLines(buffer), numberedLineTexts(20));
    // The 20th line ends at byte 171: nine lines of 8 bytes and eleven of 9. The limit leaves room
    // for reading in blocks, but not for running through the 4 MiB tail.
    QVERIFY2(buffer.pos() < 64 * 1024, "read on past the 20th line");
}

void TestClosingText::longLineIsCutAndTheNextLineKept()
{
    // The cut falls inside a two-byte character, which must not turn the
    // whole line into Latin-1.
    QByteArray bytes = QByteArray(ClosingTextMaxLineBytes - 1, 'a');
    bytes += QByteArray("\xc3\xa9").repeated(100000) + "\r\nnext";
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));

    const QStringList lines = readClosingLines(buffer);
    QCOMPARE(lines.size(), 2);
    // The last byte within the limit is C3, the first half of a character, and it must be dropped.
    // The rest of the long line is skipped up to its CR LF, so "next" is the second line.
    QCOMPARE(lines.at(0), QString(ClosingTextMaxLineBytes - 1, QLatin1Char('a')));
    QCOMPARE(lines.at(1), QStringLiteral("next"));
}

void TestClosingText::readFailureKeepsLinesBefore()
{
    // "thr" is not expected back: a line broken off by a failure is dropped, while one ended by
    // the end of the data is kept.
    FailingDevice device("one\r\ntwo\r\nthr");
    bool readError = false;
    QCOMPARE(readClosingLines(device, ClosingTextMaxLines, &readError),
             (QStringList{"one", "two"}));
    QVERIFY(readError);
}

void TestClosingText::file_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");

    QTest::newRow("25 lines") << "lines" << int(ClosingText::Ok) << numberedLineTexts(20) << "";
    QTest::newRow("empty file") << "empty" << int(ClosingText::Ok) << QStringList() << "";
    // The test body has no branch for this kind, so nothing is created at the path.
    QTest::newRow("missing") << "missing" << int(ClosingText::Missing) << QStringList() << "";
    QTest::newRow("folder") << "folder" << int(ClosingText::Unreadable) << QStringList()
                            << "it is a folder";
    QTest::newRow("pipe") << "pipe" << int(ClosingText::Unreadable) << QStringList()
                          << "it is not an ordinary file";
    QTest::newRow("no permission") << "unreadable" << int(ClosingText::Unreadable)
                                   << QStringList() << "permission denied";
}

void TestClosingText::file()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ORDEMO.DAT"));

    if (kind == QLatin1String("lines")) {
        QVERIFY(writeFile(path, numberedLines(25, "\r\n")));
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(writeFile(path, QByteArray()));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ORDEMO.DAT")));
    } else if (kind == QLatin1String("pipe")) {
        // Nobody opens the writing end, so an ordinary blocking open for reading would wait here
        // without end.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("unreadable")) {
        QVERIFY(writeFile(path, "text\r\n"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // A user such as root may read the file whatever its mode, so the mode is tried first and
        // the row skipped if it has no effect.
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user may read any file, so no file is unreadable to it");
    }

    const ClosingText text = readClosingTextFile(path);
    QCOMPARE(int(text.status), status);
    QCOMPARE(text.lines, lines);
    QCOMPARE(text.error, error);
}

// Needs no display, as only a QCoreApplication is made. The moc output is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestClosingText)
#include "tst_closingtext.moc"
