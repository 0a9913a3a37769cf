#include "animationlog.h"

#include <chrono>
#include <utility>

Q_LOGGING_CATEGORY(lcAnimation, "orlimo.animation", QtWarningMsg)

namespace {
std::function<double()> &animationClock()
{
    static std::function<double()> clock;
    return clock;
}

bool silenced = false;

std::function<void(const char *, qsizetype)> &animationWatcher()
{
    static std::function<void(const char *, qsizetype)> watcher;
    return watcher;
}
} // namespace

void setAnimationWatcher(std::function<void(const char *name, qsizetype step)> presented)
{
    animationWatcher() = std::move(presented);
}

AnimationLogSilence::AnimationLogSilence() : m_former(std::exchange(silenced, true)) {}

AnimationLogSilence::~AnimationLogSilence()
{
    silenced = m_former;
}

void setAnimationClock(std::function<double()> milliseconds)
{
    animationClock() = std::move(milliseconds);
}

double steadyMilliseconds()
{
    if (const auto &clock = animationClock())
        return clock();
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

AnimationTrace::AnimationTrace(const char *name, qsizetype steps)
    : m_name(name), m_steps(steps), m_enabled(!silenced && lcAnimation().isInfoEnabled())
{
    if (m_enabled)
        qCInfo(lcAnimation, "%s start steps=%lld t=%.3f", m_name, qlonglong(m_steps),
               steadyMilliseconds());
}

AnimationTrace::~AnimationTrace()
{
    if (m_enabled)
        qCInfo(lcAnimation, "%s end steps=%lld frames=%d t=%.3f", m_name, qlonglong(m_steps),
               m_frames, steadyMilliseconds());
}

void AnimationTrace::presented(qsizetype step)
{
    ++m_frames;
    if (m_enabled)
        qCInfo(lcAnimation, "%s frame=%d step=%lld t=%.3f", m_name, m_frames - 1,
               qlonglong(step), steadyMilliseconds());
    if (const auto &watcher = animationWatcher())
        watcher(m_name, step);
}
