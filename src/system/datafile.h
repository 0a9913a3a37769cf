#pragma once

// Opening a data file (the caption script, the closing text, a screen
// picture): only an ordinary file is read. A pipe would block the program
// until someone wrote to it, a device such as /dev/zero would never end.
//
// The check is made on the file once it is open, never on its name before,
// so a name swapped for something else in between cannot slip through; and
// the file is opened in a way that cannot block. Qt's own QFile::open blocks
// on a pipe, and QFileInfo looks at a name, not at the open file, so this
// small part, and only this part, speaks to the system directly.

#include <QString>

class QFile;

struct DataFileOpen
{
    enum Status {
        Opened,  // the file is open for reading, unbuffered
        Missing, // there is no file of that name
        Refused, // it exists but is no ordinary file, or may not be read
    };
    Status status = Missing;
    // Why, when not Opened, in a few words that follow "cannot be read: ":
    // "it is a folder", "it is not an ordinary file", "permission denied".
    QString reason;

    bool opened() const { return status == Opened; }
};

// Opens file (named by its fileName()) read-only and unbuffered.
DataFileOpen openDataFile(QFile &file);
