#include "timeatdef.h"

#include "fixedtext.h"
#include "platform.h"
#include "rounding.h"

#include <algorithm>

qint16 monthFirstFromPattern(const QString &pattern)
{
    // 128 characters is all the profile read would return.
    const QString value = pattern.isNull() ? QStringLiteral("dd/mm/yy") : pattern.left(128);
    return (!value.isEmpty() && value.at(0).toUpper() == QLatin1Char('M')) ? 1 : 0;
}

void ReadRegionalSettings(TimeAtDef &settings, const Platform &platform)
{
    settings.DateSeparator = fixedWidth(QStringLiteral("/"), DateSeparatorWidth);
    settings.MonthFirst = monthFirstFromPattern(platform.shortDatePattern());
}

QString todayTextFrom(const QString &systemDate, const TimeAtDef &settings)
{
    const QString month = systemDate.mid(0, 2);
    const QString day = systemDate.mid(3, 2);
    const QString year = systemDate.right(4);
    const QString &sep = settings.DateSeparator;
    return settings.MonthFirst != 0 ? month + sep + day + sep + year : day + sep + month + sep + year;
}

QString TodayText(const TimeAtDef &settings, const Platform &platform)
{
    return todayTextFrom(platform.systemDateText(), settings);
}

TwipsPoint centredPosition(double screenWidth, double screenHeight, double windowWidth,
                           double windowHeight)
{
    return {roundToInt32((screenWidth - windowWidth) / 2.0),
            roundToInt32((screenHeight - windowHeight) / 2.0)};
}

void Delay(qint16 &n, Platform &platform)
{
    if (n < 1)
        n = 1;
    constexpr float SecondsPerDay = 86400.0f;
    const float first = static_cast<float>(platform.clockSeconds());
    const qint64 deadline = roundHalfEven(first + n);
    // The wait ends once the reading rounds to the deadline, i.e. half a second
    // before it. Rather than spinning on the clock, sleep in short slices
    // towards that moment: the same end, without burning a core.
    constexpr int SliceMs = 50;
    for (;;) {
        float reading = static_cast<float>(platform.clockSeconds());
        if (reading < first)
            reading += SecondsPerDay; // passed midnight
        if (roundHalfEven(reading) >= deadline)
            return;
        const double remainingMs = ((deadline - 0.5) - reading) * 1000.0;
        platform.sleepMs(std::clamp(static_cast<int>(remainingMs) + 1, 1, SliceMs));
    }
}
