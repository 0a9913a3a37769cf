#pragma once

// orlimo-demo --record DIR: the tour rendered without a display, frame by
// frame on a virtual clock, into a video, its captions and chapters, a
// poster and a page that plays them.

#include <QString>
#include <QtGlobal>

#include <functional>

class RecordFolder;

struct RecordRequest
{
    QString directory;
    int framesPerSecond = 30;
    bool constantRate = false; // every frame in the videos, not only the changes
    qint16 option = 0; // 0: the whole tour; otherwise that option's screen alone
    bool narrate = false; // a sound track of the captions spoken
    // Writes more files into the folder once the recording's own are made,
    // before they take their names; returns why it could not, or nothing.
    std::function<QString(RecordFolder &)> alsoWrite;
};

// Runs the recording in place of the demonstration; returns the exit status.
// Creates the application itself, on the offscreen platform.
int runRecording(int &argc, char **argv, const RecordRequest &request);
