#pragma once

// When each animation frame reaches the screen, for measuring the pace of the
// demonstration. Off by default; QT_LOGGING_RULES="orlimo.animation.info=true"
// prints one line an animation start, presented frame and end, with times in
// milliseconds of the system's steady clock.

#include <QLoggingCategory>

#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcAnimation)

// The record of one animation: its steps, the ones presented, and how long it
// took from its start to its last presented frame.
class AnimationTrace
{
public:
    AnimationTrace(const char *name, qsizetype steps);
    ~AnimationTrace();
    AnimationTrace(const AnimationTrace &) = delete;
    AnimationTrace &operator=(const AnimationTrace &) = delete;

    // Step has just been presented.
    void presented(qsizetype step);

private:
    const char *m_name;
    qsizetype m_steps;
    int m_frames = 0;
    bool m_enabled;
};

// The steady clock the trace and the pacing share, in milliseconds.
double steadyMilliseconds();

// Hears of each presented frame as it reaches the screen: the animation's
// name as the log gives it and the step presented, for a driver that follows
// the animations beside the log (an empty function: no one hears).
void setAnimationWatcher(std::function<void(const char *name, qsizetype step)> presented);

// Keeps the log quiet while it lives, for runs that are not the ones it
// tells of (the web edition's, beside a recording, each on a clock of its
// own). A watcher still hears every frame.
class AnimationLogSilence
{
public:
    AnimationLogSilence();
    ~AnimationLogSilence();
    AnimationLogSilence(const AnimationLogSilence &) = delete;
    AnimationLogSilence &operator=(const AnimationLogSilence &) = delete;

private:
    bool m_former;
};

// Times the trace by another clock in milliseconds, as a recording does by
// its own; an empty function goes back to the system's steady clock.
void setAnimationClock(std::function<double()> milliseconds);
