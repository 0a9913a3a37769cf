#pragma once

// The shared animations: a caption box widening into view and narrowing
// away, and a screen picture revealed from a strip near the window's centre.

#include "animationlog.h"
#include "presentschedule.h"

#include <QRect>
#include <QString>
#include <QtGlobal>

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

// One animation of a box's width on screen. After each step's width is set,
// step() presents it if its display refresh has come: it waits for that
// refresh and draws what changed since the last presented step at once. Steps
// between two refreshes are set but not drawn; the first and the last are
// always drawn, and the whole takes no longer than the given seconds.
class BoxAnimation
{
public:
    BoxAnimation(PictureBox &box, Platform &platform, const char *name, qsizetype steps,
                 double longest);
    BoxAnimation(const BoxAnimation &) = delete;
    BoxAnimation &operator=(const BoxAnimation &) = delete;

    void step(qsizetype step);

private:
    PictureBox &m_box;
    FramePacer m_pacer;
    AnimationTrace m_trace;
    QRect m_shown; // the box's place at the last presented step
};
