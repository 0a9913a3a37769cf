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

// Two devices for every run: the fuzzer calls this hundreds of thousands of
// times, and setting a device up costs more than reading a short script.
QBuffer &deviceFor(int slot, const QByteArray &bytes)
{
    static QBuffer buffers[2];
    QBuffer &buffer = buffers[slot];
    buffer.close();
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return buffer;
}

bool same(ScriptPosition a, ScriptPosition b)
{
    return a.line == b.line && a.column == b.column;
}

bool same(const CaptionRec &a, const CaptionRec &b)
{
    return a.OptionNo == b.OptionNo && a.SeqNo == b.SeqNo && a.XOffset == b.XOffset && a.YOffset == b.YOffset
           && a.Hold == b.Hold && a.Text == b.Text;
}

// Whatever was read, the text always fills the caption's width.
void checkRecord(const CaptionScriptReader &reader)
{
    if (reader.record().Text.size() != CaptionTextWidth)
        std::abort();
}

// A reader that stopped stays stopped, at the same place.
void checkStopped(CaptionScriptReader &reader, CaptionScriptReader::Result end)
{
    const ScriptPosition where = reader.errorPosition();
    const QString message = reader.errorMessage();
    if (reader.next() != end || !same(reader.errorPosition(), where) || reader.errorMessage() != message)
        std::abort();
}

// Reads the script with two read sizes side by side, record by record:
// the same records, at the same places, and the same end, or an abort.
// Nothing is kept between records, so a run costs no more than the reading.
void compareReadings(const QByteArray &script, qsizetype wholeSize, qsizetype pieceSize)
{
    CaptionScriptReader whole(deviceFor(0, script), wholeSize);
    CaptionScriptReader pieces(deviceFor(1, script), pieceSize);
    CaptionScriptReader::Result end;
    while ((end = whole.next()) == CaptionScriptReader::Record) {
        if (pieces.next() != end)
            std::abort();
        checkRecord(whole);
        if (!same(whole.record(), pieces.record()) || !same(whole.recordPosition(), pieces.recordPosition())
            || !same(whole.holdPosition(), pieces.holdPosition()) || !same(whole.textPosition(), pieces.textPosition())
            || whole.textLength() != pieces.textLength())
            std::abort();
    }
    if (pieces.next() != end || !same(whole.errorPosition(), pieces.errorPosition())
        || whole.errorMessage() != pieces.errorMessage())
        std::abort();
    checkStopped(whole, end);
    checkStopped(pieces, end);
}

// The demonstration's table is the reader's first records, as many as fit.
void compareWithTable(const QByteArray &script)
{
    const QList<CaptionRec> table = loadCaptionTable(deviceFor(1, script));
    CaptionScriptReader whole(deviceFor(0, script));
    qsizetype count = 0;
    CaptionScriptReader::Result end;
    while ((end = whole.next()) == CaptionScriptReader::Record) {
        checkRecord(whole);
        if (count < table.size() && !same(table[count], whole.record()))
            std::abort();
        ++count;
    }
    if (table.size() != std::min<qsizetype>(count, CaptionTableCapacity))
        std::abort();
    checkStopped(whole, end);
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
    if (choice < std::size(PieceSizes) || stretched) {
        // A long input comes in at most a few thousand pieces.
        const qsizetype pieces = stretched ? 509 : PieceSizes[choice] * (1 + qsizetype(size) / 4096);
        compareReadings(script, stretched ? 4096 : 64 * 1024, pieces);
    } else {
        compareWithTable(script);
    }
    return 0;
}
