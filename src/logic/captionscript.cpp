#include "captionscript.h"

#include "datafile.h"
#include "textcodec.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Beyond this a digit string can only be out of range; stop growing the value
// so that a long run of digits cannot overflow it.
constexpr qint64 ValueCeiling = qint64(1) << 40;

// How much of a field a message shows.
constexpr qsizetype ShownFieldBytes = 24;

constexpr const char *FieldNames[5] = {"OptionNo", "SeqNo", "XOffset", "YOffset", "Hold"};

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A field as written, for a message: control bytes made visible, and a mark
// where it was cut.
QString shownField(const char *bytes, qsizetype fieldBytes)
{
    qsizetype n = std::min(fieldBytes, ShownFieldBytes);
    while (n > 0 && isBlank(bytes[n - 1]))
        --n;
    QString shown;
    for (const QChar c : decodeDataText(QByteArrayView(bytes, n))) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    if (fieldBytes > ShownFieldBytes)
        shown += QStringLiteral("...");
    return shown;
}

} // namespace

CaptionScriptReader::CaptionScriptReader(QIODevice &device, qsizetype bufferSize)
    : m_device(device)
    , m_bufferSize(std::max<qsizetype>(bufferSize, 1))
    // Every line is parsed where it lies in the buffer, so the buffer may
    // have to hold the longest line allowed and one read more. It starts at
    // one read, or the whole file when that is less, and grows only as far
    // as the lines need.
    , m_capacity(MaxScriptLineBytes + m_bufferSize + 4)
    , m_allocated(std::min(m_capacity, std::max<qsizetype>(1024, std::min<qint64>(m_bufferSize, device.isSequential() ? m_bufferSize : device.bytesAvailable() + 1))))
    , m_buffer(new char[m_allocated])
{
}

CaptionScriptReader::~CaptionScriptReader() = default;

bool CaptionScriptReader::fill()
{
    if (m_atEnd)
        return false;
    if (m_pos > 0) {
        const qsizetype shift = m_pos;
        std::memmove(m_buffer.get(), m_buffer.get() + shift, size_t(m_end - shift));
        m_bufferStart += shift;
        m_end -= shift;
        m_pos = 0;
        m_lineEnd = std::max<qsizetype>(m_lineEnd - shift, 0);
        m_scanned = std::max<qsizetype>(m_scanned - shift, 0);
    }
    qsizetype want = std::min(m_bufferSize, m_capacity - m_end);
    // A file is read no further than its end and the one byte more that
    // shows it: a whole read's worth would grow the buffer of a short file
    // past the size it was given.
    if (!m_device.isSequential())
        want = qsizetype(std::min<qint64>(want, m_device.bytesAvailable() + 1));
    if (m_end + want > m_allocated) {
        const qsizetype size = std::min(m_capacity, std::max(m_end + want, 2 * m_allocated));
        std::unique_ptr<char[]> larger(new char[size]);
        std::memcpy(larger.get(), m_buffer.get(), size_t(m_end));
        m_buffer = std::move(larger);
        m_allocated = size;
    }
    const qint64 got = m_device.read(m_buffer.get() + m_end, want);
    if (got <= 0) {
        m_atEnd = true;
        m_readFailed = got < 0;
        return false;
    }
    m_end += qsizetype(got);
    return true;
}

// Brings the rest of the current line into the buffer and finds its end.
CaptionScriptReader::LineState CaptionScriptReader::findLineEnd()
{
    for (;;) {
        const char *const base = m_buffer.get();
        const qsizetype end = firstLineEnd(base + std::max(m_pos, m_scanned), base + m_end) - base;
        if (m_bufferStart + end - m_lineStart > MaxScriptLineBytes) {
            m_lineTooLong = true;
            return LineState::TooLong;
        }
        if (end < m_end) {
            m_lineEnd = end;
            m_lineKnown = true;
            return LineState::Found;
        }
        m_scanned = m_end;
        if (!fill()) {
            if (m_readFailed)
                return LineState::ReadFailed;
            m_lineEnd = m_end; // the last line may lack its line end
            m_lineKnown = true;
            return LineState::EndOfFile;
        }
    }
}

// Whether the current line ends with a line end rather than with the file.
inline bool CaptionScriptReader::lineEndFound()
{
    return m_lineEnd < m_end;
}

// CR LF, a lone LF (scripts edited on Linux) and a lone CR all end a line.
void CaptionScriptReader::consumeLineEnd()
{
    const bool cr = m_buffer[m_lineEnd] == '\r';
    m_pos = m_lineEnd + 1;
    if (cr && (m_pos < m_end || fill()) && m_buffer[m_pos] == '\n')
        ++m_pos;
    ++m_line;
    m_lineStart = m_bufferStart + m_pos;
    m_lineKnown = false;
    m_scanned = m_pos;
}

ScriptPosition CaptionScriptReader::position() const
{
    return {m_line, m_bufferStart + m_pos - m_lineStart + 1};
}

// Where a number is expected, blank lines are no field of their own: list
// input looks for the number on the following lines. False at the end of
// the file, and when a line cannot be read.
bool CaptionScriptReader::skipBlanksAndLineEnds()
{
    for (;;) {
        if (!m_lineKnown) {
            const LineState state = findLineEnd();
            if (state == LineState::TooLong || state == LineState::ReadFailed)
                return false;
        }
        const char *bytes = m_buffer.get();
        while (m_pos < m_lineEnd && isBlank(bytes[m_pos]))
            ++m_pos;
        if (m_pos < m_lineEnd)
            return true;
        if (!lineEndFound())
            return false;
        consumeLineEnd();
    }
}

// One field of list input, from its first non-blank byte through the comma
// or line end that ends it. Only an optional sign and digits, with blanks
// after them, make a number; nothing at all makes an empty field.
bool CaptionScriptReader::readField(Field &field)
{
    const char *const start = m_buffer.get() + m_pos;
    const char *const end = m_buffer.get() + m_lineEnd;
    const char *p = start;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    const char *const digits = p;
    qint64 value = 0;
    for (; p != end && isDigit(*p); ++p) {
        if (value < ValueCeiling)
            value = value * 10 + (*p - '0');
    }
    bool valid = p != digits;
    while (p != end && isBlank(*p))
        ++p;
    if (p != end && *p != ',') {
        valid = false;
        const void *comma = std::memchr(p, ',', size_t(end - p));
        p = comma ? static_cast<const char *>(comma) : end;
    }

    field.position = position();
    field.bytes = start;
    field.length = p - start;
    field.valid = valid || field.length == 0;
    field.value = negative ? -value : value;
    return p != end;
}

bool CaptionScriptReader::readNumbers(Field &hold)
{
    Field field;
    for (int i = 0; i < 5; ++i) {
        if (i > 0 && !skipBlanksAndLineEnds()) {
            if (!m_readFailed && !m_lineTooLong)
                fail(m_recordPos, QStringLiteral("the file ends inside this record, where its %1 is expected")
                                      .arg(QLatin1String(FieldNames[i])));
            return false;
        }
        const bool comma = readField(field);
        const bool wide = i == 2 || i == 3;
        const qint64 low = wide ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint16>::min();
        const qint64 high = wide ? std::numeric_limits<qint32>::max() : std::numeric_limits<qint16>::max();
        if (!field.valid || field.value < low || field.value > high) {
            m_errorField = i;
            const QString shown = shownField(field.bytes, field.length);
            const QLatin1String name(FieldNames[i]);
            if (!field.valid)
                fail(field.position, QStringLiteral("%1 \"%2\" is not a whole number").arg(name, shown));
            else
                fail(field.position, QStringLiteral("%1 %2 is out of range (%3 to %4)")
                                         .arg(name, shown, QString::number(low), QString::number(high)));
            return false;
        }
        switch (i) {
        case 0: m_record.OptionNo = qint16(field.value); break;
        case 1: m_record.SeqNo = qint16(field.value); break;
        case 2: m_record.XOffset = qint32(field.value); break;
        case 3: m_record.YOffset = qint32(field.value); break;
        case 4: m_scriptHold = qint16(field.value); break;
        }
        // The separator is taken with the field; the field's bytes may move
        // once a line end is consumed.
        field.bytes = nullptr;
        if (comma) {
            m_pos += field.length + 1;
            field.separator = Separator::Comma;
        } else if (lineEndFound()) {
            consumeLineEnd();
            field.separator = Separator::LineEnd;
        } else {
            m_pos = m_lineEnd;
            field.separator = Separator::EndOfFile;
        }
    }
    hold = field;
    return true;
}

void CaptionScriptReader::storeText(const char *bytes, qsizetype size)
{
    // The whole line is in the buffer: the choice between UTF-8 and Latin-1
    // is made over all of it, as decodeDataText() always does.
    QString text = decodeDataText(QByteArrayView(bytes, size));
    m_textLength = text.size();
    qsizetype keep = std::min<qsizetype>(text.size(), CaptionTextWidth);
    // Never keep half of a character that takes two.
    if (keep < text.size() && keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    text.truncate(keep);
    m_record.Text = text.leftJustified(CaptionTextWidth, QLatin1Char(' '));
}

void CaptionScriptReader::readText(bool decodeText)
{
    m_textPos = position();
    m_textLength = 0;
    if (decodeText)
        storeText(m_buffer.get() + m_pos, m_lineEnd - m_pos);
    else
        m_record.Text.clear();
    m_pos = m_lineEnd;
    if (lineEndFound())
        consumeLineEnd();
}

CaptionScriptReader::Result CaptionScriptReader::fail(ScriptPosition where, const QString &message,
                                                      bool deviceError)
{
    m_failed = true;
    m_errorPos = where;
    m_errorMessage = message;
    m_deviceError = deviceError;
    return Error;
}

CaptionScriptReader::Result CaptionScriptReader::next(bool decodeText)
{
    if (m_failed)
        return Error;
    if (!m_started) {
        m_started = true;
        // Editors on Windows may start a UTF-8 file with a byte order mark.
        const LineState first = findLineEnd();
        if (first == LineState::ReadFailed)
            return failOnDevice();
        if (first == LineState::TooLong)
            return failOnLine();
        if (m_lineEnd - m_pos >= 3 && std::memcmp(m_buffer.get() + m_pos, "\xEF\xBB\xBF", 3) == 0) {
            m_pos += 3;
            m_lineStart = m_bufferStart + m_pos;
        }
    }

    // The end of the file is tested only where a record would start; blank
    // lines before it are passed over.
    const bool more = skipBlanksAndLineEnds();
    if (m_readFailed)
        return failOnDevice();
    if (m_lineTooLong)
        return failOnLine();
    if (!more)
        return End;

    m_recordPos = position();
    Field hold;
    const bool numbersRead = readNumbers(hold);
    if (m_readFailed)
        return failOnDevice();
    if (m_lineTooLong)
        return failOnLine();
    if (!numbersRead)
        return Error;

    // The separator after the fifth number was consumed with it: after a
    // comma the text is the rest of that line, after a line end the whole
    // next line.
    m_holdPos = hold.position;
    if (hold.separator == Separator::LineEnd && !m_lineKnown) {
        const LineState state = findLineEnd();
        if (state == LineState::ReadFailed)
            return failOnDevice();
        if (state == LineState::TooLong)
            return failOnLine();
    }
    if (hold.separator == Separator::EndOfFile || (m_pos == m_end && !lineEndFound()))
        return fail(m_recordPos, QStringLiteral("the file ends before this record's caption text"));
    readText(decodeText);
    if (m_readFailed)
        return failOnDevice();

    m_record.Hold = std::clamp(m_scriptHold, MinCaptionHold, MaxCaptionHold);
    return Record;
}

CaptionScriptReader::Result CaptionScriptReader::failOnDevice()
{
    return fail(position(), QStringLiteral("read error: %1").arg(m_device.errorString()), true);
}

// Reported where the line starts: its length, not any field in it, is the
// fault.
CaptionScriptReader::Result CaptionScriptReader::failOnLine()
{
    return fail({m_line, 1}, QStringLiteral("the line is longer than %1 bytes, far longer than any line "
                                            "of a caption script")
                                 .arg(MaxScriptLineBytes));
}

QList<CaptionRec> loadCaptionTable(QIODevice &device)
{
    QList<CaptionRec> table;
    CaptionScriptReader reader(device);
    for (;;) {
        // Records beyond the table's end are still read, as far as the first
        // error, but their text is not decoded.
        const bool stored = table.size() < CaptionTableCapacity;
        if (reader.next(stored) != CaptionScriptReader::Record)
            break;
        if (stored)
            table.append(reader.record());
    }
    return table;
}

QList<CaptionRec> loadCaptionFile(const QString &path)
{
    QFile file(path);
    if (!openDataFile(file).opened())
        return {};
    return loadCaptionTable(file);
}

const CaptionRec *findCaption(const QList<CaptionRec> &table, qint16 option, qint32 seq)
{
    for (const CaptionRec &rec : table) {
        if (rec.OptionNo == option && rec.SeqNo == seq)
            return &rec;
    }
    return nullptr;
}
