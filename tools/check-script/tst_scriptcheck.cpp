// The checker's hints for the common slips of a script author, and the
// work a check takes on a line of any length.

#include "scriptcheck.h"

#include <QBuffer>
#include <QTest>

namespace {

// The buffer can seek, which fieldStartAt() needs to go back and read the field that stopped the
// load; on a sequential device no hint would appear. The picture folder stays empty, so no row
// depends on files on disk.
ScriptCheck check(const QByteArray &script)
{
    QBuffer buffer;
    buffer.setData(script);
    buffer.open(QIODevice::ReadOnly);
    return checkCaptionScript(buffer);
}

// A device that counts the bytes asked of it.
class CountingBuffer : public QBuffer
{
public:
    qint64 bytesRead = 0;

protected:
    // Counts what is delivered, not maxSize, and seeking does not reset the sum, so the hint's
    // second pass over the data adds to the reader's first.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = QBuffer::readData(data, maxSize);
        // A failed read returns -1, which must not lower the count.
        if (got > 0)
            bytesRead += got;
        return got;
    }
};

} // namespace

class TestScriptCheck : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with hints() by the _data suffix, so rename both together.
    void hints_data();
    void hints();
    void workDoesNotGrowWithTheLine();
};

void TestScriptCheck::hints_data()
{
    // Column names and types must match the QFETCH lines in hints().
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("error"); // LINE:COLUMN: message

    // This ending holds only while the table has room; at CaptionTableCapacity records the message
    // ends differently.
    const QString lost = QStringLiteral("; loading stops here, so this record and any after it are lost");
    const QByteArray welcome("2,1,0,0,5\r\nWelcome.\r\n");

    QTest::newRow("missing text line after a one-word caption")
        << QByteArray("2,1,0,0,5\r\n2,2,0,0,5\r\nWelcome.\r\n")
        << "3:1: OptionNo \"Welcome.\" is not a whole number: it looks like caption text, so the record at line 1 "
           "probably lacks its text line (line 2, read as its text, looks like a numbers line)" + lost;
    QTest::newRow("missing text line after a short caption")
        << welcome + "2,2,0,0,5\r\n2,3,0,0,5\r\nOK\r\n"
        << "5:1: OptionNo \"OK\" is not a whole number: it looks like caption text, so the record at line 3 "
           "probably lacks its text line (line 4, read as its text, looks like a numbers line)" + lost;
    // Hold is field 4 counting from 0, so 5 - 4 gives "one"; the next row stops at field 3 and
    // lacks 2.
    QTest::newRow("a numbers line of four")
        << welcome + "2,2,0,0\r\nWelcome back.\r\n"
        << "4:1: Hold \"Welcome back.\" is not a whole number: it looks like caption text, so the numbers at "
           "line 3 probably lack one" + lost;
    QTest::newRow("a numbers line of three")
        << QByteArray("2,1,0\r\nHello\r\n")
        << "2:1: YOffset \"Hello\" is not a whole number: it looks like caption text, so the numbers at line 1 "
           "probably lack 2" + lost;
    // The text starts right after the fifth number's comma, so "7" sits on the same line as Hold.
    // That is what tells this slip from a missing text line.
    QTest::newRow("a numbers line of six")
        << welcome + "2,2,0,0,5,7\r\nWelcome back.\r\n"
        << "4:1: OptionNo \"Welcome back.\" is not a whole number: it looks like caption text, so the numbers at "
           "line 3 probably have one too many: what follows their fifth number, \"7\", was read as that record's "
           "text" + lost;
    QTest::newRow("text where the numbers belong")
        << welcome + "and a second line\r\n2,2,0,0,5\r\nNext.\r\n"
        << "3:1: OptionNo \"and a second line\" is not a whole number: it looks like caption text where a "
           "record's numbers belong: the record at line 1 already took line 2 as its text, so either a caption "
           "runs over two lines (# starts a new line within one) or a numbers line is missing" + lost;
    QTest::newRow("text on the first line")
        << QByteArray("Welcome.\r\n2,1,0,0,5\r\n")
        << "1:1: OptionNo \"Welcome.\" is not a whole number: it looks like caption text where the first "
           "record's numbers belong" + lost;
    QTest::newRow("a stray blank line")
        << QByteArray("2,1,0,0,5\r\n\r\nWelcome.\r\n")
        << "3:1: OptionNo \"Welcome.\" is not a whole number: it looks like caption text, so the blank line 2 was "
           "probably read as the text of the record at line 1: a blank line may stand between records, not "
           "between a record's numbers and its text" + lost;

    // No hint where one would mislead.
    QTest::newRow("a mistyped number")
        << welcome + "2,1O,0,0,5\r\nNext.\r\n"
        << "3:3: SeqNo \"1O\" is not a whole number" + lost;
    QTest::newRow("a number out of range")
        << welcome + "2,2,0,0,99999\r\nNext.\r\n"
        << "3:9: Hold 99999 is out of range (-32768 to 32767)" + lost;
    QTest::newRow("an over-long line")
        << welcome + QByteArray(70000, 'x') + "\r\n"
        << "3:1: the line is longer than 65536 bytes, far longer than any line of a caption script" + lost;
    QTest::newRow("an over-long numbers line")
        << welcome + "2,2,0," + QByteArray(70000, '0') + ",5\r\nNext.\r\n"
        << "3:1: the line is longer than 65536 bytes, far longer than any line of a caption script" + lost;
    // The stop is on a later line than the record's start and the x's read like words, so only the
    // errorField() > 0 test keeps back the hint about lacking numbers.
    QTest::newRow("a caption's text line over-long")
        << welcome + "2,2,0,0,5\r\n" + QByteArray(70000, 'x') + "\r\n"
        << "4:1: the line is longer than 65536 bytes, far longer than any line of a caption script" + lost;
}

void TestScriptCheck::hints()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, error);

    const ScriptCheck result = check(script);
    QCOMPARE(int(result.outcome), int(ScriptCheck::StopsEarly));
    QStringList errors;
    // Warnings about the records stored before the stop are skipped; comparing the whole list then
    // also proves there is exactly one error.
    for (const ScriptProblem &problem : result.problems) {
        if (problem.severity == ScriptProblem::Error)
            errors << QStringLiteral("%1:%2: %3").arg(problem.position.line).arg(problem.position.column).arg(problem.message);
    }
    QCOMPARE(errors, QStringList{error});
}

// A line of letters far past the longest a script may hold: the reader
// stops at its limit, and the hint looks at the start of the field only. A
// hint that read or searched the whole line again (as a regular expression
// over it once did, minutes for a few hundred kilobytes) reads more as the
// line grows.
void TestScriptCheck::workDoesNotGrowWithTheLine()
{
    qint64 read[2] = {};
    // Both lengths, 1 MiB and 8 MiB, lie far beyond the 65536-byte line limit, so both runs must
    // stop at the same byte.
    const qsizetype lengths[2] = {1 << 20, 8 << 20};
    for (int i = 0; i < 2; ++i) {
        CountingBuffer buffer;
        buffer.setData(QByteArray("2,1,0,0,5\r\nWelcome.\r\n") + QByteArray(lengths[i], 'x'));
        buffer.open(QIODevice::ReadOnly);
        const ScriptCheck result = checkCaptionScript(buffer);
        QCOMPARE(int(result.outcome), int(ScriptCheck::StopsEarly));
        read[i] = buffer.bytesRead;
    }
    QCOMPARE(read[1], read[0]);
    // Equal counts alone would not show that they are small. Four line limits are 262144 bytes,
    // room for both passes but well under the shorter line.
    QVERIFY2(read[0] < 4 * MaxScriptLineBytes, qPrintable(QString::number(read[0])));
}

// No GUI application is needed, because caption boxes and fonts are not measured here.
QTEST_GUILESS_MAIN(TestScriptCheck)
#include "tst_scriptcheck.moc"
