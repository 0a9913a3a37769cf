#pragma once

// The closing text file: up to 20 lines of 8-bit text.

#include <QString>
#include <QStringList>

class QIODevice;

constexpr int ClosingTextMaxLines = 20;
// Far wider than the box can show; the rest of a longer line is dropped.
constexpr qsizetype ClosingTextMaxLineBytes = 4096;

struct ClosingText
{
    enum Status { Ok, Missing, Unreadable };
    Status status = Missing;
    QStringList lines; // at most 20, without their line ends
    QString error;     // why an existing file could not be read (Unreadable)
};

// A line ends at CR, CR LF or a lone LF; the line end is not part of the line.
// Reading stops after maxLines lines.
QStringList readClosingLines(QIODevice &device, int maxLines = ClosingTextMaxLines,
                             bool *readError = nullptr);

// Missing: no file of that name. Unreadable: it exists but is a folder, may
// not be opened, or fails while read.
ClosingText readClosingTextFile(const QString &path);
