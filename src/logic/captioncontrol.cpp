#include "captioncontrol.h"

qint16 nextCaption(const QList<CaptionRec> &table, const CaptionState &state)
{
    // Sequence numbers without a record are empty steps of the series; a
    // presenter who asks for the next caption wants to see one.
    for (qint32 seq = qMax<qint32>(state.CurrentSeq, 0) + 1; seq <= state.OptionCaptionTotal; ++seq) {
        if (findCaption(table, state.CurrentOption, seq) != nullptr)
            return qint16(seq);
    }
    return 0;
}

qint16 previousCaption(const QList<CaptionRec> &table, const CaptionState &state, bool captionOnShow)
{
    const qint32 from = qMin<qint32>(captionOnShow ? state.CurrentSeq - 1 : state.CurrentSeq,
                                     state.OptionCaptionTotal);
    for (qint32 seq = from; seq >= 1; --seq) {
        if (findCaption(table, state.CurrentOption, seq) != nullptr)
            return qint16(seq);
    }
    return 0;
}

PresenterAction CaptionControl::press(PresenterKey key, const QList<CaptionRec> &table,
                                      const PlaybackView &view)
{
    PresenterAction action;
    switch (key) {
    case PresenterKey::PauseResume:
        if (m_paused) {
            m_paused = false;
            if (m_resumeTimer)
                action.timer = PresenterAction::StartTimer;
        } else {
            m_paused = true;
            m_resumeTimer = view.timerRunning;
            action.timer = PresenterAction::StopTimer;
        }
        return action;
    case PresenterKey::Next:
        action.stepTo = nextCaption(table, view.state);
        break;
    case PresenterKey::Previous:
        action.stepTo = previousCaption(table, view.state, view.captionOnShow);
        break;
    }
    if (action.stepTo == 0)
        return action;
    // The caption stepped to is held and narrowed like any other: the
    // playback goes on from it, unless it is paused.
    if (m_paused)
        m_resumeTimer = true;
    else
        action.timer = PresenterAction::StartTimer;
    return action;
}

void CaptionControl::clearPause()
{
    m_paused = false;
    m_resumeTimer = false;
}
