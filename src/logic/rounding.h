#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// Whenever a real value becomes an integer it is rounded to the nearest one, a
// half going to the even neighbour (67.5 -> 68, 66.5 -> 66), as the imitated
// product does.
inline qint64 roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<qint64>(std::nearbyint(value)); // default mode: to nearest, ties to even
}

inline qint32 roundToInt32(double value)
{
    const qint64 r = roundHalfEven(value);
    if (r > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (r < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(r);
}

// Saturating conversion to the 16-bit integers the counters are kept in.
inline qint16 clampToInt16(qint64 value)
{
    if (value > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (value < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return static_cast<qint16>(value);
}
