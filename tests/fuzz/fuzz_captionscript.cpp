// Any bytes as a caption script: the reader must stop, never crash, and give
// the same table, the same positions and the same verdict however the bytes
// arrive; the demonstration's table must be the reader's first 500 records.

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

Outcome readAll(const QByteArray &bytes, qsizetype readSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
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
    if (size < 1)
        return 0;
    // The first byte chooses how small the pieces are; the rest is the script.
    static const qsizetype PieceSizes[] = {1, 2, 3, 5, 7, 11, 64, 509, 4093};
    const qsizetype pieces = PieceSizes[data[0] % std::size(PieceSizes)];
    const QByteArray script(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const Outcome whole = readAll(script, 64 * 1024);
    if (!same(whole, readAll(script, pieces)))
        std::abort();

    QBuffer buffer;
    buffer.setData(script);
    buffer.open(QIODevice::ReadOnly);
    const QList<CaptionRec> table = loadCaptionTable(buffer);
    if (table.size() != std::min<qsizetype>(whole.records.size(), CaptionTableCapacity))
        std::abort();
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (!same(table[i], whole.records[i]))
            std::abort();
    }
    return 0;
}
