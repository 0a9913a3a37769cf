#pragma once

// The shared animations: a caption box widening into view and narrowing
// away, and a screen picture revealed from a strip near the window's centre.

#include <QRect>
#include <QString>
#include <QtGlobal>

class AnimationTrace;
class Platform;
class PictureBox;
class QWidget;

// Lays the caption out in the box, places it by the offsets relative to the
// area, and widens it into view while printing the text. Every "#" of the
// caller's text becomes a carriage return. Lets pending events run after each
// step; stops early when something hid the box meanwhile.
void ShowCaptionBox(PictureBox &box, const PictureBox &area, qint32 xOffset, qint32 yOffset,
                    QString &text, Platform &platform);

// Narrows the box by 25 twips a step to nothing and hides it; no events run.
void ShrinkAndHide(PictureBox &box, Platform &platform);

// Loads the picture into the box and widens it into view, centred on the
// window's outer size; no events run. Returns false, leaving the box as it
// was, when the file cannot be loaded.
bool RevealPicture(QWidget &window, PictureBox &box, const QString &path, Platform &platform);

// Draws a box's new width at once and holds it for one display frame, so each
// step of an animation is seen.
void presentStep(PictureBox &box, const QRect &before, Platform &platform,
                 AnimationTrace *trace = nullptr, qsizetype step = 0);
