#pragma once

// The caption playback as a state machine over the main window's caption
// state. Each 100 ms tick calls processCaptionsStep(); the window performs the
// effects it returns, in the order of the fields below.

#include <QtGlobal>

struct CaptionState
{
    qint16 CurrentOption = 0;
    qint16 CurrentSeq = 0;
    qint16 HoldSeconds = 0;
    qint16 TickCount = 0;
    qint16 OptionCaptionTotal = 0;
};

struct PlaybackStep
{
    bool shrinkCaption = false;  // ShrinkAndHide the caption box
    bool stopTimer = false;      // disable Timer1
    bool displayCaption = false; // DisplayCaption for state.CurrentSeq
};

// The timer's beat, and the ticks of the lead-in before a series' first
// caption.
inline constexpr int TickMs = 100;
inline constexpr qint16 LeadInTicks = 20;

// The introduction: five captions of option 0, each shown this long before
// it narrows, whatever the caption speed.
inline constexpr qint16 IntroCaptionCount = 5;
inline constexpr qint16 IntroCaptionSeconds = 5;

// One tick: updates TickCount and CurrentSeq and says what to do.
PlaybackStep processCaptionsStep(CaptionState &state);

// HoldSeconds for a caption: its script hold plus the caption speed, at least
// 1, and never so large that HoldSeconds * 10 leaves 16 bits.
qint16 holdSecondsFor(qint16 hold, qint16 captionSpeedAdjust);

// A step to caption seq at once, as a presenter asks for it: the caption on
// show narrows away and seq is shown, its hold counted afresh by
// DisplayCaption. The timer is left as it is.
PlaybackStep stepToCaption(CaptionState &state, qint16 seq);
