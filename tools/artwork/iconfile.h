#pragma once

#include <QImage>
#include <QList>
#include <QString>

// One image of an icon file: a paletted picture of 2 or 16 colours and the
// pixels through which the desktop shows.
struct IconImage
{
    QImage pixels;             // Format_Indexed8 holding indices into palette
    QList<QRgb> palette;       // 2 or 16 entries: 1 or 4 bits per pixel
    QList<bool> transparent;   // one flag per pixel, row by row
};

// Writes a classic icon file holding the images in the order given. Each one
// is stored as a device-independent bitmap whose height counts twice: the
// colour bits and, below them, the mask of transparent pixels.
bool writeIconFile(const QString &path, const QList<IconImage> &images, QString *error);
