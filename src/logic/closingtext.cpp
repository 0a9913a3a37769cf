#include "closingtext.h"

#include "datafile.h"
#include "fileerror.h"
#include "textcodec.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace {

constexpr qint64 ReadChunk = 4096;

// Keep no more of one line than the box could ever show, so a file without a
// single line end cannot fill the memory; the rest of such a line is read
// and dropped up to its end. The cut is moved back to the start of a
// character so that UTF-8 text stays UTF-8.
void keepLineStart(QByteArray &line)
{
    if (line.size() <= ClosingTextMaxLineBytes)
        return;
    qsizetype cut = ClosingTextMaxLineBytes;
    for (int back = 0; back < 3 && (uchar(line.at(cut)) & 0xC0) == 0x80; ++back)
        --cut;
    line.truncate(cut);
}

} // namespace

QStringList readClosingLines(QIODevice &device, int maxLines, bool *readError)
{
    if (readError)
        *readError = false;
    QStringList lines;
    if (maxLines <= 0)
        return lines;

    QByteArray line;
    bool afterCr = false; // an LF right after a CR ends nothing more
    bool lineTooLong = false;
    char chunk[ReadChunk];

    auto endLine = [&] {
        lines.append(decodeDataText(line));
        line.clear();
        lineTooLong = false;
    };

    for (;;) {
        const qint64 got = device.read(chunk, ReadChunk);
        if (got < 0) {
            if (readError)
                *readError = true;
            return lines;
        }
        if (got == 0)
            break;
        const char *p = chunk;
        const char *const end = chunk + got;
        if (afterCr && *p == '\n')
            ++p;
        afterCr = false;
        while (p != end) {
            const char *const lineEnd = firstLineEnd(p, end);
            if (!lineTooLong) {
                line.append(p, std::min<qsizetype>(lineEnd - p, ClosingTextMaxLineBytes + 1 - line.size()));
                if (line.size() > ClosingTextMaxLineBytes) {
                    keepLineStart(line);
                    lineTooLong = true;
                }
            }
            if (lineEnd == end)
                break;
            endLine();
            if (lines.size() >= maxLines)
                return lines;
            p = pastLineEnd(lineEnd, end, afterCr);
        }
    }
    // A last line without a line end still counts.
    if (!line.isEmpty())
        endLine();
    return lines;
}

ClosingText readClosingTextFile(const QString &path)
{
    ClosingText result;
    QFile file(path);
    const DataFileOpen open = openDataFile(file);
    if (!open.opened()) {
        result.status = open.status == DataFileOpen::Missing ? ClosingText::Missing : ClosingText::Unreadable;
        if (result.status == ClosingText::Unreadable)
            result.error = open.reason;
        return result;
    }
    bool readError = false;
    QStringList lines = readClosingLines(file, ClosingTextMaxLines, &readError);
    if (readError) {
        result.status = ClosingText::Unreadable;
        result.error = systemReason(file);
        return result;
    }
    result.status = ClosingText::Ok;
    result.lines = std::move(lines);
    return result;
}
