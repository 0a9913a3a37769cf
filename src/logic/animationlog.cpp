/*
 * Times an animation from construction to destruction; whether to log is settled once, at
 * construction, so enabling the category midway adds nothing to a running trace.
 */
#include "animationlog.h"

#include "platform.h"

Q_LOGGING_CATEGORY(lcAnimation, "orlimo.animation", QtWarningMsg)

AnimationTrace::AnimationTrace(const Platform &platform, const char *name, qsizetype steps)
    : m_platform(platform), m_name(name), m_steps(steps),
      m_enabled(platform.logsAnimations() && lcAnimation().isInfoEnabled())
{
    if (m_enabled)
        qCInfo(lcAnimation, "%s start steps=%lld t=%.3f", m_name, qlonglong(m_steps), milliseconds());
}

AnimationTrace::~AnimationTrace()
{
    if (m_enabled)
        qCInfo(lcAnimation, "%s end steps=%lld frames=%d t=%.3f", m_name, qlonglong(m_steps), m_frames,
               milliseconds());
}

double AnimationTrace::milliseconds() const
{
    return m_platform.steadySeconds() * 1000.0;
}

void AnimationTrace::presented(qsizetype step)
{
    // Counted before printing, so frames are numbered from 0: three frames print as 0, 1, 2, and
    // the end line says frames=3.
    ++m_frames;
    if (m_enabled)
        qCInfo(lcAnimation, "%s frame=%d step=%lld t=%.3f", m_name, m_frames - 1, qlonglong(step),
               milliseconds());
    // Outside the condition, because the platform is told of frames even when logging is off.
    m_platform.framePresented(m_name, step);
}
