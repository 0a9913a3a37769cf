#pragma once

// Qt's bitmap reader accepts a file whose pixel data is cut short, or whose
// pixels name colours its palette lacks, and shows garbage or black; a
// screen picture is checked against its own header and palette first.

#include <QString>

class QIODevice;

struct BitmapCheck
{
    enum Status { Ok, Missing, Unreadable, NotBitmap, Truncated, Damaged };
    Status status = Missing;
    QString reason; // for the viewer: what is wrong, in a few words
};

BitmapCheck checkBitmapFile(const QString &path);
// The same check of a picture's bytes: the whole of a device open for
// reading that can seek.
BitmapCheck checkBitmapData(QIODevice &device);

// A picture the check passed but the picture reader then refused, with the
// reader's own words (empty when it gave none).
BitmapCheck pictureReaderRefusal(const QString &readerError);

// The whole message for the viewer, naming the file.
QString bitmapProblemMessage(const QString &path, const BitmapCheck &check);
