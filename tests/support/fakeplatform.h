#pragma once

// A platform for tests: time is driven by the test, waiting advances the
// clock instead of sleeping, and every request to the system is recorded.

#include "platform.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

class FakePlatform : public Platform
{
public:
    QString pattern = QStringLiteral("dd/MM/yyyy");
    QString date = QStringLiteral("03-09-2001");
    double clock = 36000.0;
    QString directory = QStringLiteral("/opt/orlimo");
    OsVersionRecord version;
    QList<int> answers; // message box answers, first used first; Yes when empty

    // What was asked of the system.
    QList<QPoint> pointerMoves;
    QStringList messages; // "title|text|style"
    int beeps = 0;
    QList<int> helpShown;
    int sleptMs = 0;
    // Animation pacing: unpaced unless a test sets a refresh interval; the
    // steady clock moves only when a test moves it or a frame is waited for.
    double refresh = 0;
    double steady = 0;
    int frames = 0;
    QList<double> frameTimes; // the steady clock at each presented frame
    int eventPasses = 0;
    QList<int> exits;
    std::function<void()> onProcessEvents; // runs inside processEvents()
    std::function<bool(CloseReason)> closeHandler;
    // The voice: each text said, and "<stop>" where it was stopped, in order;
    // the rate of each text said.
    bool screenReader = false;
    QStringList voice;
    QList<double> rates;

    QString shortDatePattern() const override { return pattern; }
    QString systemDateText() const override { return date; }
    double clockSeconds() const override { return clock; }
    void waitMs(int ms) override
    {
        sleptMs += ms;
        clock += ms / 1000.0;
        if (clock >= 86400.0)
            clock -= 86400.0;
    }
    QString programDirectory() const override { return directory; }
    void movePointer(QWidget *, QPoint clientPixel) override { pointerMoves.append(clientPixel); }
    int messageBox(const QString &text, const QString &title, int style) override
    {
        messages.append(title + QLatin1Char('|') + text + QLatin1Char('|') + QString::number(style));
        return answers.isEmpty() ? AnswerYes : answers.takeFirst();
    }
    void beep() override { ++beeps; }
    OsVersionRecord osVersion() const override { return version; }
    void showHelp(const QString &, int contextId) override { helpShown.append(contextId); }
    void processEvents() override
    {
        ++eventPasses;
        if (onProcessEvents)
            onProcessEvents();
    }
    double refreshInterval() const override { return refresh; }
    double steadySeconds() const override { return steady; }
    void waitForFrame(double steadyMoment) override
    {
        steady = std::max(steady, steadyMoment);
        ++frames;
        frameTimes.append(steady);
    }
    void setCloseRequestHandler(std::function<bool(CloseReason)> handler) override
    {
        closeHandler = std::move(handler);
    }
    void exitProgram(int status) override { exits.append(status); }
    void say(const QString &text, double rate) override
    {
        voice.append(text);
        rates.append(rate);
    }
    void stopSpeaking() override { voice.append(QStringLiteral("<stop>")); }
    bool screenReaderRunning() const override { return screenReader; }
};
