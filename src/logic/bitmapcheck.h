#pragma once

// Qt's bitmap reader accepts a file whose pixel data is cut short and shows
// garbage; a screen picture is checked against its own header first.

#include <QString>

struct BitmapCheck
{
    enum Status { Ok, Missing, Unreadable, NotBitmap, Truncated };
    Status status = Missing;
    QString reason; // for the viewer: what is wrong, in a few words
};

BitmapCheck checkBitmapFile(const QString &path);

// The whole message for the viewer, naming the file.
QString bitmapProblemMessage(const QString &path, const BitmapCheck &check);
