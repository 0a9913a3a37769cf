#pragma once

// Qt's bitmap reader accepts a file whose pixel data is cut short, whose
// pixels name colours its palette lacks, or whose header disagrees with its
// pixels, and shows garbage, black or a sheared picture; a screen picture is
// checked against its own header and palette first.

#include <QByteArray>
#include <QString>

class QIODevice;

struct BitmapCheck
{
    enum Status { Ok, Missing, Unreadable, NotBitmap, Truncated, Damaged };
    Status status = Missing;
    QString reason; // for the viewer: what is wrong, in a few words
};

// A screen picture opened once, only if it is an ordinary file, and read
// whole: the check is of the bytes read, so a picture decoded from them is
// the picture checked, whatever happens to the file meanwhile.
struct BitmapFile
{
    BitmapCheck check;
    QByteArray bytes; // empty unless the file could be read
};
BitmapFile readBitmapFile(const QString &path);
// The check of a picture's bytes: the whole of a device open for reading
// that can seek.
BitmapCheck checkBitmapData(QIODevice &device);

// A picture the check passed but the picture reader then refused, with the
// reader's own words (empty when it gave none).
BitmapCheck pictureReaderRefusal(const QString &readerError);

// The whole message for the viewer, naming the file.
QString bitmapProblemMessage(const QString &path, const BitmapCheck &check);
