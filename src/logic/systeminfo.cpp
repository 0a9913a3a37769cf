#include "systeminfo.h"

#include "textcodec.h"

#include <QList>

#include <algorithm>
#include <limits>

namespace {

// The version record's service-pack field is 128 bytes.
constexpr qsizetype ServicePackBytes = 128;

// Only blanks are trimmed, as the product does: a tab stays part of the text.
QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString servicePackText(const QByteArray &field)
{
    QByteArrayView text(field.constData(), std::min(field.size(), ServicePackBytes));
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text = text.first(nul);
    return trimBlanks(decodeDataText(text));
}

// Leading decimal digits of a version part; none read as 0, and a number too
// large for the field is held at its largest value.
quint32 leadingNumber(QStringView part)
{
    quint64 value = 0;
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = std::min<quint64>(value * 10 + quint64(c.unicode() - '0'),
                                  std::numeric_limits<quint32>::max());
    }
    return quint32(value);
}

} // namespace

SystemInfoLines systemInfoLines(const QString &programDirectory, const OsVersionRecord &record)
{
    SystemInfoLines lines;
    lines.installed = QStringLiteral("Installed on ") + programDirectory;

    QString name = record.systemName;
    bool releasePrefix = false;
    if (name.isEmpty()) {
        // Only these three names are ever chosen; any platform other than 1
        // counts as the newest system.
        if (record.platformId == 1) {
            name = record.minorVersion == 0 ? QStringLiteral("Windows 95")
                                            : QStringLiteral("Windows 98");
            releasePrefix = true;
        } else {
            name = QStringLiteral("Windows 2000");
        }
    }
    lines.system = QStringLiteral("%1  (Version %2.%3)")
                       .arg(name)
                       .arg(record.majorVersion)
                       .arg(record.minorVersion);

    lines.servicePack = servicePackText(record.servicePack);
    if (releasePrefix)
        lines.servicePack.prepend(QStringLiteral("Release "));
    return lines;
}

OsVersionRecord versionRecordFor(const QString &systemName, const QString &kernelVersion)
{
    OsVersionRecord record;
    record.systemName = systemName;

    // "6.1.0-18-amd64": major 6, minor 1, then 0 as the build.
    const QString version = kernelVersion.trimmed();
    const QList<QStringView> parts = QStringView(version).split(QLatin1Char('.'));
    record.majorVersion = parts.size() > 0 ? leadingNumber(parts.at(0)) : 0;
    record.minorVersion = parts.size() > 1 ? leadingNumber(parts.at(1)) : 0;
    record.buildNumber = parts.size() > 2 ? leadingNumber(parts.at(2)) : 0;

    // The field holds 127 bytes of text and its closing NUL.
    record.servicePack = kernelVersion.toUtf8().left(ServicePackBytes - 1);
    return record;
}
