#pragma once

// What the checker finds in a caption script: the table the demonstration
// would store, and every problem with its place in the file.

#include "captionscript.h"

#include <QList>
#include <QString>

class QIODevice;

struct ScriptProblem
{
    enum Severity { Warning, Error };
    ScriptPosition position;
    Severity severity = Warning;
    QString message;
};

struct ScriptCheck
{
    enum Outcome {
        Loads,      // the whole file loads
        StopsEarly, // a fault in the script ends the load
        ReadFailed, // the device failed while read
    };
    Outcome outcome = Loads;
    QList<CaptionRec> table;
    QList<ScriptPosition> positions; // where each entry of the table starts
    QList<ScriptProblem> problems;   // in file order
};

// pictureFolder: where each option's screen picture must be; empty to skip
// that check. A device that can seek back lets a stop be explained better.
ScriptCheck checkCaptionScript(QIODevice &device, const QString &pictureFolder = {});

// Puts the problems in file order, keeping the order of those at one place.
void sortProblems(QList<ScriptProblem> &problems);
