#pragma once

// Which steps of an animation reach the screen. An animation steps through
// its whole width series (every width is set, and printed where the caption
// is printed), but only one width can be seen per display refresh, and a long
// series shown a step a refresh would drag on: a 250-pixel caption narrowing
// 25 twips a refresh takes seconds. So each kind of animation has a longest
// duration, the steps are spread evenly over the refreshes that fit in it,
// and at each refresh the latest step that is due is presented.

#include <QtGlobal>

class Platform;

// The longest each animation may take on screen, in seconds. Short series
// take less: never more than one step a refresh.
namespace AnimationDuration {
inline constexpr double CaptionWiden = 0.45;
inline constexpr double CaptionNarrow = 0.2;
inline constexpr double PictureReveal = 1.15;
inline constexpr double ClosingWiden = 0.45;
inline constexpr double ClosingNarrow = 0.2;
} // namespace AnimationDuration

class PresentSchedule
{
public:
    // Fewer frames than this would not read as movement, so a short duration
    // on a slow display still gets them, unless the series has fewer steps.
    static constexpr int MinFrames = 5;

    // steps: how many widths the animation sets. refreshInterval: seconds
    // between two display refreshes; 0 or less presents every step, unpaced.
    PresentSchedule(qsizetype steps, double refreshInterval, double longest);

    qsizetype steps() const { return m_steps; }
    // How many steps are presented, one a refresh.
    int frames() const { return m_steps > 0 ? int(m_lastFrame) + 1 : 0; }
    // The refresh, counted from the first step's, at which the step is
    // presented; -1 for a step that is set but not presented. The first and
    // the last step are always presented.
    int frameOf(qsizetype step) const;
    bool presents(qsizetype step) const { return frameOf(step) >= 0; }
    // Seconds from the first frame to the given one.
    double frameTime(int frame) const { return frame * m_interval; }
    // Seconds from the first frame to the last.
    double duration() const { return frameTime(frames() - 1); }

private:
    // The first refresh at or after the step's even share of the duration.
    qint64 dueFrame(qsizetype step) const;

    qsizetype m_steps;
    double m_interval;
    qint64 m_lastFrame = 0;
};

// Paces one animation by the platform's steady clock and display refresh.
// After each step has been set, presentNow() says whether to draw it: it
// waits for the step's refresh first, timed from the first frame so that the
// deadlines do not drift. A step whose successor is due already (drawing has
// fallen behind) is passed over, so at most one step reaches each refresh.
class FramePacer
{
public:
    FramePacer(Platform &platform, qsizetype steps, double longest);

    bool presentNow(qsizetype step);
    const PresentSchedule &schedule() const { return m_schedule; }

private:
    Platform &m_platform;
    PresentSchedule m_schedule;
    bool m_started = false;
    double m_start = 0;
};
