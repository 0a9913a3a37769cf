#pragma once

// Everything the demonstration asks of the system goes through this seam, so
// the logic can be driven by a fake in tests: time, waiting, the program's
// directory, the pointer, message boxes, the system's version and help.

#include <QList>
#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QWidget;

// A repeating timer on the platform's clock. Stopped when made; start() while
// it runs starts its interval again. A tick that falls due while the program
// is busy comes once it can, and the next keeps the beat unless it has
// already passed too.
class PlatformTimer
{
public:
    virtual ~PlatformTimer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// What the operating-system version query would fill in: the fields the About
// dialog reads.
struct OsVersionRecord
{
    quint32 majorVersion = 0;
    quint32 minorVersion = 0;
    quint32 buildNumber = 0;
    quint32 platformId = 0;
    QByteArray servicePack; // up to 128 bytes, NUL-terminated text
    // On a system without the query: the running system's own name, shown in
    // place of the names the platform identifier would choose. Empty when the
    // record came from the query itself.
    QString systemName;
};

// Close reasons, as the main window's close request receives them.
enum CloseReason : qint16 {
    CloseFromControlMenu = 0,
    CloseFromCode = 1,
    CloseFromSystemShutdown = 2,
    CloseFromTaskManager = 3,
};

// Message box style values: the buttons plus the icon.
enum MessageStyle : int {
    MbOk = 0,
    MbYesNo = 4,
    MbIconQuestion = 32,
    MbIconExclamation = 48,
    MbIconCritical = 16,
};
constexpr int AnswerOk = 1;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;

class Platform
{
public:
    virtual ~Platform() = default;

    // Short-date pattern of the regional settings; empty when there is none.
    virtual QString shortDatePattern() const = 0;
    // Today as mm-dd-yyyy.
    virtual QString systemDateText() const = 0;
    // Seconds since midnight, with a fraction.
    virtual double clockSeconds() const = 0;
    // Wait about ms milliseconds. The viewer's input (keys, clicks, a close
    // request) waits with it; painting, timers and a screen reader's
    // questions are answered meanwhile.
    virtual void waitMs(int ms) = 0;
    // The program's own directory, without a trailing separator.
    virtual QString programDirectory() const = 0;

    // Move the mouse pointer to a pixel of a widget's client area.
    virtual void movePointer(QWidget *client, QPoint clientPixel) = 0;
    // Returns the answer: AnswerYes, AnswerNo or AnswerOk.
    virtual int messageBox(const QString &text, const QString &title, int style) = 0;
    virtual void beep() = 0;

    virtual OsVersionRecord osVersion() const = 0;
    virtual void showHelp(const QString &helpFile, int contextId) = 0;

    // Let pending events be processed (queued clicks and timer ticks run).
    virtual void processEvents() = 0;

    // Animation pacing. Nothing throttles drawing to the display, so an
    // animation times its frames itself: the seconds between two refreshes
    // of the display (0: present every step at once, unpaced), a steady clock
    // in seconds that changes of the time of day do not move, and a wait until
    // that clock reaches the moment a frame is due (at once if it has passed).
    // It waits as waitMs does: no viewer input, everything else answered.
    virtual double refreshInterval() const = 0;
    virtual double steadySeconds() const = 0;
    virtual void waitForFrame(double steadyMoment) = 0;

    // A repeating timer calling onTick every intervalMs while it runs. The
    // system's own timers unless a platform keeps time of its own.
    virtual std::unique_ptr<PlatformTimer> makeTimer(int intervalMs, std::function<void()> onTick);

    // Close requests that come from outside the window (session end, task
    // manager). The handler receives the reason and returns true to refuse.
    virtual void setCloseRequestHandler(std::function<bool(CloseReason)> handler) = 0;

    // End the program with a status. Does not return in the real program.
    virtual void exitProgram(int status) = 0;

    // A voice for the captions. rate as QTextToSpeech takes it: 0 is the
    // voice's normal pace, 1 its fastest. Saying a text while another is
    // still spoken stops that one. A platform without a voice stays silent.
    virtual void say(const QString &, double) {}
    // Gets the voice ready before the first caption: an engine may take
    // seconds to list its voices, and the program waits for it.
    virtual void prepareVoice() {}
    virtual void stopSpeaking() {}
    // Whether a screen reader runs, and so speaks what is announced to it.
    virtual bool screenReaderRunning() const { return false; }

    // Whether the animation log tells of the animations run on this
    // platform: a run on a clock of its own beside the one the log tells of
    // keeps it quiet.
    virtual bool logsAnimations() const { return true; }

    // Each animation frame as it reaches the screen, with the animation's
    // name as the log gives it and the step presented, to one listener: the
    // window whose animations run here, which tells whoever drives it.
    void setFrameListener(std::function<void(const char *animation, qsizetype step)> listener);
    void framePresented(const char *animation, qsizetype step) const;

private:
    std::function<void(const char *, qsizetype)> m_frameListener;
};

// The buttons of a message box of the style, in order: each one's caption,
// "&" marking its access key, and the answer it gives.
struct MessageButton
{
    QString caption;
    int answer = 0;
};
QList<MessageButton> messageButtons(int style);
