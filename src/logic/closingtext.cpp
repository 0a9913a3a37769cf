#include "closingtext.h"

#include "fileerror.h"
#include "textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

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
        for (qint64 i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (c == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                endLine();
                if (lines.size() >= maxLines)
                    return lines;
                continue;
            }
            if (!lineTooLong) {
                line.append(c);
                if (line.size() > ClosingTextMaxLineBytes) {
                    keepLineStart(line);
                    lineTooLong = true;
                }
            }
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
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = ClosingText::Missing;
        return result;
    }

    result.status = ClosingText::Unreadable;
    if (info.isDir()) {
        result.error = QStringLiteral("it is a folder");
        return result;
    }
    // A pipe or a device would block the program or never end.
    if (!info.isFile()) {
        result.error = QStringLiteral("it is not an ordinary file");
        return result;
    }

    if (!info.isReadable()) {
        result.error = QStringLiteral("permission denied");
        return result;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = systemReason(file);
        return result;
    }
    bool readError = false;
    QStringList lines = readClosingLines(file, ClosingTextMaxLines, &readError);
    if (readError) {
        result.error = systemReason(file);
        return result;
    }
    result.status = ClosingText::Ok;
    result.lines = std::move(lines);
    return result;
}
