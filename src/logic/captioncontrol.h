#pragma once

// The presenter's keys on an option screen: Space holds the caption on show
// and lets it go on, Right and Left step to the next or previous caption.
// Widget-free: the presenter part passes in what it sees of the playback and
// performs the action it gets back.

#include "captionscript.h"
#include "playback.h"

#include <QList>
#include <QtGlobal>

enum class PresenterKey {
    PauseResume,
    Next,
    Previous,
};

// What the keys need to know of the playback at the moment of the press.
struct PlaybackView
{
    CaptionState state;
    bool timerRunning = false;
    bool captionOnShow = false;
};

struct PresenterAction
{
    enum Timer {
        KeepTimer,
        StopTimer,
        StartTimer,
    };
    Timer timer = KeepTimer;
    qint16 stepTo = 0; // a caption to step to at once; 0: none
};

// The next caption of the series after the current one: the lowest sequence
// number above CurrentSeq, up to OptionCaptionTotal, that has a record of the
// current option. 0 when there is none: the series is at its end.
qint16 nextCaption(const QList<CaptionRec> &table, const CaptionState &state);

// The caption before the one on show. With none on show (the series has
// ended, or Set Speed has hidden it), the last one shown counts as the
// previous one. 0 at the start of the series.
qint16 previousCaption(const QList<CaptionRec> &table, const CaptionState &state, bool captionOnShow);

class CaptionControl
{
public:
    PresenterAction press(PresenterKey key, const QList<CaptionRec> &table, const PlaybackView &view);

    // Replay, Set Speed and Main Menu each set the playback's timer
    // themselves; a pause does not outlive them.
    void clearPause();

    bool paused() const { return m_paused; }

private:
    bool m_paused = false;
    // Whether resuming starts the timer: it was running when paused, or a
    // caption was stepped to meanwhile and its hold must be counted.
    bool m_resumeTimer = false;
};
