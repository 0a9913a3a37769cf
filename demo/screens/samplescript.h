#pragma once

// The sample caption script CAPTXT.DAT, made from the introduction's
// captions below and the captions each screen gives with the region they
// explain, placed on the screen pictures.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

struct SampleRecord
{
    int option = 0;
    int seq = 0;
    qint32 xOffset = 0;
    qint32 yOffset = 0;
    int hold = 0;
    QString text;
};

// The five captions of the introduction, centred on the main picture.
QList<SampleRecord> introductionRecords();

// Every record of the script, the introduction first, then each screen's
// captions placed on its picture SCRNnn.BMP in the folder. A caption that
// fits nowhere, or a picture that cannot be read, is named in `problems`.
// With a preview folder, each picture is also saved there as
// SCRNnn-captions.png with all its caption boxes drawn on it, for looking
// at the placement without running the demonstration. `screenDone`, when
// given, hears of each screen once its captions are placed: the placement
// takes a while, and a build that says nothing for a minute looks stuck.
QList<SampleRecord> sampleScript(const QString &pictureFolder, QStringList &problems,
                                 const QString &previewFolder = {},
                                 const std::function<void(int done, int total)> &screenDone = {});

// The records as a caption script: two lines each, CR LF line ends.
QByteArray scriptText(const QList<SampleRecord> &records);
