/*
 * Checks the reader of caption scripts, from bytes to records, and the loaders built on it. A
 * record is five numbers followed by a line of text; reading goes on until the end or the first
 * fault, and the records before a fault are kept. The table, stop position and long text tests
 * repeat each script with several read sizes, since the result must not depend on where a read
 * happens to end. Further tests cover reported positions, the table's capacity, a failing device
 * and the kinds of path that may be opened.
 */
#include "captionscript.h"
#include "datafile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// One line per record: the five numbers, then the text without its padding.
// Also checks that every text is padded to the full width.
QStringList describe(const QList<CaptionRec> &table)
{
    QStringList lines;
    for (const CaptionRec &r : table) {
        // A text of the wrong width replaces the whole list with this one line, so the comparison
        // fails and shows the length found.
        if (r.Text.size() != CaptionTextWidth)
            return {QStringLiteral("text of %1 characters").arg(r.Text.size())};
        // Padding and blanks that ended the script's own text look the same, so rows leave
        // trailing blanks out of the expected text.
        qsizetype n = r.Text.size();
        while (n > 0 && r.Text.at(n - 1) == QLatin1Char(' '))
            --n;
        lines << QStringLiteral("%1,%2,%3,%4,%5|%6")
                     .arg(r.OptionNo).arg(r.SeqNo).arg(r.XOffset).arg(r.YOffset).arg(r.Hold)
                     .arg(r.Text.left(n));
    }
    return lines;
}

QList<CaptionRec> readAll(const QByteArray &script, qsizetype readSize)
{
    QBuffer buffer;
    // The data has to be set before opening, as an open QBuffer refuses it.
    buffer.setData(script);
    buffer.open(QIODevice::ReadOnly);
    QList<CaptionRec> table;
    CaptionScriptReader reader(buffer, readSize);
    // End and Error both finish the loop, so a faulty script yields the records before the fault;
    // tests that care which it was call the reader themselves.
    while (reader.next() == CaptionScriptReader::Record)
        table.append(reader.record());
    return table;
}

QByteArray records(int first, int last)
{
    QByteArray script;
    // Record i is option 3 with sequence number i and the text "Caption i", so any record in a
    // table can be told by its number.
    for (int i = first; i <= last; ++i)
        script += "3," + QByteArray::number(i) + ",0,0,5\r\nCaption " + QByteArray::number(i) + "\r\n";
    return script;
}

// Tiny reads put every line end, CR LF pair and field across a refill.
const qsizetype ReadSizes[] = {1, 2, 3, 7, 64 * 1024};

// Hands out its data, then fails as a broken disk would.
class FailingDevice : public QIODevice
{
public:
    // Opened at once, because the reader expects a device that is ready to read.
    explicit FailingDevice(QByteArray data) : m_data(std::move(data)) { open(ReadOnly); }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        // The failure comes only after the last byte was handed out, so records complete by then
        // can still be read. -1 is how a QIODevice reports an error, and the text set here has to
        // turn up in the reader's message.
        if (m_data.isEmpty()) {
            setErrorString(QStringLiteral("device gone"));
            return -1;
        }
        const qint64 n = std::min<qint64>(max, m_data.size());
        std::memcpy(out, m_data.constData(), size_t(n));
        // Drops what was handed out, so the device can be read through only once.
        m_data.remove(0, n);
        return n;
    }
    // QIODevice demands this override; the device is open for reading only, so it just reports
    // failure.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
};

} // namespace

// One slot pair or slot for each promise of the reader and loaders; those with a _data slot run
// once per row.
class TestCaptionScript : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void longText_data();
    void longText();
    void stopPosition_data();
    void stopPosition();
    void recordPositions();
    void capacity();
    void deviceError();
    void files();
    void notOrdinaryFiles_data();
    void notOrdinaryFiles();
};

void TestCaptionScript::table_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("expected");

    // The description of the good record "2,1,0,0,5" with text "A", which many rows expect alone
    // or first.
    const QString a = QStringLiteral("2,1,0,0,5|A");

    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("only blank lines") << QByteArray("\r\n  \r\n\n") << QStringList{};
    QTest::newRow("two records, CR LF")
        << QByteArray("2,1,0,0,5\r\nFirst line#Second line\r\n0,1,100,-200,3\r\nWelcome\r\n")
        << QStringList{"2,1,0,0,5|First line#Second line", "0,1,100,-200,3|Welcome"};
    QTest::newRow("no final line end") << QByteArray("2,1,0,0,5\r\nA\r\n2,2,0,0,5\r\nB")
                                       << QStringList{a, "2,2,0,0,5|B"};
    QTest::newRow("LF line ends") << QByteArray("2,1,0,0,5\nA\n2,2,0,0,5\nB\n")
                                  << QStringList{a, "2,2,0,0,5|B"};
    QTest::newRow("lone CR line ends") << QByteArray("2,1,0,0,5\rA\r2,2,0,0,5\rB\r")
                                       << QStringList{a, "2,2,0,0,5|B"};
    // The literal is split because a hex escape runs on through hex digits: the 2 would otherwise
    // be taken into \xBF.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "2,1,0,0,5\r\nA") << QStringList{a};

    // A record counts only once its text has begun; numbers with nothing after them at the end of
    // the file are dropped, with or without a line end or comma.
    QTest::newRow("numbers line without text line")
        << QByteArray("2,1,0,0,5\r\nA\r\n2,2,0,0,5\r\n") << QStringList{a};
    QTest::newRow("numbers line at the very end") << QByteArray("2,1,0,0,5\r\nA\r\n2,2,0,0,5")
                                                  << QStringList{a};
    QTest::newRow("comma after the fifth number at the very end")
        << QByteArray("2,1,0,0,5\r\nA\r\n2,2,0,0,5,") << QStringList{a};
    QTest::newRow("numbers cut short") << QByteArray("2,1,0,0,5\r\nA\r\n2,2,0") << QStringList{a};
    // The line end closes the fourth number and "B" is taken for Hold, which is not a number, so
    // reading stops there.
    QTest::newRow("four numbers: the text line is read as the fifth")
        << QByteArray("2,1,0,0,5\r\nA\r\n2,2,0,0\r\nB\r\n") << QStringList{a};

    QTest::newRow("blanks around numbers") << QByteArray(" 2 , 1,0, 0 ,5 \r\nA") << QStringList{a};
    QTest::newRow("tabs around numbers") << QByteArray("\t2,\t1 ,0,0,5\t\r\nA") << QStringList{a};
    QTest::newRow("sign and leading zeros") << QByteArray("+02,007,-0,-15,05\r\nA")
                                            << QStringList{"2,7,0,-15,5|A"};
    // A line end separates numbers just as a comma does.
    QTest::newRow("numbers spread over lines") << QByteArray("2,1\r\n0,0,5\r\nA") << QStringList{a};
    // A comma followed by a line end is one separator, not an empty field between two; otherwise
    // XOffset would be read as 0 here and the rest would shift.
    QTest::newRow("line break after a comma") << QByteArray("2,1,\r\n0,0,\r\n5\r\nA") << QStringList{a};
    QTest::newRow("blank lines between records")
        << QByteArray("2,1,0,0,5\r\nA\r\n\r\n  \r\n2,2,0,0,5\r\nB\r\n\r\n")
        << QStringList{a, "2,2,0,0,5|B"};
    // Two commas in a row do enclose an empty field. In the second record the first four fields
    // are empty or blank, and only Hold has a value, 7.
    QTest::newRow("empty fields read 0") << QByteArray("2,1,,0,5\r\nA\r\n, ,,,7\r\nB")
                                         << QStringList{a, "0,0,0,0,7|B"};
    // The fifth field is empty and gives Hold 0; the comma after it opens the text.
    QTest::newRow("empty Hold then the text on the same line") << QByteArray("2,1,0,0,,Text")
                                                               << QStringList{"2,1,0,0,0|Text"};

    // A comma after the fifth number starts the text on the same line. From there on commas,
    // quotes and leading blanks are text, so " Next" keeps its blank.
    QTest::newRow("comma after the fifth number")
        << QByteArray("2,1,0,0,5,Hello, \"world\"\r\n2,2,0,0,5 , Next\r\n")
        << QStringList{"2,1,0,0,5|Hello, \"world\"", "2,2,0,0,5| Next"};
    QTest::newRow("text kept as written") << QByteArray("2,1,0,0,5\r\n  lead, \"quoted\" 3,4 #x  \r\n")
                                          << QStringList{"2,1,0,0,5|  lead, \"quoted\" 3,4 #x"};
    // Blank lines are skipped only between records. Straight after the numbers an empty line is
    // the text itself, and the following line starts a new record.
    QTest::newRow("empty text line") << QByteArray("2,1,0,0,5\r\n\r\n2,2,0,0,5\r\nB")
                                     << QStringList{"2,1,0,0,5|", "2,2,0,0,5|B"};
    // The four characters beyond 256 are read and dropped, so the next record still starts at the
    // right place.
    QTest::newRow("text cut to 256 characters")
        << QByteArray("2,1,0,0,5\r\n" + QByteArray(256, 'x') + "yyyy\r\n2,2,0,0,5\r\nB")
        << QStringList{"2,1,0,0,5|" + QString(256, 'x'), "2,2,0,0,5|B"};
    // The byte E9 followed by a blank is not valid UTF-8, so the line is read as Latin-1; the next
    // row has the same words in valid UTF-8 and must give the same text.
    QTest::newRow("Latin-1 text") << QByteArray("2,1,0,0,5\r\nCaf\xE9 cr\xE8me") << QStringList{"2,1,0,0,5|Café crème"};
    QTest::newRow("UTF-8 text") << QByteArray("2,1,0,0,5\r\nCaf\xC3\xA9 cr\xC3\xA8me") << QStringList{"2,1,0,0,5|Café crème"};
    // The character takes units 256 and 257. Cutting at 256 would leave half a surrogate pair, so
    // it goes as a whole, and the "y" after it must not move up into its place.
    QTest::newRow("a character of two units is not split by the cut")
        << QByteArray("2,1,0,0,5\r\n" + QByteArray(255, 'x') + "\xF0\x9F\x98\x80" "y")
        << QStringList{"2,1,0,0,5|" + QString(255, 'x')};

    // Hold stops at -32764 here because lower values are clamped, as rows further down show; the
    // other fields use their full range.
    QTest::newRow("limits of every field")
        << QByteArray("-32768,32767,-2147483648,2147483647,-32764\r\nA")
        << QStringList{"-32768,32767,-2147483648,2147483647,-32764|A"};
    // The rows up to "two numbers in one field" put a faulty record after this good one and expect
    // the good one alone.
    const QByteArray before("2,1,0,0,5\r\nA\r\n");
    QTest::newRow("OptionNo above its range") << before + "32768,1,0,0,5\r\nB" << QStringList{a};
    QTest::newRow("SeqNo below its range") << before + "2,-32769,0,0,5\r\nB" << QStringList{a};
    QTest::newRow("XOffset above its range") << before + "2,2,2147483648,0,5\r\nB" << QStringList{a};
    QTest::newRow("YOffset below its range") << before + "2,2,0,-2147483649,5\r\nB" << QStringList{a};
    // One above the 16-bit range is a fault and stops the reading, whereas 32767 is still accepted
    // and clamped.
    QTest::newRow("Hold above its range") << before + "2,2,0,0,32768\r\nB" << QStringList{a};
    QTest::newRow("very long digit string") << before + "2,2,0,99999999999999999999999999,5\r\nB"
                                            << QStringList{a};
    QTest::newRow("letters") << before + "2,x,0,0,5\r\nB" << QStringList{a};
    QTest::newRow("fraction") << before + "2,1.5,0,0,5\r\nB" << QStringList{a};
    QTest::newRow("quoted number") << before + "\"2\",2,0,0,5\r\nB" << QStringList{a};
    QTest::newRow("sign alone") << before + "2,-,0,0,5\r\nB" << QStringList{a};
    // A blank does not separate numbers; it may only stand around one.
    QTest::newRow("two numbers in one field") << before + "2,2 3,0,0,5\r\nB" << QStringList{a};

    // A line of exactly this many bytes is still read; the rows after it go past the limit by a
    // byte or more.
    const QByteArray longest(MaxScriptLineBytes, 'x');
    QTest::newRow("text line of the longest length")
        << QByteArray("2,1,0,0,5\r\n" + longest + "\r\n2,2,0,0,5\r\nB")
        << QStringList{"2,1,0,0,5|" + QString(256, 'x'), "2,2,0,0,5|B"};
    // The extra "y" makes the line one byte too long, and the sound record after it is not reached
    // either.
    QTest::newRow("text line beyond the longest") << before + "2,2,0,0,5\r\n" + longest + "y\r\n2,3,0,0,5\r\nC"
                                                  << QStringList{a};
    QTest::newRow("numbers line beyond the longest") << before + "2,2,0,0," + longest + "5\r\nB"
                                                     << QStringList{a};
    // Without a line end the zeros form one endless line, which the length limit has to stop.
    QTest::newRow("file of zeros") << before + QByteArray(3 * MaxScriptLineBytes, '\0') << QStringList{a};
    // The limit holds for blank lines too, although they would otherwise be skipped.
    QTest::newRow("blank line beyond the longest") << before + QByteArray(MaxScriptLineBytes + 1, ' ') + "\n"
                                                   << QStringList{a};

    // Values that fit 16 bits but lie outside -32764 to 3273 are moved to the nearer limit instead
    // of stopping the script: 3274 and 32767 both give 3273.
    QTest::newRow("Hold clamped above") << QByteArray("2,1,0,0,3274\r\nA\r\n2,2,0,0,32767\r\nB")
                                        << QStringList{"2,1,0,0,3273|A", "2,2,0,0,3273|B"};
    QTest::newRow("Hold clamped below") << QByteArray("2,1,0,0,-32768\r\nA")
                                        << QStringList{"2,1,0,0,-32764|A"};
    QTest::newRow("Hold at the clamp limits") << QByteArray("2,1,0,0,3273\r\nA\r\n2,2,0,0,-32764\r\nB")
                                              << QStringList{"2,1,0,0,3273|A", "2,2,0,0,-32764|B"};
}

void TestCaptionScript::table()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, expected);

    for (const qsizetype readSize : ReadSizes) {
        const QStringList got = describe(readAll(script, readSize));
        // QCOMPARE would show the difference but not which read size caused it.
        if (got != expected)
            qWarning() << "read size" << readSize;
        QCOMPARE(got, expected);
    }
    // The loader must give the same table as the loop over the reader, also when the script stops
    // at a fault.
    QBuffer buffer(&script);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(describe(loadCaptionTable(buffer)), expected);
}

// Text lines too long for the reader to keep whole: the first characters and
// the line's length must come out as if the whole line had been decoded.
void TestCaptionScript::longText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<qint64>("length");

    // 600 two-byte characters, 1200 bytes in all, longer than the part of a line that is kept.
    QByteArray e600;
    for (int i = 0; i < 600; ++i)
        e600 += "\xC3\xA9";
    // The first 256 bytes of the same data read as Latin-1: each pair C3 A9 becomes two
    // characters, so 128 pairs fill the text.
    QString latinPairs;
    for (int i = 0; i < 128; ++i)
        latinPairs += QStringLiteral("\u00C3\u00A9");

    // The length is that of the whole line, 5000 + 3, though only 256 characters are kept.
    QTest::newRow("ASCII") << QByteArray(5000, 'a') + "END" << QString(256, 'a') << qint64(5003);
    QTest::newRow("valid UTF-8") << e600 << QString(256, QChar(0xE9)) << qint64(600);
    // One bad byte at the very end turns the whole line into Latin-1, its beginning included, so
    // the reader cannot settle the first characters before the line ends. The length is then one
    // per byte: 1200 + 3000 + 1.
    QTest::newRow("invalid byte far beyond the kept part")
        << e600 + QByteArray(3000, 'z') + "\xFF" << latinPairs << qint64(4201);
    // A lead byte without its second byte makes the line invalid as well, giving 1201 single
    // characters.
    QTest::newRow("UTF-8 sequence cut short by the line end")
        << e600 + "\xC3" << latinPairs << qint64(1201);
    QTest::newRow("short line with a cut sequence") << QByteArray("Caf\xC3") << QStringLiteral("Caf\u00C3")
                                                    << qint64(4);
}

void TestCaptionScript::longText()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, kept);
    QFETCH(qint64, length);

    // 5 and 700 spread the long lines over several reads, while 64 KiB takes each of these scripts
    // in one.
    for (const qsizetype readSize : {qsizetype(5), qsizetype(700), qsizetype(64 * 1024)}) {
        QBuffer buffer;
        buffer.setData("2,1,0,0,5\r\n" + line + "\r\n2,2,0,0,5\r\nB");
        buffer.open(QIODevice::ReadOnly);
        CaptionScriptReader reader(buffer, readSize);
        QCOMPARE(reader.next(), CaptionScriptReader::Record);
        QCOMPARE(reader.record().Text, kept.leftJustified(CaptionTextWidth, QLatin1Char(' ')));
        QCOMPARE(reader.textLength(), length);
        // The short second record shows that nothing of the long line, neither characters nor
        // length, is carried over.
        QCOMPARE(reader.next(), CaptionScriptReader::Record);
        QCOMPARE(reader.record().Text.trimmed(), QStringLiteral("B"));
        QCOMPARE(reader.textLength(), qint64(1));
        QCOMPARE(reader.next(), CaptionScriptReader::End);
    }
}

void TestCaptionScript::stopPosition_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<qint64>("column");
    QTest::addColumn<QString>("message");

    // Lines and columns count from 1, and the column is that of the field's first character after
    // its blanks: in "3, x1 " the x is the fourth.
    QTest::newRow("not a number") << QByteArray("2,1,0,0,5\r\nA\r\n3, x1 ,0,0,5\r\nB") << qint64(3)
                                  << qint64(4) << QStringLiteral("SeqNo \"x1\" is not a whole number");
    QTest::newRow("out of range") << QByteArray("2,1,0,0, 40000\r\nA") << qint64(1) << qint64(10)
                                  << QStringLiteral("Hold 40000 is out of range (-32768 to 32767)");
    QTest::newRow("offset out of range") << QByteArray("2,1,0,3000000000,5\r\nA") << qint64(1) << qint64(7)
                                         << QStringLiteral("YOffset 3000000000 is out of range "
                                                           "(-2147483648 to 2147483647)");
    // The message writes a control byte as \x01 and shortens a long field: of these 28 bytes 24
    // are shown, then three dots. The literal is split so that the digits do not become part of
    // the hex escape.
    QTest::newRow("control byte and long field shown")
        << QByteArray("2,\x01" "234567890123456789012345678,0,0,5\r\nA") << qint64(1) << qint64(3)
        << QStringLiteral("SeqNo \"\\x0123456789012345678901234...\" is not a whole number");
    // When the file ends too early, the position is where the unfinished record begins, after its
    // blanks, and not the end of the file. Three numbers were read, so the fourth, YOffset, is
    // named.
    QTest::newRow("file ends inside the numbers") << QByteArray("2,1,0,0,5\nA\n\n  3,1,0") << qint64(4)
                                                  << qint64(3)
                                                  << QStringLiteral("the file ends inside this record, "
                                                                    "where its YOffset is expected");
    QTest::newRow("file ends before the text") << QByteArray("2,1,0,0,5\r\n") << qint64(1) << qint64(1)
                                               << QStringLiteral("the file ends before this record's "
                                                                 "caption text");
    // Hold is looked for on the next line, so the fault is reported there and not on the line that
    // lacks a number.
    QTest::newRow("text line read as a number") << QByteArray("2,1,0,0\r\nHello") << qint64(2) << qint64(1)
                                                << QStringLiteral("Hold \"Hello\" is not a whole number");
    // The figure in the message is MaxScriptLineBytes written out; changing the constant means
    // changing this text.
    QTest::newRow("line beyond the longest")
        << QByteArray("2,1,0,0,5\nA\n2,2,0,0,5\n" + QByteArray(MaxScriptLineBytes + 1, 'x')) << qint64(4)
        << qint64(1) << QStringLiteral("the line is longer than 65536 bytes, far longer than any line of a "
                                       "caption script");
    // The three bytes of the mark are not counted, so the x is in column 1.
    QTest::newRow("columns start after a byte order mark") << QByteArray("\xEF\xBB\xBFx,1,0,0,5\r\nA")
                                                           << qint64(1) << qint64(1)
                                                           << QStringLiteral("OptionNo \"x\" is not a whole number");
}

void TestCaptionScript::stopPosition()
{
    QFETCH(QByteArray, script);
    QFETCH(qint64, line);
    QFETCH(qint64, column);
    QFETCH(QString, message);

    for (const qsizetype readSize : ReadSizes) {
        QBuffer buffer(&script);
        buffer.open(QIODevice::ReadOnly);
        CaptionScriptReader reader(buffer, readSize);
        CaptionScriptReader::Result result;
        // Sound records before the fault are passed over; the first other result must be Error,
        // not End.
        while ((result = reader.next()) == CaptionScriptReader::Record) {
        }
        QCOMPARE(result, CaptionScriptReader::Error);
        QCOMPARE(reader.errorPosition().line, line);
        QCOMPARE(reader.errorPosition().column, column);
        QCOMPARE(reader.errorMessage(), message);
        // A fault in the script must be told apart from a device that failed.
        QVERIFY(!reader.deviceError());
        QCOMPARE(reader.next(), CaptionScriptReader::Error); // stays stopped
    }
}

void TestCaptionScript::recordPositions()
{
    QByteArray script("2,1,0,-10,5\r\nA\r\n\r\n 3,1,\r\n0,0, 4000 ,Text\r\n");
    QBuffer buffer(&script);
    buffer.open(QIODevice::ReadOnly);
    CaptionScriptReader reader(buffer);
    QCOMPARE(reader.next(), CaptionScriptReader::Record);
    QVERIFY(!reader.holdClamped());
    QCOMPARE(reader.recordPosition().line, qint64(1));
    QCOMPARE(reader.recordPosition().column, qint64(1));
    QCOMPARE(reader.holdPosition().line, qint64(1));
    // The minus sign and digits of -10 push the 5 to column 11.
    QCOMPARE(reader.holdPosition().column, qint64(11));
    QCOMPARE(reader.textPosition().line, qint64(2));
    QCOMPARE(reader.textPosition().column, qint64(1));
    QCOMPARE(reader.next(), CaptionScriptReader::Record);
    QCOMPARE(reader.recordPosition().line, qint64(4));
    QCOMPARE(reader.recordPosition().column, qint64(2));
    QCOMPARE(reader.holdPosition().line, qint64(5));
    QCOMPARE(reader.holdPosition().column, qint64(6));
    QCOMPARE(reader.textPosition().line, qint64(5));
    // In "0,0, 4000 ,Text" the comma is in column 11 and the text starts right after it.
    QCOMPARE(reader.textPosition().column, qint64(12));
    // The reader keeps the number as written, 4000, beside the clamped one in the record, so a
    // caller can report both.
    QCOMPARE(reader.scriptHold(), qint16(4000));
    QCOMPARE(reader.record().Hold, MaxCaptionHold);
    QVERIFY(reader.holdClamped());
    QCOMPARE(reader.next(), CaptionScriptReader::End);
}

void TestCaptionScript::capacity()
{
    // Records past the 500th are read and dropped; an error among them
    // changes nothing that was stored.
    for (const QByteArray &tail : {QByteArray(), QByteArray("3,x,0,0,5\r\nbad\r\n")}) {
        QByteArray script = records(1, 510) + tail;
        QBuffer buffer(&script);
        buffer.open(QIODevice::ReadOnly);
        const QList<CaptionRec> table = loadCaptionTable(buffer);
        // 510 records go in, 500 stay, and they are the first ones, as the sequence numbers 1 and
        // 500 show.
        QCOMPARE(table.size(), CaptionTableCapacity);
        QCOMPARE(table.first().SeqNo, qint16(1));
        QCOMPARE(table.last().SeqNo, qint16(500));
        QCOMPARE(table.last().Text.trimmed(), QStringLiteral("Caption 500"));
        // The loader reads on after the table is full instead of stopping at record 500.
        QVERIFY(buffer.atEnd());
    }

    QByteArray script = records(1, 3);
    QBuffer buffer(&script);
    buffer.open(QIODevice::ReadOnly);
    CaptionScriptReader reader(buffer);
    // With false the numbers are filled in but the text stays empty. Its line is still passed
    // over, since the next call has to deliver record 2.
    QCOMPARE(reader.next(false), CaptionScriptReader::Record);
    QCOMPARE(reader.record().SeqNo, qint16(1));
    QVERIFY(reader.record().Text.isEmpty());
    QCOMPARE(reader.next(true), CaptionScriptReader::Record);
    QCOMPARE(reader.record().Text.trimmed(), QStringLiteral("Caption 2"));
}

void TestCaptionScript::deviceError()
{
    // The third record breaks off after three numbers, just where the device fails. The reader has
    // to report the device's error there and not a file that ends too early.
    FailingDevice device(records(1, 2) + "3,3,0");
    CaptionScriptReader reader(device, 16);
    QCOMPARE(reader.next(), CaptionScriptReader::Record);
    QCOMPARE(reader.next(), CaptionScriptReader::Record);
    QCOMPARE(reader.next(), CaptionScriptReader::Error);
    QVERIFY(reader.deviceError());
    QVERIFY(reader.errorMessage().contains(QStringLiteral("device gone")));

    // The first device is used up, so the loader gets a fresh one; it must keep the two records
    // read before the failure.
    FailingDevice again(records(1, 2) + "3,3,0");
    QCOMPARE(loadCaptionTable(again).size(), 2);
}

void TestCaptionScript::files()
{
    // A missing file and a folder both give an empty table, not an error the caller must handle.
    // The macro has to be a string literal, as it is joined to the path at compile time.
    QVERIFY(loadCaptionFile(QStringLiteral(ORLIMO_TEST_DATA "/scripts/no-such-file.dat")).isEmpty());
    QVERIFY(loadCaptionFile(QStringLiteral(ORLIMO_TEST_DATA "/scripts")).isEmpty());
    const QList<CaptionRec> table = loadCaptionFile(QStringLiteral(ORLIMO_TEST_DATA "/scripts/valid.dat"));
    QCOMPARE(table.size(), 8);
    QCOMPARE(table.first().OptionNo, qint16(0));
    QCOMPARE(table.last().OptionNo, qint16(3));
}

// Nothing but an ordinary file is read: a pipe would block the start until
// someone wrote to it, a device such as /dev/zero would never end.
void TestCaptionScript::notOrdinaryFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    // An empty reason means the path must open; any other is the exact text expected from
    // openDataFile.
    QTest::newRow("pipe") << "pipe" << "it is not an ordinary file";
    QTest::newRow("link to an endless device") << "zero" << "it is not an ordinary file";
    QTest::newRow("folder") << "folder" << "it is a folder";
    QTest::newRow("missing") << "missing" << "no such file or directory";
    QTest::newRow("ordinary file") << "file" << "";
}

void TestCaptionScript::notOrdinaryFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Each kind is created under this one name, so only what lies there differs. For "missing" no
    // branch below applies and nothing is created.
    const QString path = dir.filePath(QStringLiteral("CAPTXT.DAT"));
    // Mode 0600 lets the owner read the pipe, so a refusal comes from its kind and not from its
    // permissions.
    if (kind == QLatin1String("pipe"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("CAPTXT.DAT")));
    else if (kind == QLatin1String("file"))
        QVERIFY(QFile::copy(QStringLiteral(ORLIMO_TEST_DATA "/scripts/valid.dat"), path));

    QFile file(path);
    const DataFileOpen open = openDataFile(file);
    QCOMPARE(open.opened(), reason.isEmpty());
    // Only a path with nothing there has the status Missing; a pipe, device or folder is refused
    // in another way.
    QCOMPARE(open.status == DataFileOpen::Missing, kind == QLatin1String("missing"));
    QCOMPARE(open.reason, reason);
    // After a refusal the QFile must not be left open.
    QCOMPARE(file.isOpen(), reason.isEmpty());
    // The loader has to apply the same check: for the pipe it must return an empty table without
    // waiting, and the ordinary file, a copy of valid.dat, gives its 8 records.
    QCOMPARE(loadCaptionFile(path).size(), reason.isEmpty() ? 8 : 0);
}

QTEST_GUILESS_MAIN(TestCaptionScript)
#include "tst_captionscript.moc"
