#pragma once

#include <QString>

// A fixed-width text field holds exactly `width` characters: a shorter value
// is filled with blanks on the right, a longer one is cut.
inline QString fixedWidth(const QString &value, int width)
{
    return value.left(width).leftJustified(width, QLatin1Char(' '));
}
