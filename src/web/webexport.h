#pragma once

// What a web edition of the demonstration needs to play it in a browser
// without working anything out itself: the menu bar, and for the
// introduction and each option screen its picture, each caption's box as
// the window lays it out and the moment and width of every frame of its
// animations at each caption speed. All of it is taken from the real main
// window, driven offscreen on a virtual clock by the kiosk walk as a
// recording is, and seen only through its stage, so it is what the desktop
// shows at the same moments.
//
// The JSON, times in seconds from the screen's first frame (its picture's
// reveal, or the introduction's first caption), boxes in pixels of the
// window's client area at the design scale of 96 DPI:
//
//   { "framesPerSecond": 60, "defaultSpeed": 0,
//     "speeds":  [ { "text": "Very Slow", "seconds": 3 }, ... ],
//     "menus":   [ { "role": "menu", "name": "EnterData", "caption": "&Enter ",
//                    "text": "Enter", "accessKey": "E", "optionScreenOnly": false,
//                    "items": [ { "role": "option", "name": "Employees",
//                                 "caption": "Employees/Teams ", "text": "Employees/Teams",
//                                 "accessKey": "", "option": 2, "enabled": true,
//                                 "optionScreenOnly": false },
//                               ..., { "role": "separator" }, ... ] },
//                  ..., { "role": "replay", "optionScreenOnly": true, ... } ],
//     "screens": [ { "option": 0, "name": "Introduction", "picture": null,
//                    "area": { "x": 0, "y": 0, "width": 497, "height": 265 },
//                    "areaTwips": { "x": 0, "y": 0, "width": 7455, "height": 3975 },
//                    "captions": [ { "seq": 1, "lines": [ "Welcome to ...", ... ],
//                                    "font": { "family": "Liberation Sans",
//                                              "pointSize": 9.75, "italic": true },
//                                    "box": { "x": 83, "y": 108, "width": 340, "height": 49 } },
//                                  ... ],
//                    "timelines": [ { "speed": 0, "captions": [
//                        { "seq": 1, "start": 0, "widen": [ [0, 2], [0.016667, 10], ... [0.45, 340] ],
//                          "hold": 4.051, "narrowStart": 4.501,
//                          "narrow": [ [4.501, 340], ... [4.701, 2] ], "end": 4.701 }, ... ] },
//                      { "speed": 3, ... }, ... ] },
//                  { "option": 2, "name": "Employees/Teams",
//                    "picture": { "name": "SCRN02", "file": "SCRN02.BMP", "revealSeconds": 1.15,
//                                 "reveal": [ [0, 33], ... ] }, ... }, ... ] }
//
// A menu caption is as the menu bar shows it, "&" before its access key and
// "&&" for a shown "&"; "text" is the same as read out. "enabled" (option
// items only) is what the access rights leave the viewer to choose.
// "area" is the picture the captions are laid out over; "areaTwips" the same
// in the program's own unit, in which the layout is worked out. Each
// [t, width] is a frame as it reaches the screen and the box's width then.
// "hold" is the time from the last widening frame to the first narrowing
// one; "end" is the last narrowing frame, after which the box is hidden.
// A screen's timelines are those of the walk that took them: the lead-in
// before its first caption counts on from the screen before, so a screen
// exported alone starts its captions later than in the whole tour.

#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QtGlobal>

struct WebExportRequest
{
    // 0: the introduction and every option screen of the menus; otherwise
    // that option's screen alone.
    qint16 option = 0;
    // The caption speeds to time, in seconds as the Set Speed dialog sets
    // them; empty: every one it offers. The default speed is always timed.
    QList<qint16> speeds;
    // Display refreshes a second: the animations present one step a refresh.
    int framesPerSecond = 60;
    // Where the caption script and screen pictures are; empty: the program's
    // own folder.
    QString dataDirectory;
};

struct WebExport
{
    QJsonDocument data;
    // Empty when the demonstration ran as it should.
    QString problem;
};

// Needs a QApplication on the offscreen platform with a 1024 x 768 screen at
// 96 DPI, as the recording makes for itself.
WebExport exportDemonstration(const WebExportRequest &request);
