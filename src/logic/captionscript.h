#pragma once

// The caption script CAPTXT.DAT: records of five numbers (option, sequence,
// x and y offset, hold) read as list input, then one text line.
//
// CaptionScriptReader streams the script record by record in constant
// memory; loadCaptionTable() builds the demonstration's table with it, and
// the script checker uses it to say where and why a load would stop.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>

class QIODevice;

struct CaptionRec
{
    qint16 OptionNo = 0;
    qint16 SeqNo = 0;
    qint32 XOffset = 0;
    qint32 YOffset = 0;
    qint16 Hold = 0;
    QString Text; // exactly CaptionTextWidth characters, blank-padded
};

constexpr int CaptionTableCapacity = 500;
constexpr int CaptionTextWidth = 256;

// The playback adds the caption speed (+3 at the slowest, -4 at the fastest)
// to a caption's Hold and counts HoldSeconds * 10 ticks, all in 16-bit signed
// arithmetic. A script Hold outside these bounds is clamped to them, so that
// neither the sum nor the tick count can overflow at any speed.
constexpr qint16 MaxCaptionHold = 32767 / 10 - 3;
constexpr qint16 MinCaptionHold = -32768 + 4;

// The caption table as the demonstration stores it: the script's records in
// file order, at most 500; the load stops silently at the first error and
// keeps what was stored before.
QList<CaptionRec> loadCaptionTable(QIODevice &device);
// A missing or unreadable file gives an empty table.
QList<CaptionRec> loadCaptionFile(const QString &path);

// Lines and columns count from 1; a column counts bytes.
struct ScriptPosition
{
    qint64 line = 1;
    qint64 column = 1;
};

class CaptionScriptReader
{
public:
    enum Result {
        Record,    // a whole record was read: see record()
        End,       // the end of the file, where the next record would start
        Error,     // the load stops here: see errorMessage()
    };

    // The device must be open for reading. bufferSize is how many bytes are
    // asked of the device at a time.
    explicit CaptionScriptReader(QIODevice &device, qsizetype bufferSize = 64 * 1024);
    ~CaptionScriptReader();
    CaptionScriptReader(const CaptionScriptReader &) = delete;
    CaptionScriptReader &operator=(const CaptionScriptReader &) = delete;

    // Reads the next record. With decodeText false the text line is only
    // passed over and record().Text stays empty: records that will be
    // dropped need no text, and skipping it keeps large scripts fast.
    Result next(bool decodeText = true);

    const CaptionRec &record() const { return m_record; }
    ScriptPosition recordPosition() const { return m_recordPos; } // its first number
    ScriptPosition holdPosition() const { return m_holdPos; }
    ScriptPosition textPosition() const { return m_textPos; }
    // The Hold as written, before clamping.
    qint16 scriptHold() const { return m_scriptHold; }
    bool holdClamped() const { return m_record.Hold != m_scriptHold; }
    // Characters in the text line before it was cut to CaptionTextWidth; set
    // only when the text was decoded.
    qint64 textLength() const { return m_textLength; }

    // After Error: where and why. An input/output error of the device (as
    // opposed to a fault of the script) is flagged separately.
    ScriptPosition errorPosition() const { return m_errorPos; }
    QString errorMessage() const { return m_errorMessage; }
    bool deviceError() const { return m_deviceError; }

private:
    enum class Separator { Comma, LineEnd, EndOfFile };
    struct Field
    {
        ScriptPosition position;
        qint64 value = 0;
        bool valid = true;
        Separator separator = Separator::EndOfFile;
        qsizetype length = 0;                 // bytes of the field, trailing blanks included
        std::array<char, 24> shown{};         // its first bytes, for messages
    };

    int peek();
    int get();
    bool fill();
    void ensure(qsizetype bytes);
    void consumeLineEnd(int first);
    bool skipBlanksAndLineEnds();
    ScriptPosition position() const;
    void readField(Field &field);
    bool readNumbers(Field &hold);
    void readText(bool decodeText);
    void collectTextBytes(const char *bytes, qsizetype size);
    void finishText();
    Result fail(ScriptPosition where, const QString &message, bool deviceError = false);
    Result failOnDevice();

    QIODevice &m_device;
    qsizetype m_bufferSize;
    std::unique_ptr<char[]> m_buffer; // m_bufferSize bytes and a few more
    qsizetype m_capacity;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qint64 m_bufferStart = 0; // offset in the file of m_buffer[0]
    qint64 m_line = 1;
    qint64 m_lineStart = 0; // offset in the file where the current line starts
    bool m_atEnd = false;
    bool m_readFailed = false;
    bool m_started = false;
    bool m_failed = false;

    CaptionRec m_record;
    ScriptPosition m_recordPos;
    ScriptPosition m_holdPos;
    ScriptPosition m_textPos;
    qint16 m_scriptHold = 0;
    qint64 m_textLength = 0;

    // The text line's first bytes, which hold its first CaptionTextWidth
    // characters in any encoding, and a decoder that follows the rest of a
    // longer line only to learn whether the whole line is valid UTF-8 and
    // how many characters it has.
    QByteArray m_textHead;
    qint64 m_textBytes = 0;
    struct LongLine;
    std::unique_ptr<LongLine> m_longLine;

    ScriptPosition m_errorPos;
    QString m_errorMessage;
    bool m_deviceError = false;
};
