#pragma once

// The platform on a Linux desktop: Qt for the system's locale, clock,
// pointer and message boxes; a self-pipe for SIGTERM; the session manager for
// the end of a session.

#include "platform.h"

#include <QObject>

class QSocketNotifier;
class QSessionManager;
class QTextToSpeech;

class RealPlatform : public QObject, public Platform
{
    Q_OBJECT

public:
    explicit RealPlatform(QObject *parent = nullptr);
    ~RealPlatform() override;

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
    void setCloseRequestHandler(std::function<bool(CloseReason)> handler) override;
    void exitProgram(int status) override;
    void say(const QString &text, double rate) override;
    void stopSpeaking() override;
    void prepareVoice() override;
    bool screenReaderRunning() const override;

    // On an unattended stand (--kiosk) nobody answers the box that refuses
    // a request to close: it then closes by itself after this long.
    void setRefusalTimeout(int milliseconds) { m_refusalTimeout = milliseconds; }

private:
    // Passes a request to close to the handler; a request that comes while
    // the refusal of another is still on show is answered by that one.
    void askToClose(CloseReason reason);

    void onTerminateSignal();
    void onCommitDataRequest(QSessionManager &manager);

    std::function<bool(CloseReason)> m_closeHandler;
    QSocketNotifier *m_termNotifier = nullptr;
    bool m_askingToClose = false;
    int m_refusalTimeout = 0; // 0: the refusal waits for its OK

    // Made only when narration is asked for, so that a tour without a voice
    // never starts a speech engine.
    QTextToSpeech *m_voice = nullptr;
    // Asked for before the engine was ready: said once it is.
    QString m_pendingText;
    double m_pendingRate = 0;
};
