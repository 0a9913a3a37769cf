// Any bytes as a caption script: the reader must stop, never crash, and give
// the same table, the same positions and the same verdict however the bytes
// arrive; the demonstration's table must be the reader's first 500 records.
// Lines just short of and just past the longest allowed are tried as well.

#include "captionscript.h"

#include <QBuffer>
#include <QList>

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

struct Outcome
{
    QList<CaptionRec> records;
    QList<qint64> positions; // record, hold and text line and column of each
    qint64 textLengths = 0;
    CaptionScriptReader::Result end = CaptionScriptReader::End;
    ScriptPosition errorPosition;
    QString errorMessage;
};

// One device for every run: the fuzzer calls this hundreds of thousands of
// times, and setting a device up costs more than reading a short script.
QBuffer &deviceFor(const QByteArray &bytes)
{
    static QBuffer buffer;
    buffer.close();
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return buffer;
}

Outcome readAll(const QByteArray &bytes, qsizetype readSize)
{
    QBuffer &buffer = deviceFor(bytes);
    CaptionScriptReader reader(buffer, readSize);
    Outcome out;
    while ((out.end = reader.next()) == CaptionScriptReader::Record) {
        out.records.append(reader.record());
        for (const ScriptPosition p : {reader.recordPosition(), reader.holdPosition(), reader.textPosition()})
            out.positions << p.line << p.column;
        out.textLengths += reader.textLength();
        if (reader.record().Text.size() != CaptionTextWidth)
            std::abort();
    }
    out.errorPosition = reader.errorPosition();
    out.errorMessage = reader.errorMessage();
    if (reader.next() != out.end) // a reader that stopped stays stopped
        std::abort();
    return out;
}

bool same(const CaptionRec &a, const CaptionRec &b)
{
    return a.OptionNo == b.OptionNo && a.SeqNo == b.SeqNo && a.XOffset == b.XOffset && a.YOffset == b.YOffset
           && a.Hold == b.Hold && a.Text == b.Text;
}

bool same(const Outcome &a, const Outcome &b)
{
    if (a.records.size() != b.records.size())
        return false;
    for (qsizetype i = 0; i < a.records.size(); ++i) {
        if (!same(a.records[i], b.records[i]))
            return false;
    }
    return a.positions == b.positions && a.textLengths == b.textLengths && a.end == b.end
           && a.errorPosition.line == b.errorPosition.line && a.errorPosition.column == b.errorPosition.column
           && a.errorMessage == b.errorMessage;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // All the bytes are the script, so that a real script is a seed as it
    // stands. Its length chooses what it is read against besides a reading
    // in one go: pieces of a few bytes, the demonstration's table, or, now
    // and then, the script with its last line stretched to about the longest
    // a line may be, just short of it or just past it. (Inputs that long
    // every time would slow the fuzzer to a crawl.)
    static const qsizetype PieceSizes[] = {1, 2, 3, 5, 7, 11, 64, 509, 4093};
    constexpr size_t Choices = std::size(PieceSizes) + 1;
    const size_t choice = size % Choices;
    QByteArray script(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool stretched = size % (8 * Choices) == Choices - 1;
    if (stretched)
        script += QByteArray(MaxScriptLineBytes - 8 + (size > 0 ? data[0] % 17 : 0), 'x') + "\r\n2,1,0,0,5\r\nafter\r\n";

    // A stretched script is read 4 KiB at a time, which keeps the reader's
    // buffer in the sanitizer's fast allocator.
    const Outcome whole = readAll(script, stretched ? 4096 : 64 * 1024);
    if (choice < std::size(PieceSizes) || stretched) {
        // A long input comes in at most a few thousand pieces.
        const qsizetype pieces = stretched ? 509 : PieceSizes[choice] * (1 + qsizetype(size) / 4096);
        if (!same(whole, readAll(script, pieces)))
            std::abort();
        return 0;
    }

    const QList<CaptionRec> table = loadCaptionTable(deviceFor(script));
    if (table.size() != std::min<qsizetype>(whole.records.size(), CaptionTableCapacity))
        std::abort();
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (!same(table[i], whole.records[i]))
            std::abort();
    }
    return 0;
}
