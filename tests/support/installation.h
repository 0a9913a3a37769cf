#pragma once

// A sample installation in a temporary folder: the data files the program
// looks up beside itself, written by the test.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

struct Installation
{
    QTemporaryDir dir;

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A plain screen picture; its colour is not one the captions use.
    void picture(const QString &name, QSize size = QSize(640, 400))
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(QColor(10, 120, 200));
        QVERIFY(image.save(dir.filePath(name), "BMP"));
    }
    void picture(int option, QSize size = QSize(640, 400))
    {
        picture(QStringLiteral("SCRN%1.BMP").arg(option, 2, 10, QLatin1Char('0')), size);
    }
};
