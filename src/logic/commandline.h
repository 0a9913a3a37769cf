#pragma once

// The demonstration's command line. Read once before any window or display
// is touched, passing over Qt's own options (-platform, -display, -style,
// -geometry ...), so that --help and --version answer on a machine with no
// display and a mistake is told as one even where the display cannot be
// opened; read again once QApplication has taken Qt's options off it, when
// any still there (one for another platform than the one started) is a
// mistake too.

#include "narration.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct CommandLine
{
    enum Action {
        Run,         // start the demonstration with the options below
        ShowHelp,    // print text on standard output, exit 0
        ShowVersion, // print text on standard output, exit 0
        UsageError,  // print text on standard error, exit 2
    };

    Action action = Run;
    QString text; // the help or version text, or the error message with a pointer to --help

    // Walk through every option screen by itself after the introduction.
    bool kiosk = false;
    // Start straight on this option's screen, with no introduction; 0: the
    // designed start.
    qint16 startOption = 0;
    // Load the caption script again whenever it changes.
    bool watch = false;
    // Speak each caption as it appears; for a recording, give its videos a
    // sound track of the captions spoken.
    Narration narration = Narration::Off;

    // Render the tour (or, with startOption, that screen alone) into this
    // folder instead of showing it; empty: show it.
    QString recordDirectory;
    // Frames a second of the recording.
    int framesPerSecond = DefaultFramesPerSecond;
    // Every frame in the videos at that rate, for players and video sites
    // that take no other; otherwise a frame only where the picture changes.
    bool constantRate = false;

    // Write the web edition into this folder instead of showing the
    // demonstration; empty: show it.
    QString webDirectory;
    // The link the web edition's end screen offers, and its text; empty:
    // none.
    QString linkUrl;
    QString linkText;

    // Qt's -platform and -display, as the first reading found them; empty
    // when not given.
    QString platform;
    QString display;

    static constexpr int DefaultFramesPerSecond = 30;
    static constexpr int MostFramesPerSecond = 60;
};

constexpr int UsageErrorStatus = 2;

// Whether Qt's own options may still be on the command line: before
// QApplication has read it, or after, when it has taken them off.
enum class QtOptions { Present, Taken };

// arguments[0] is the program's name, as QCoreApplication::arguments() gives it.
CommandLine parseCommandLine(const QStringList &arguments, QtOptions qtOptions = QtOptions::Taken);
