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
// No line of a script needs more than a few hundred bytes. A line longer than
// this (a file of zeros, a picture given by mistake) stops the load, so that
// a damaged file can neither hold the reader up nor make it buffer without
// bound.
constexpr qsizetype MaxScriptLineBytes = 64 * 1024;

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
// A missing or unreadable file gives an empty table, and so does anything
// that is not an ordinary file (see openDataFile()).
QList<CaptionRec> loadCaptionFile(const QString &path);

// The record shown for an option's caption: the table's first for the pair,
// as later ones are never reached; nullptr when there is none.
const CaptionRec *findCaption(const QList<CaptionRec> &table, qint16 option, qint32 seq);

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
    // The load stopped at a line longer than MaxScriptLineBytes.
    bool lineTooLong() const { return m_failed && m_lineTooLong; }
    // Which of the five numbers (0 OptionNo ... 4 Hold) stopped the load as
    // not a whole number or out of range; -1 when none did.
    int errorField() const { return m_errorField; }

private:
    enum class Separator { Comma, LineEnd, EndOfFile };
    struct Field
    {
        ScriptPosition position;
        qint64 value = 0;
        bool valid = true;
        Separator separator = Separator::EndOfFile;
        const char *bytes = nullptr; // the field as written, up to its separator
        qsizetype length = 0;
    };
    enum class LineState { Found, EndOfFile, TooLong, ReadFailed };

    bool fill();
    LineState findLineEnd();
    bool lineEndFound();
    void consumeLineEnd();
    bool skipBlanksAndLineEnds();
    ScriptPosition position() const;
    bool readField(Field &field);
    bool readNumbers(Field &hold);
    void readText(bool decodeText);
    void storeText(const char *bytes, qsizetype size);
    Result fail(ScriptPosition where, const QString &message, bool deviceError = false);
    Result failOnDevice();
    Result failOnLine();

    QIODevice &m_device;
    qsizetype m_bufferSize;
    qsizetype m_capacity;  // the most the buffer may take: a whole line and one read beyond it
    qsizetype m_allocated; // what it takes now
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qint64 m_bufferStart = 0; // offset in the file of m_buffer[0]
    qint64 m_line = 1;
    qint64 m_lineStart = 0; // offset in the file where the current line starts
    // Index of the current line's CR or LF (m_end when the file ends first),
    // valid while m_lineKnown.
    qsizetype m_lineEnd = 0;
    bool m_lineKnown = false;
    // The current line holds no CR or LF before this index: a line that
    // needs several reads is not searched again from its start.
    qsizetype m_scanned = 0;
    bool m_atEnd = false;
    bool m_readFailed = false;
    bool m_lineTooLong = false;
    bool m_started = false;
    bool m_failed = false;

    CaptionRec m_record;
    ScriptPosition m_recordPos;
    ScriptPosition m_holdPos;
    ScriptPosition m_textPos;
    qint16 m_scriptHold = 0;
    qint64 m_textLength = 0;

    ScriptPosition m_errorPos;
    QString m_errorMessage;
    bool m_deviceError = false;
    int m_errorField = -1;
};
