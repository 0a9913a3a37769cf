#include "kioskwalk.h"

#include <utility>

KioskWalk::KioskWalk(QList<qint16> options) : m_options(std::move(options)) {}

qint16 KioskWalk::nextOption() const
{
    if (m_options.isEmpty())
        return 0;
    const qsizetype at = m_options.indexOf(m_lastShown);
    // A screen the viewer found by hand counts too: the walk goes on after it.
    return m_options.at(at < 0 ? 0 : (at + 1) % m_options.size());
}

void KioskWalk::toOption(qint64 at)
{
    m_phase = Phase::ToOption;
    m_due = at;
}

WalkAction KioskWalk::poll(qint64 nowMs, const WalkView &view)
{
    if (view.onOptionScreen)
        m_lastShown = view.option;

    switch (m_phase) {
    case Phase::Introduction:
        if (view.introDone)
            toOption(nowMs + MenuBeatMs);
        return {};

    case Phase::ToOption:
        if (nowMs < m_due || !view.free || !view.onMainMenu || m_options.isEmpty())
            return {};
        m_phase = Phase::Watching;
        return {WalkAction::OpenOption, nextOption()};

    case Phase::Watching:
        if (!view.onOptionScreen)
            toOption(nowMs + MenuBeatMs);
        else if (!view.playing) {
            m_phase = Phase::Lingering;
            m_due = nowMs + LingerMs;
        }
        return {};

    case Phase::Lingering:
        if (!view.onOptionScreen) {
            toOption(nowMs + MenuBeatMs);
            return {};
        }
        if (nowMs < m_due || !view.free)
            return {};
        toOption(nowMs + MenuBeatMs);
        return {WalkAction::MainMenu, 0};

    case Phase::Viewer:
        if (nowMs - m_lastInput < IdleMs || !view.introDone || !view.free)
            return {};
        if (view.onOptionScreen) {
            toOption(nowMs + MenuBeatMs);
            return {WalkAction::MainMenu, 0};
        }
        toOption(nowMs);
        return poll(nowMs, view);
    }
    return {};
}

void KioskWalk::viewerInput(qint64 nowMs)
{
    m_phase = Phase::Viewer;
    m_lastInput = nowMs;
}
