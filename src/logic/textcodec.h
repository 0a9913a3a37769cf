#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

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
