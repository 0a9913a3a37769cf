#include "captionscript.h"

#include "textcodec.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Enough bytes for CaptionTextWidth characters of any encoding the reader
// accepts (UTF-8 needs at most four bytes a character).
constexpr qsizetype TextHeadBytes = 4 * CaptionTextWidth;

// Beyond this a digit string can only be out of range; stop growing the value
// so that a long run of digits cannot overflow it.
constexpr qint64 ValueCeiling = qint64(1) << 40;

constexpr const char *FieldNames[5] = {"OptionNo", "SeqNo", "XOffset", "YOffset", "Hold"};

inline bool isBlank(int c)
{
    return c == ' ' || c == '\t';
}

inline bool isLineEnd(int c)
{
    return c == '\r' || c == '\n';
}

// Where the first CR or LF lies, or size when there is none. One pass: two
// searches, one per byte value, would each run to the end of the buffer on
// files that use only the other.
qsizetype lineEndIn(const char *bytes, qsizetype size)
{
    const char *const end = bytes + size;
    const char *p = bytes;
    while (p != end && *p != '\n' && *p != '\r')
        ++p;
    return p - bytes;
}

// A field as written, for a message: control bytes made visible, and a mark
// where it was cut.
QString shownField(const char *bytes, qsizetype shownBytes, qsizetype fieldBytes)
{
    qsizetype n = shownBytes;
    while (n > 0 && isBlank(bytes[n - 1]))
        --n;
    QString shown;
    for (const QChar c : decodeDataText(QByteArrayView(bytes, n))) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    if (fieldBytes > shownBytes)
        shown += QStringLiteral("...");
    return shown;
}

} // namespace

struct CaptionScriptReader::LongLine
{
    QStringDecoder decoder{QStringDecoder::Utf8};
    qint64 characters = 0;
};

CaptionScriptReader::CaptionScriptReader(QIODevice &device, qsizetype bufferSize)
    : m_device(device)
    , m_bufferSize(std::max<qsizetype>(bufferSize, 1))
    // A little room beyond one read lets the start of the file be looked at
    // for a byte order mark even with the smallest reads.
    , m_buffer(new char[m_bufferSize + 4])
    , m_capacity(m_bufferSize + 4)
{
    m_textHead.reserve(TextHeadBytes);
}

CaptionScriptReader::~CaptionScriptReader() = default;

bool CaptionScriptReader::fill()
{
    if (m_atEnd)
        return false;
    if (m_pos > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_pos, size_t(m_end - m_pos));
        m_bufferStart += m_pos;
        m_end -= m_pos;
        m_pos = 0;
    }
    const qint64 got = m_device.read(m_buffer.get() + m_end, std::min(m_bufferSize, m_capacity - m_end));
    if (got <= 0) {
        m_atEnd = true;
        m_readFailed = got < 0;
        return false;
    }
    m_end += qsizetype(got);
    return true;
}

void CaptionScriptReader::ensure(qsizetype bytes)
{
    while (m_end - m_pos < bytes && fill()) {
    }
}

inline int CaptionScriptReader::peek()
{
    if (m_pos == m_end && !fill())
        return -1;
    return uchar(m_buffer[m_pos]);
}

inline int CaptionScriptReader::get()
{
    if (m_pos == m_end && !fill())
        return -1;
    return uchar(m_buffer[m_pos++]);
}

ScriptPosition CaptionScriptReader::position() const
{
    return {m_line, m_bufferStart + m_pos - m_lineStart + 1};
}

// CR LF, a lone LF (scripts edited on Linux) and a lone CR all end a line.
void CaptionScriptReader::consumeLineEnd(int first)
{
    if (first == '\r' && peek() == '\n')
        ++m_pos;
    ++m_line;
    m_lineStart = m_bufferStart + m_pos;
}

// Where a number is expected, blank lines are no field of their own: list
// input looks for the number on the following lines. False at the end of
// the file.
bool CaptionScriptReader::skipBlanksAndLineEnds()
{
    for (;;) {
        const int c = peek();
        if (c < 0)
            return false;
        if (isBlank(c)) {
            ++m_pos;
        } else if (isLineEnd(c)) {
            ++m_pos;
            consumeLineEnd(c);
        } else {
            return true;
        }
    }
}

// One field of list input, from its first non-blank byte through the comma
// or line end that ends it. Only an optional sign and digits, with blanks
// after them, make a number; nothing at all makes an empty field.
void CaptionScriptReader::readField(Field &field)
{
    field = Field{};
    field.position = position();
    bool negative = false;
    bool signSeen = false;
    bool trailingBlanks = false;
    bool anyDigit = false;
    for (;;) {
        const int c = get();
        if (c < 0) {
            field.separator = Separator::EndOfFile;
            break;
        }
        if (c == ',') {
            field.separator = Separator::Comma;
            break;
        }
        if (isLineEnd(c)) {
            consumeLineEnd(c);
            field.separator = Separator::LineEnd;
            break;
        }
        if (field.length < qsizetype(field.shown.size()))
            field.shown[size_t(field.length)] = char(c);
        ++field.length;

        if (isBlank(c)) {
            trailingBlanks = true;
        } else if (trailingBlanks) {
            field.valid = false;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (field.value < ValueCeiling)
                field.value = field.value * 10 + (c - '0');
        } else if ((c == '+' || c == '-') && !signSeen && !anyDigit) {
            signSeen = true;
            negative = c == '-';
        } else {
            field.valid = false;
        }
    }
    if (field.length > 0 && !anyDigit)
        field.valid = false;
    if (negative)
        field.value = -field.value;
}

bool CaptionScriptReader::readNumbers(Field &hold)
{
    Field field;
    for (int i = 0; i < 5; ++i) {
        if (i > 0 && !skipBlanksAndLineEnds()) {
            fail(m_recordPos, QStringLiteral("the file ends inside this record, where its %1 is expected")
                                  .arg(QLatin1String(FieldNames[i])));
            return false;
        }
        readField(field);
        const bool wide = i == 2 || i == 3;
        const qint64 low = wide ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint16>::min();
        const qint64 high = wide ? std::numeric_limits<qint32>::max() : std::numeric_limits<qint16>::max();
        if (!field.valid || field.value < low || field.value > high) {
            const QString shown = shownField(field.shown.data(),
                                             std::min<qsizetype>(field.length, field.shown.size()), field.length);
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
    }
    hold = field;
    return true;
}

void CaptionScriptReader::collectTextBytes(const char *bytes, qsizetype size)
{
    const qsizetype take = std::min(size, TextHeadBytes - m_textHead.size());
    m_textHead.append(bytes, take);
    if (take < size) {
        if (!m_longLine) {
            m_longLine = std::make_unique<LongLine>();
            m_longLine->characters = QString(m_longLine->decoder.decode(m_textHead)).size();
        }
        const QString rest = m_longLine->decoder.decode(QByteArrayView(bytes + take, size - take));
        m_longLine->characters += rest.size();
    }
    m_textBytes += size;
}

// The same choice as decodeDataText() over the whole line, made without
// keeping more of the line than its first characters.
void CaptionScriptReader::finishText()
{
    QString text;
    if (!m_longLine) {
        text = decodeDataText(m_textHead);
        m_textLength = text.size();
    } else {
        // An ASCII byte after the line shows up a UTF-8 sequence that the
        // line end cut short.
        const QString end = m_longLine->decoder.decode(QByteArrayView("\n", 1));
        const qint64 characters = m_longLine->characters + end.size() - 1;
        if (!m_longLine->decoder.hasError()) {
            text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless).decode(m_textHead);
            m_textLength = characters;
        } else {
            text = QString::fromLatin1(m_textHead);
            m_textLength = m_textBytes;
        }
        m_longLine.reset();
    }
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
    m_textHead.clear();
    m_textBytes = 0;
    m_textLength = 0;
    for (;;) {
        if (m_pos == m_end && !fill())
            break; // the last line may lack its line end
        const char *start = m_buffer.get() + m_pos;
        const qsizetype available = m_end - m_pos;
        const qsizetype upto = lineEndIn(start, available);
        if (decodeText)
            collectTextBytes(start, upto);
        m_pos += upto;
        if (upto < available) {
            consumeLineEnd(get());
            break;
        }
    }
    if (decodeText)
        finishText();
    else
        m_record.Text.clear();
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
        ensure(3);
        if (m_end - m_pos >= 3 && std::memcmp(m_buffer.get() + m_pos, "\xEF\xBB\xBF", 3) == 0) {
            m_pos += 3;
            m_lineStart = m_bufferStart + m_pos;
        }
    }

    // The end of the file is tested only where a record would start; blank
    // lines before it are passed over.
    const bool more = skipBlanksAndLineEnds();
    if (m_readFailed)
        return failOnDevice();
    if (!more)
        return End;

    m_recordPos = position();
    Field hold;
    const bool numbersRead = readNumbers(hold);
    if (m_readFailed)
        return failOnDevice();
    if (!numbersRead)
        return Error;

    // The separator after the fifth number was consumed with it: after a
    // comma the text is the rest of that line, after a line end the whole
    // next line.
    m_holdPos = hold.position;
    if (hold.separator == Separator::EndOfFile || peek() < 0) {
        if (m_readFailed)
            return failOnDevice();
        return fail(m_recordPos, QStringLiteral("the file ends before this record's caption text"));
    }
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
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return loadCaptionTable(file);
}
