#pragma once

// What a recording writes beside its video: the captions and the chapters as
// WebVTT, and a page that plays the video with both, from a web server or
// straight from the folder (file://), with nothing fetched from elsewhere.

#include "webtemplate.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

struct CaptionCue
{
    double start = 0; // seconds: the first frame the caption box shows
    double end = 0;   // seconds: the first frame after its last
    QStringList lines;
};

struct Chapter
{
    double start = 0;
    double end = 0;
    QString title;
};

// hh:mm:ss.ttt, as WebVTT writes a moment.
QString vttTimestamp(double seconds);
QString captionsVtt(const QList<CaptionCue> &cues);
QString chaptersVtt(const QList<Chapter> &chapters);

// The page, named index.html beside tour.webm, tour.mp4, poster.png and the
// two WebVTT files, which it reads when a web server gives them; it holds a
// copy of both for a browser that will not let a page opened from a file
// read another. `narrated`: the video has a sound track of its own that
// speaks the captions, so the page offers no reading of its own.
FilledTemplate tourPage(const QString &title, QSize videoSize, const QList<CaptionCue> &cues,
                        const QList<Chapter> &chapters, bool narrated = false);
// The page's style and script, tour.css and tour.js, written beside it as
// they are; empty for any other name.
QByteArray tourPageFile(const QString &name);
