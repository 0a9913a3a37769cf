#include "playback.h"

#include "rounding.h"

#include <algorithm>
#include <limits>

namespace {

// The count goes on from wherever it was left, so a long stay on one screen
// must not wrap it round to a negative value: that would hold the next
// caption for hours.
void countTick(CaptionState &state)
{
    state.TickCount = clampToInt16(qint32(state.TickCount) + 1);
}

} // namespace

PlaybackStep processCaptionsStep(CaptionState &state)
{
    PlaybackStep step;
    countTick(state);

    if (state.CurrentSeq == 0) {
        if (state.TickCount < LeadInTicks)
            return step;
        state.CurrentSeq = 1;
        step.displayCaption = true;
        return step;
    }

    // holdSecondsFor() keeps the product within 16 bits; a larger value from
    // elsewhere waits until the count has saturated instead of wrapping.
    if (state.TickCount < clampToInt16(qint32(state.HoldSeconds) * 10))
        return step;

    step.shrinkCaption = true;
    // The series ends at the number of the option's records, not at its
    // highest sequence number: gaps make empty steps, and records numbered
    // above the total are never reached.
    if (state.CurrentSeq >= state.OptionCaptionTotal) {
        step.stopTimer = true;
        return step;
    }
    state.CurrentSeq = static_cast<qint16>(state.CurrentSeq + 1);
    step.displayCaption = true;
    return step;
}

qint16 holdSecondsFor(qint16 hold, qint16 captionSpeedAdjust)
{
    constexpr qint32 longestHold = std::numeric_limits<qint16>::max() / 10;
    const qint32 seconds = qint32(hold) + captionSpeedAdjust;
    return static_cast<qint16>(std::clamp(seconds, qint32(1), longestHold));
}

PlaybackStep stepToCaption(CaptionState &state, qint16 seq)
{
    state.CurrentSeq = seq;
    PlaybackStep step;
    step.shrinkCaption = true;
    step.displayCaption = true;
    return step;
}
