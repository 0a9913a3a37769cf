#pragma once

// When each animation frame reaches the screen, for measuring the pace of the
// demonstration. Off by default; QT_LOGGING_RULES="orlimo.animation.info=true"
// prints one line an animation start, presented frame and end, with times in
// milliseconds of the platform's steady clock (a recording's: its own).

#include <QLoggingCategory>

class Platform;

Q_DECLARE_LOGGING_CATEGORY(lcAnimation)

// The record of one animation: its steps, the ones presented, and how long it
// took from its start to its last presented frame. Each presented frame is
// also told to the platform, for whoever follows the window's frames.
class AnimationTrace
{
public:
    AnimationTrace(const Platform &platform, const char *name, qsizetype steps);
    ~AnimationTrace();
    AnimationTrace(const AnimationTrace &) = delete;
    AnimationTrace &operator=(const AnimationTrace &) = delete;

    // Step has just been presented.
    void presented(qsizetype step);

private:
    double milliseconds() const;

    const Platform &m_platform;
    const char *m_name;
    qsizetype m_steps;
    int m_frames = 0;
    bool m_enabled;
};
