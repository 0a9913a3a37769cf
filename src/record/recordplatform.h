#pragma once

// The platform of a recording: time is virtual and moves only when the
// demonstration waits (a Delay, a frame of an animation) or when the recorder
// moves it on to the next tick of a timer. Before the clock moves, the recorder is
// told, so that it can hand every video frame the move passes over to the
// encoder. Nothing is asked of a viewer: the question before the closing
// sequence is answered Yes, and any other message is kept as a fault.

#include "platform.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class RecordPlatform : public Platform
{
public:
    explicit RecordPlatform(int framesPerSecond);

    // Seconds since the recording began.
    double now() const { return m_now; }
    // Moves the clock forward to the moment; never back.
    void advanceTo(double moment);
    // Moves the clock to the next tick of a running timer and delivers the
    // ticks due then. False when no timer runs: nothing would ever happen.
    bool advanceToNextTick();

    // Called with the moment the clock is about to move to, before it moves.
    void setBeforeAdvance(std::function<void(double)> hook) { m_beforeAdvance = std::move(hook); }

    // Where the data files are read from instead of the program's folder.
    void setProgramDirectory(const QString &directory) { m_programDirectory = directory; }

    bool exited() const { return m_exited; }
    int exitStatus() const { return m_exitStatus; }
    // The messages other than the Quit question: each one a fault.
    const QStringList &faults() const { return m_faults; }
    // Keeps the animation log quiet for this platform's runs (see
    // Platform::logsAnimations).
    void setAnimationsLogged(bool logged) { m_animationsLogged = logged; }
    bool logsAnimations() const override { return m_animationsLogged; }

    QString shortDatePattern() const override;
    QString systemDateText() const override;
    double clockSeconds() const override;
    void waitMs(int ms) override;
    QString programDirectory() const override;
    void movePointer(QWidget *client, QPoint clientPixel) override;
    int messageBox(const QString &text, const QString &title, int style) override;
    void beep() override;
    OsVersionRecord osVersion() const override;
    void showHelp(const QString &helpFile, int contextId) override;
    void processEvents() override;
    double refreshInterval() const override;
    double steadySeconds() const override;
    void waitForFrame(double steadyMoment) override;
    std::unique_ptr<PlatformTimer> makeTimer(int intervalMs, std::function<void()> onTick) override;
    void setCloseRequestHandler(std::function<bool(CloseReason)> handler) override;
    void exitProgram(int status) override;

private:
    class VirtualTimer;
    friend class VirtualTimer;

    // Delivers the ticks that have fallen due, as the system's timers do
    // whenever events are let through.
    void deliverDueTicks();

    double m_interval;
    double m_now = 0;
    double m_dayStart; // the time of day, in seconds, when the recording began
    std::function<void(double)> m_beforeAdvance;
    std::function<bool(CloseReason)> m_closeHandler;
    bool m_exited = false;
    int m_exitStatus = 0;
    QStringList m_faults;
    bool m_animationsLogged = true;
    QString m_programDirectory;
    std::vector<VirtualTimer *> m_timers;
};
