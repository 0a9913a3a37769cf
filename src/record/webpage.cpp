#include "webpage.h"

#include <QFile>
#include <QJsonObject>

#include <cmath>

namespace {

qint64 milliseconds(double seconds)
{
    return std::llround(std::max(seconds, 0.0) * 1000.0);
}

// A cue's text may not hold an empty line or "-->", and "<" and "&" start
// markup in it.
QString cueText(const QString &line)
{
    QString text = line.trimmed();
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

QString spokenLength(double seconds)
{
    const qint64 s = qint64(std::floor(std::max(seconds, 0.0)));
    const qint64 m = s / 60;
    if (m == 0)
        return QStringLiteral("%1 seconds").arg(s);
    return QStringLiteral("%1 minute%2 %3 seconds").arg(m).arg(m == 1 ? "" : "s").arg(s % 60);
}

} // namespace

QString vttTimestamp(double seconds)
{
    const qint64 ms = milliseconds(seconds);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString captionsVtt(const QList<CaptionCue> &cues)
{
    QString out = QStringLiteral("WEBVTT\n");
    int n = 0;
    for (const CaptionCue &cue : cues) {
        QStringList lines;
        for (const QString &line : cue.lines) {
            if (!line.trimmed().isEmpty())
                lines << cueText(line);
        }
        out += QStringLiteral("\n%1\n%2 --> %3\n%4\n")
                   .arg(++n)
                   .arg(vttTimestamp(cue.start), vttTimestamp(cue.end), lines.join(QLatin1Char('\n')));
    }
    return out;
}

QString chaptersVtt(const QList<Chapter> &chapters)
{
    QString out = QStringLiteral("WEBVTT\n");
    int n = 0;
    for (const Chapter &chapter : chapters) {
        out += QStringLiteral("\nchapter-%1\n%2 --> %3\n%4\n")
                   .arg(++n)
                   .arg(vttTimestamp(chapter.start), vttTimestamp(chapter.end), cueText(chapter.title));
    }
    return out;
}

FilledTemplate tourPage(const QString &title, QSize videoSize, const QList<CaptionCue> &cues,
                        const QList<Chapter> &chapters, bool narrated)
{
    const double length = chapters.isEmpty() ? 0 : chapters.constLast().end;
    return fillTemplateFile(QStringLiteral(":/page/index.html"),
                            {{QStringLiteral("title"), title},
                             {QStringLiteral("width"), videoSize.width()},
                             {QStringLiteral("height"), videoSize.height()},
                             {QStringLiteral("length"), spokenLength(length)},
                             {QStringLiteral("data"), QJsonObject{{QStringLiteral("captions"), captionsVtt(cues)},
                                                                  {QStringLiteral("chapters"), chaptersVtt(chapters)},
                                                                  {QStringLiteral("narrated"), narrated}}}});
}

// The style and the script are files of their own rather than written into
// the page: a server whose policy lets a page run only the script and style
// it serves, not what is written inside it, still shows the page whole, and
// each can be changed in the folder without touching the page. Both are
// plain files a browser also reads from file://, no modules.
QByteArray tourPageFile(const QString &name)
{
    if (name != QLatin1String("tour.css") && name != QLatin1String("tour.js"))
        return {};
    QFile file(QStringLiteral(":/page/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
