#pragma once

// The arithmetic of the animations, kept apart from the widgets that perform
// them: how a caption is broken into lines, measured and placed, and the
// width series each animation steps through (all in twips).

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <vector>

// The main window's main picture, in twips of its client area: the area the
// introduction lays its captions over.
inline constexpr QRectF MainPictureTwips(0, 0, 7455, 3975);

// What a caption's text shows, line by line: the blanks at both ends are
// removed and each "#" ends a line, so a caption can show neither. The last
// line may be empty. Every place that shows, measures, speaks or exports a
// caption takes its lines from here.
QStringList captionLines(const QString &text);

// The same lines as a picture box prints them: a carriage return a break.
QString printedCaption(const QString &text);

// A caption's words: what stands between its blanks and line ends. The same
// words broken into other lines are the same caption.
QStringList captionWords(const QString &text);

// Width of the widest line, each line's width rounded half to even.
qint32 captionTextWidth(const QStringList &lines,
                        const std::function<double(const QString &)> &measure);

// How the caption font sets a line, in whole pixels: the rows from one line's
// top to the next, the baseline below the line's top, and how far the font's
// tallest letter reaches above the baseline and its deepest below (the
// baseline's own row counted below).
struct CaptionLineMetrics
{
    int pitch = 0;
    int ascent = 0;
    int inkAbove = 0;
    int inkBelow = 0;
};

// The box's outer height in pixels, its one-pixel border included. Its lines
// are printed from the top of the inside, one pitch apart, so the font leaves
// `ascent - inkAbove` rows over its tallest letter; the box leaves as many
// under the deepest letter of the last line, and the text stands with even
// room above and below it whatever the number of lines.
int captionBoxPixels(const CaptionLineMetrics &line, qint16 lineCount);

// Offset 0 centres (the left by the plus-80 rule), above 0 measures from the
// area's edge, below 0 keeps the present position.
double captionBoxLeft(qint32 offset, double areaLeft, double areaWidth, qint32 textWidth,
                      double presentLeft);
double captionBoxTop(qint32 offset, double areaTop, double areaHeight, double boxHeight,
                     double presentTop);

// Caption widening: 0, 50, ... up to T + 80.
std::vector<qint32> captionWidenSeries(qint32 textWidth);
// Caption narrowing: W0, W0 - 25, ... down to no less than 0.
std::vector<qint32> captionShrinkSeries(qint32 startWidth);

// Screen picture reveal: the step is a seventieth of the way from 500 twips
// to the picture's width, rounded; the widths set between the 500-twip strip
// and the final full width.
qint32 revealStep(qint32 pictureWidth);
std::vector<qint32> revealSeries(qint32 pictureWidth);

// Closing text box: widening from 10 by 50 while not above the bound (it stops
// short of the bound), narrowing by 50 while not below 0.
std::vector<qint32> closingWidenSeries(qint32 bound);
std::vector<qint32> closingNarrowSeries(qint32 startWidth);
