#include "presentschedule.h"

#include "platform.h"

#include <algorithm>
#include <cmath>

PresentSchedule::PresentSchedule(qsizetype steps, double refreshInterval, double longest)
    : m_steps(std::max<qsizetype>(steps, 0)),
      m_interval(refreshInterval > 0 && std::isfinite(refreshInterval) ? refreshInterval : 0)
{
    const qint64 gaps = std::max<qint64>(m_steps - 1, 0);
    if (m_interval <= 0) {
        m_lastFrame = gaps;
        return;
    }
    // A small allowance so that 0.5 s at 60 Hz counts as the 30 refreshes it is.
    const double fitting = std::floor(std::max(longest, 0.0) / m_interval + 1e-9);
    const qint64 available = std::max<qint64>(qint64(std::min(fitting, 1e9)), MinFrames - 1);
    m_lastFrame = std::min(gaps, available);
}

qint64 PresentSchedule::dueFrame(qsizetype step) const
{
    const qint64 gaps = m_steps - 1;
    if (gaps <= 0)
        return 0;
    // Steps are at least as many as frames, so this rises by at most one a
    // step: every frame gets a step, and the latest due one is presented.
    return (qint64(step) * m_lastFrame + gaps - 1) / gaps;
}

int PresentSchedule::frameOf(qsizetype step) const
{
    if (step < 0 || step >= m_steps)
        return -1;
    const qint64 frame = dueFrame(step);
    if (step == m_steps - 1 || dueFrame(step + 1) > frame)
        return int(frame);
    return -1;
}

FramePacer::FramePacer(Platform &platform, qsizetype steps, double longest)
    : m_platform(platform), m_schedule(steps, platform.refreshInterval(), longest)
{
}

bool FramePacer::presentNow(qsizetype step)
{
    const int frame = m_schedule.frameOf(step);
    if (frame < 0)
        return false;
    const double now = m_platform.steadySeconds();
    if (!m_started) {
        m_started = true;
        m_start = now - m_schedule.frameTime(frame);
    }
    const bool last = step == m_schedule.steps() - 1;
    if (!last && m_schedule.frameTime(1) > 0 && now >= m_start + m_schedule.frameTime(frame + 1))
        return false;
    m_platform.waitForFrame(m_start + m_schedule.frameTime(frame));
    return true;
}
