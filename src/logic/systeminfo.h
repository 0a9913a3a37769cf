#pragma once

// The About dialog's three system lines, worked out from a version record.

#include "platform.h"

#include <QString>

struct SystemInfoLines
{
    QString installed;   // "Installed on " + the program's directory
    QString system;      // name + "  (Version M.m)"
    QString servicePack; // service-pack text, trimmed, "Release " before it on 95/98
};

SystemInfoLines systemInfoLines(const QString &programDirectory, const OsVersionRecord &record);

// A record for a system without the version query: its own name, the
// kernel's major and minor version, the kernel release as the last line.
OsVersionRecord versionRecordFor(const QString &systemName, const QString &kernelVersion);
