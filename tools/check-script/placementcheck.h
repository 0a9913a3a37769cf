#pragma once

// Lays out every caption of a checked script as the demonstration would
// (its caption rules and font) and warns where a box would reach past its
// picture. Needs a QApplication: the fonts are measured as the widgets do.

#include "scriptcheck.h"

#include <QList>
#include <QString>

QList<ScriptProblem> checkCaptionPlacement(const ScriptCheck &check, const QString &pictureFolder);
