#pragma once

// The recording's narration: each caption spoken by an offline voice (the
// flite program's "slt" voice) from its cue's start, silence between, as a
// sound track the videos carry. The same captions give the same track, to
// the sample.

#include "narration.h"
#include "webpage.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace soundtrack {

// Speech starts this long after the caption's first frame, as the box opens.
constexpr double LeadSeconds = 0.1;
// And ends at least this long before the caption goes.
constexpr double TailSeconds = 0.15;
constexpr int SampleRate = 16000;

// How much faster than its own pace the voice must speak for speech of this
// length, measured from what the voice wrote, to fit the time it has: 1 when
// it fits, never beyond the narration's FastestPace (then the speech is cut
// when the time is up).
double paceFor(double speechSeconds, double availableSeconds);

// Where one caption's speech lies in the track.
struct Spoken
{
    double start = 0;
    double end = 0;
    double pace = 1;
    bool cut = false;
};

struct Track
{
    QByteArray wav; // 16-bit mono PCM at SampleRate, `seconds` long
    QList<Spoken> spoken;
    QString problem;
};

// Speaks every cue with the voice program (flite) into one track of the
// given length.
Track makeTrack(const QString &voiceProgram, const QList<CaptionCue> &cues, double seconds);

// Copies the video's pictures and adds the track as its sound: AAC in an MP4,
// Opus in a WebM. Returns an error message, or nothing.
QString addSound(const QString &ffmpeg, const QString &video, const QString &wav, const QString &output, bool webm);

} // namespace soundtrack
