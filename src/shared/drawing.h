#pragma once

// The shared animations: a caption box widening into view and narrowing
// away, a screen picture revealed from a strip near the window's centre, and
// the closing text box widening and narrowing.

#include "animationlog.h"
#include "bitmapcheck.h"
#include "presentschedule.h"

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class Platform;
class PictureBox;
class QWidget;

// Asks a widening that lets events through to end after its current step;
// set from one of those events.
class AnimationStop
{
public:
    void request() { m_requested = true; }
    bool requested() const { return m_requested; }
    void clear() { m_requested = false; }

private:
    bool m_requested = false;
};

// Lays the caption out in the box (captionextent.h), places it by the
// offsets relative to the area, and widens it into view while printing the
// text. Every "#" of the caller's text becomes a carriage return. Lets
// pending events run after each step; ends early when one of them hid the
// box or requested the stop.
void ShowCaptionBox(PictureBox &box, const PictureBox &area, qint32 xOffset, qint32 yOffset,
                    QString &text, Platform &platform, const AnimationStop *stop = nullptr);

// Narrows the box by 25 twips a step to nothing and hides it; no events run.
void ShrinkAndHide(PictureBox &box, Platform &platform);

// Hides a shown box and draws what it covered now, not at the next paint.
void HideAtOnce(PictureBox &box);

// Loads the screen picture into the box and widens it into view, centred on
// the window's outer size; no events run. Returns what is wrong with the
// file, leaving the box as it was, when it cannot be loaded.
BitmapCheck RevealPicture(QWidget &window, PictureBox &box, const QString &path, Platform &platform);

// The closing text box, its text printed: shown 10 twips wide, then widened
// by 50 twips a step while not above its width, letting events run after
// each step. `shown` runs just before the box shows, so that a screen reader
// told of its text in there speaks it as it appears.
void WidenClosingBox(PictureBox &box, Platform &platform, const std::function<void()> &shown);

// Narrows the closing text box by 50 twips a step while not below 0, letting
// events run after each step.
void NarrowClosingBox(PictureBox &box, Platform &platform);

class PaintHold;

// One animation of a box's width on screen. After each step's width is set,
// step() presents it if its display refresh has come: it waits for that
// refresh and draws what changed since the last presented step at once.
// Steps between two refreshes are set but neither painted nor sent to the
// screen, even when events run between them; the first and the last are
// always drawn, and the whole takes no longer than the given seconds.
class BoxAnimation
{
public:
    BoxAnimation(PictureBox &box, Platform &platform, const char *name, qsizetype steps,
                 double longest);
    ~BoxAnimation();
    BoxAnimation(const BoxAnimation &) = delete;
    BoxAnimation &operator=(const BoxAnimation &) = delete;

    void step(qsizetype step);

private:
    PictureBox &m_box;
    FramePacer m_pacer;
    AnimationTrace m_trace;
    QRect m_shown; // the box's place at the last presented step
    std::unique_ptr<PaintHold> m_hold;
};
