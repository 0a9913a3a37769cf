/*
 * A state machine that moves on only when it is polled: each poll compares the caller's time and
 * view of the window with the current phase and returns at most one action. An action is a
 * request, and later polls learn from the view whether the screen changed. One due time is shared
 * by the timed phases and set on entering them. Viewer input may interrupt at any moment, and the
 * last screen seen decides where the walk goes on.
 */
#include "kioskwalk.h"

#include <utility>

KioskWalk::KioskWalk(QList<qint16> options, WalkEnd end) : m_options(std::move(options)), m_end(end) {}

qint16 KioskWalk::nextOption() const
{
    if (m_options.isEmpty())
        return 0;
    // With options 2, 3, 4 the walk goes from 3 to 4 and from 4 back to 2. A screen not in the
    // list, or none yet, gives -1 and starts at the first.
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
    // Noted in every phase, also while the viewer is in charge.
    if (view.onOptionScreen)
        m_lastShown = view.option;

    switch (m_phase) {
    case Phase::Introduction:
    case Phase::ToOption:
        // A screen that opened without the walk (the command line's) is
        // watched as if the walk had opened it.
        if (view.onOptionScreen) {
            m_phase = Phase::Watching;
            return poll(nowMs, view);
        }
        if (m_phase == Phase::Introduction) {
            if (view.introDone)
                toOption(nowMs + MenuBeatMs);
            return {};
        }
        if (nowMs < m_due || !view.free || !view.onMainMenu)
            return {};
        if (m_end == WalkEnd::QuitAfterRound && m_opened >= m_options.size()) {
            m_phase = Phase::Closing;
            // Marks the hold as not started; it is timed from the first poll that sees the closing
            // text.
            m_due = -1;
            return {WalkAction::Quit, 0};
        }
        if (m_options.isEmpty())
            return {};
        m_phase = Phase::Watching;
        ++m_opened;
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
        if (m_end == WalkEnd::AfterOneScreen) {
            m_phase = Phase::Over;
            return {WalkAction::Finished, 0};
        }
        toOption(nowMs + MenuBeatMs);
        return {WalkAction::MainMenu, 0};

    case Phase::Closing:
        if (view.closingStopped) {
            m_phase = Phase::Over;
            return {WalkAction::Finished, 0};
        }
        if (!view.closingShown)
            return {};
        if (m_due < 0)
            m_due = nowMs + ClosingHoldMs;
        if (nowMs < m_due)
            return {};
        m_phase = Phase::Over;
        return {WalkAction::Done, 0};

    case Phase::Over:
        return {};

    case Phase::Viewer:
        if (nowMs - m_lastInput < IdleMs || !view.introDone || !view.free)
            return {};
        if (view.onOptionScreen) {
            toOption(nowMs + MenuBeatMs);
            return {WalkAction::MainMenu, 0};
        }
        // Already due, so the poll that follows can open the next screen at once.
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
