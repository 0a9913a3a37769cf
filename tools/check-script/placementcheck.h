#pragma once

// Lays out every caption of a checked script as the demonstration would
// (its caption rules and font) and warns where a box would reach past its
// picture, or cover what the picture shows: its text, lines and edges, found
// from the picture's own pixels by the judgement the sample script is held
// to (captionjudge), so an author's own pictures need no list of regions.
// Needs a QApplication: the fonts are measured as the widgets do.

#include "scriptcheck.h"

#include <QList>
#include <QString>

QList<ScriptProblem> checkCaptionPlacement(const ScriptCheck &check, const QString &pictureFolder);
