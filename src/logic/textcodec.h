#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <cstring>

// Data files are 8-bit text. Files written on Linux are usually UTF-8, older
// ones in a Western code page: take UTF-8 when the bytes are valid UTF-8,
// otherwise read them one byte a character (Latin-1), so no byte is lost and
// none can break the reader.
inline QString decodeDataText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// Lines of a data file end at CR LF, a lone LF or a lone CR: this finds the
// first CR or LF in [p, end), or end. Both are looked for a stretch at
// a time, so that a line costs about its own length whichever of the two
// ends it, however far off the other one is.
inline const char *firstLineEnd(const char *p, const char *end)
{
    constexpr qsizetype Stretch = 256;
    while (p != end) {
        const char *const stop = end - p > Stretch ? p + Stretch : end;
        const char *const lf = static_cast<const char *>(std::memchr(p, '\n', size_t(stop - p)));
        const char *const limit = lf ? lf : stop;
        if (const void *cr = std::memchr(p, '\r', size_t(limit - p)))
            return static_cast<const char *>(cr);
        if (lf)
            return lf;
        p = stop;
    }
    return end;
}

// Where the next line starts after the line end at lineEnd (from
// firstLineEnd, before end): a CR and the LF right after it end one line.
// A CR that is the last byte read sets afterCr, so that an LF opening the
// next read is passed over there.
inline const char *pastLineEnd(const char *lineEnd, const char *end, bool &afterCr)
{
    const char *p = lineEnd + 1;
    if (*lineEnd == '\r') {
        if (p == end)
            afterCr = true;
        else if (*p == '\n')
            ++p;
    }
    return p;
}
