#include "captionlayout.h"

#include "rounding.h"

#include <algorithm>

namespace {

// Counted loops run from a start by a fixed step while the value has not
// passed the end; a step of 0 makes no steps.
std::vector<qint32> countedSeries(qint64 start, qint64 end, qint64 step)
{
    std::vector<qint32> widths;
    if (step == 0)
        return widths;
    for (qint64 w = start; step > 0 ? w <= end : w >= end; w += step)
        widths.push_back(static_cast<qint32>(w));
    return widths;
}

} // namespace

QStringList captionLines(const QString &text)
{
    // A carriage return the script let through breaks the line too, as the
    // box's print would break it.
    QString printed = text.trimmed();
    printed.replace(QLatin1Char('#'), QLatin1Char('\r'));
    return printed.split(QLatin1Char('\r'));
}

QString printedCaption(const QString &text)
{
    return captionLines(text).join(QLatin1Char('\r'));
}

QStringList captionWords(const QString &text)
{
    QStringList words;
    for (const QString &line : captionLines(text))
        words += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words;
}

qint32 captionTextWidth(const QStringList &lines,
                        const std::function<double(const QString &)> &measure)
{
    qint32 widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, roundToInt32(measure(line)));
    return widest;
}

int captionBoxPixels(const CaptionLineMetrics &line, qint16 lineCount)
{
    constexpr int Border = 1;
    const int room = std::max(0, line.ascent - line.inkAbove);
    const int lines = std::max<int>(1, lineCount);
    // The rows from the inside's top to the deepest letter already hold the
    // room over the first line's letters.
    return 2 * Border + (lines - 1) * line.pitch + line.ascent + line.inkBelow + room;
}

double captionBoxLeft(qint32 offset, double areaLeft, double areaWidth, qint32 textWidth,
                      double presentLeft)
{
    if (offset == 0)
        return (areaWidth - textWidth + 80) / 2.0 + areaLeft;
    if (offset > 0)
        return areaLeft + offset;
    return presentLeft;
}

double captionBoxTop(qint32 offset, double areaTop, double areaHeight, double boxHeight,
                     double presentTop)
{
    if (offset == 0)
        return (areaHeight - boxHeight) / 2.0 + areaTop;
    if (offset > 0)
        return areaTop + offset;
    return presentTop;
}

std::vector<qint32> captionWidenSeries(qint32 textWidth)
{
    return countedSeries(0, static_cast<qint64>(textWidth) + 80, 50);
}

std::vector<qint32> captionShrinkSeries(qint32 startWidth)
{
    return countedSeries(startWidth, 0, -25);
}

qint32 revealStep(qint32 pictureWidth)
{
    return roundToInt32((static_cast<double>(pictureWidth) - 500.0) / 70.0);
}

std::vector<qint32> revealSeries(qint32 pictureWidth)
{
    return countedSeries(500, pictureWidth, revealStep(pictureWidth));
}

std::vector<qint32> closingWidenSeries(qint32 bound)
{
    return countedSeries(10, bound, 50);
}

std::vector<qint32> closingNarrowSeries(qint32 startWidth)
{
    return countedSeries(startWidth, 0, -50);
}
