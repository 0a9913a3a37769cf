#pragma once

// What a web edition of the demonstration needs to play it in a browser
// without working anything out itself but the sums below: the menu bar, and
// for the introduction and each option screen its picture, each caption's
// box as the window lays it out and the moment and width of every frame of
// its animations, with its hold at each caption speed, the main window,
// About and the closing sequence. All of it is taken from the real main
// window, driven offscreen on a virtual clock as a recording drives it, and
// seen only through its stage, so it is what the desktop shows at the same
// moments.
//
// The data (see src/web/page/demo.js for the one reader of it), times in
// seconds, boxes {x, y, width, height} in pixels of the window's client area
// below its menu bar at the design scale of 96 DPI, fonts as
// {family, pointSize, italic, bold}, colours "#rrggbb":
//
//   title, framesPerSecond, defaultSpeed,
//   speeds       [{text, seconds}] as the Set Speed dialog offers them; a
//                list "by speed" below has a value for each, in this order,
//                null for a speed not asked for
//   menus        the menu bar: [{role, name, caption, text, accessKey,
//                optionScreenOnly, items: [...]}]; an option item also has
//                option and enabled, what the access rights leave the viewer
//   mainWindow   {size, picture {src, src2x}, texts [{text, box, align, font,
//                color, date}], datePattern}: the client area drawn without
//                its texts, which the page sets; date marks today's date,
//                written by datePattern ("dd/MM/yyyy")
//   introduction {area, captions, timeline {captions: [timed], end}}: times
//                from the window's showing; end is when the menus open
//   optionWindow {size}
//   screens      [{option, name, picture {name, src, src2x, box, reveal},
//                areaTwips: the picture in twips, where captions are laid out,
//                captions: [{seq, lines, font, background, color, border,
//                box}], timeline {captions: [timed], replayLeadIn}}]: played
//                at the default speed, times from the reveal's first frame,
//                the screen opened at once as by --option; replayLeadIn, by
//                speed, from Replay, once the captions have played, to the
//                first caption's first frame; reveal and widths as
//                [[t, width], ...]
//   about        {title, size, picture {src, src2x}, items [{kind: "text" |
//                "button", text, box, ...}]}
//   quit         {title, text, yes, no}
//   closing      {lines, box, font, background, color, widen, done {text,
//                accessKey, box}, narrow, returnSeconds}: widen and narrow
//                from their first frame; returnSeconds from Quit on an option
//                screen to the closing text's first frame
//
// timed: {seq, start, widen, hold, narrowStart, narrow, end, holds}: each
// [t, width] is a frame as it reaches the screen and the box's width then;
// "end" is the last narrowing frame, after which the box is hidden; holds,
// by speed, is the hold at each speed. A caption animates alike at every
// speed and only its hold differs, so at another speed each of its
// narrowing frames, and every frame of the captions after it, comes later
// by the sum of the differences so far.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <vector>

struct WebExportRequest
{
    // 0: every option screen the menus let a viewer open; otherwise that
    // option's screen alone. The main window, About and the closing
    // sequence always.
    qint16 option = 0;
    // The caption speeds to time, in seconds as the Set Speed dialog sets
    // them; empty: every one it offers. The default speed is always timed.
    QList<qint16> speeds;
    // The caption speed the screens are played at; the page works out the
    // others from it.
    qint16 playedSpeed = 0;
    // Display refreshes a second: the animations present one step a refresh.
    int framesPerSecond = 60;
    // Where the caption script and screen pictures are; empty: the program's
    // own folder.
    QString dataDirectory;
    // Whether the animation log tells of the export's runs.
    bool logAnimations = true;
};

struct WebFile
{
    QString name;
    QByteArray bytes;
};

struct WebExport
{
    QJsonObject demo;
    // The pictures the data names, drawn and converted.
    std::vector<WebFile> files;
    // Empty when the demonstration ran as it should.
    QString problem;
};

// Needs a QApplication on the offscreen platform with a 1024 x 768 screen at
// 96 DPI, as the recording makes for itself.
WebExport exportDemonstration(const WebExportRequest &request);
