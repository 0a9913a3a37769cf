// Any bytes as the closing text: at most 20 lines, none holding a line end,
// none longer than the reader keeps, whatever the pieces the bytes come in.

#include "closingtext.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    bool readError = true;
    const QStringList lines = readClosingLines(buffer, ClosingTextMaxLines, &readError);
    if (readError || lines.size() > ClosingTextMaxLines)
        std::abort();
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))
            || line.size() > ClosingTextMaxLineBytes)
            std::abort();
    }
    return 0;
}
