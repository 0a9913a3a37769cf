#include "timeatdef.h"

#include "fixedtext.h"
#include "platform.h"
#include "rounding.h"

#include <algorithm>
#include <cmath>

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
    // The wait ends at the first reading that rounds to the deadline: half a
    // second before it when the deadline is even, the next reading a single
    // can hold after that half when it is odd (ties go to the even neighbour).
    // Rather than spinning on the clock, wait until that moment, waking at
    // least once a second so that a clock set back or forward is noticed.
    const float half = static_cast<float>(deadline) - 0.5f;
    const float end = deadline % 2 == 0 ? half : std::nextafter(half, SecondsPerDay * 2);
    constexpr double LongestSleep = 1.0;
    for (;;) {
        double now = platform.clockSeconds();
        float reading = static_cast<float>(now);
        if (reading < first) {
            reading += SecondsPerDay; // passed midnight
            now += SecondsPerDay;
        }
        if (roundHalfEven(reading) >= deadline)
            return;
        // A clock at or past the end reads as at least the end in single
        // precision too, so one sleep reaches it.
        const double remaining = std::min(static_cast<double>(end) - now, LongestSleep);
        platform.waitMs(std::max(static_cast<int>(std::ceil(remaining * 1000.0)), 1));
    }
}
