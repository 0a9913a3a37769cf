#pragma once

// Speaking the captions aloud as they appear (--narrate). A caption keeps
// its time on screen: a voice that would run past it speaks faster, up to a
// pace that stays easy to follow, and is cut when the caption goes.

#include <QString>
#include <QStringList>

class Platform;

enum class Narration {
    Off,
    // Unless a screen reader runs: it already speaks every caption.
    UnlessScreenReader,
    Always,
};

// A voice's pace at its normal rate, in words a minute.
constexpr double NormalWordsPerMinute = 160;
// The fastest pace, as a multiple of the normal one, that listeners still
// follow without effort.
constexpr double FastestPace = 1.4;

// A caption's lines as one sentence, as a screen reader and the voice hear it.
QString spokenSentence(const QStringList &lines);

// Seconds the text takes at the normal pace.
double spokenSeconds(const QString &text);

struct SpeechPlan
{
    // As QTextToSpeech takes it: 0 is the voice's normal pace, 1 its fastest.
    double rate = 0;
    // Too long even at the fastest pace: the caption going cuts it short.
    bool cut = false;
};

// How to say the text in secondsOnScreen; 0 or less: the caption stays until
// the viewer moves on, and the voice keeps its normal pace.
SpeechPlan planSpeech(const QString &text, double secondsOnScreen);

// Whether the captions are spoken.
bool narrates(Narration wish, bool screenReaderRunning);

// Speaks the main window's captions through the platform's voice; quiet
// unless narration is on.
class Narrator
{
public:
    explicit Narrator(Platform &platform) : m_platform(platform) {}

    void setNarration(Narration wish);

    // A caption appears, to stay secondsOnScreen (0: until the viewer moves
    // on). The one before has gone, and said so.
    void captionShown(const QStringList &lines, double secondsOnScreen);
    // The caption on show goes, or the screen with it: its voice stops at once.
    void captionGone();

private:
    Platform &m_platform;
    Narration m_wish = Narration::Off;
    bool m_speaking = false;
};
