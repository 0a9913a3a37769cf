#include "narration.h"

#include "platform.h"

#include <algorithm>
#include <utility>

QString spokenSentence(const QStringList &lines)
{
    QStringList spoken;
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            spoken << line.trimmed();
    }
    return spoken.join(QLatin1Char(' '));
}

double spokenSeconds(const QString &text)
{
    const auto words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
    return double(words) * 60.0 / NormalWordsPerMinute;
}

SpeechPlan planSpeech(const QString &text, double secondsOnScreen)
{
    SpeechPlan plan;
    const double needed = spokenSeconds(text);
    if (secondsOnScreen <= 0 || needed <= secondsOnScreen)
        return plan;
    const double pace = std::min(needed / secondsOnScreen, FastestPace);
    // QTextToSpeech leaves its scale to the engine; speech-dispatcher's voices
    // go at about twice their normal pace at the top of it, so the rate above
    // normal is taken as the pace's share of that doubling.
    plan.rate = pace - 1.0;
    plan.cut = needed > secondsOnScreen * FastestPace;
    return plan;
}

bool narrates(Narration wish, bool screenReaderRunning)
{
    switch (wish) {
    case Narration::Off:
        return false;
    case Narration::UnlessScreenReader:
        return !screenReaderRunning;
    case Narration::Always:
        return true;
    }
    return false;
}

void Narrator::setNarration(Narration wish)
{
    m_wish = wish;
    if (m_wish != Narration::Off)
        m_platform.prepareVoice();
}

void Narrator::captionShown(const QStringList &lines, double secondsOnScreen)
{
    // Asked at each caption: a screen reader may start or stop during the tour.
    if (!narrates(m_wish, m_platform.screenReaderRunning()))
        return;
    const QString sentence = spokenSentence(lines);
    if (sentence.isEmpty())
        return;
    m_platform.say(sentence, planSpeech(sentence, secondsOnScreen).rate);
    m_speaking = true;
}

void Narrator::captionGone()
{
    if (!std::exchange(m_speaking, false))
        return;
    m_platform.stopSpeaking();
}
