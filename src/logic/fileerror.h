#pragma once

#include <QFileDevice>
#include <QString>

// The system's own words for why a file could not be opened or read, to
// follow "cannot be read: " in a message for the viewer.
inline QString systemReason(const QFileDevice &file)
{
    QString reason = file.errorString();
    if (!reason.isEmpty())
        reason[0] = reason.at(0).toLower();
    return reason;
}
