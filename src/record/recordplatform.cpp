/*
 * Keeps time as a number that moves only when asked, so a wait takes no real time and ticks fall
 * at computed moments. Timers enter themselves in a list the platform shares with them. Moving the
 * clock and delivering ticks are separate steps: waits go through advanceTo() and deliver nothing,
 * while processEvents() hands out what is due at the present moment and advanceToNextTick() does
 * both. Yes/no questions are answered at once, and other messages are gathered as faults.
 */
#include "recordplatform.h"

#include "systeminfo.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QSysInfo>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Moments within this of each other are the same moment: sums of intervals
// in binary fractions of a second drift by less.
constexpr double Epsilon = 1e-9;

} // namespace

// The platform holds a bare pointer to each timer from construction to destruction, so it must
// outlive them.
class RecordPlatform::VirtualTimer final : public PlatformTimer
{
public:
    VirtualTimer(RecordPlatform &platform, int intervalMs, std::function<void()> onTick)
        : platform(platform), interval(std::max(intervalMs, 0) / 1000.0), onTick(std::move(onTick))
    {
        platform.m_timers.push_back(this);
    }
    ~VirtualTimer() override { std::erase(platform.m_timers, this); }

    void start() override
    {
        active = true;
        // Counted from the virtual now, so starting a running timer again puts its tick off.
        due = platform.now() + interval;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    RecordPlatform &platform;
    const double interval;
    const std::function<void()> onTick;
    bool active = false;
    double due = 0;
};

RecordPlatform::RecordPlatform(int framesPerSecond)
    : m_interval(1.0 / framesPerSecond),
      // On an even whole second: Delay's rounding of the clock (half to even)
      // then ends each wait at the same moment in every recording.
      m_dayStart(QTime::currentTime().msecsSinceStartOfDay() / 2000 * 2)
{
}

void RecordPlatform::advanceTo(double moment)
{
    if (!(moment > m_now))
        return;
    // Called while m_now still holds the old moment: the callback sees the time being left and is
    // told the one coming.
    if (m_beforeAdvance)
        m_beforeAdvance(moment);
    m_now = moment;
}

bool RecordPlatform::advanceToNextTick()
{
    double next = std::numeric_limits<double>::infinity();
    for (const VirtualTimer *timer : m_timers) {
        if (timer->active)
            next = std::min(next, timer->due);
    }
    // Still infinite when no timer is active: the clock then stays put.
    if (!std::isfinite(next))
        return false;
    advanceTo(next);
    deliverDueTicks();
    return true;
}

void RecordPlatform::deliverDueTicks()
{
    // A tick may start, stop or end any timer, this one included: each is
    // looked up again before it is delivered.
    const std::vector<VirtualTimer *> timers = m_timers;
    for (VirtualTimer *timer : timers) {
        if (std::find(m_timers.begin(), m_timers.end(), timer) == m_timers.end() || !timer->active
            || timer->due > m_now + Epsilon)
            continue;
        // Moved on before the call, so a tick that restarts its timer has the last word. Adding to
        // due rather than to now keeps the rhythm, but a timer left far behind gets one tick, not
        // a burst: with interval 0.1, due 0.1 and now 0.35, due becomes 0.2, then 0.45.
        timer->due += timer->interval;
        if (timer->due < m_now - Epsilon)
            timer->due = m_now + timer->interval;
        timer->onTick();
    }
}

std::unique_ptr<PlatformTimer> RecordPlatform::makeTimer(int intervalMs, std::function<void()> onTick)
{
    return std::make_unique<VirtualTimer>(*this, intervalMs, std::move(onTick));
}

QString RecordPlatform::shortDatePattern() const
{
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QString RecordPlatform::systemDateText() const
{
    return QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
}

double RecordPlatform::clockSeconds() const
{
    // Wraps at midnight: a start of 86398 with 5 seconds gone gives 3.
    return std::fmod(m_dayStart + m_now, 86400.0);
}

void RecordPlatform::waitMs(int ms)
{
    advanceTo(m_now + std::max(ms, 0) / 1000.0);
}

QString RecordPlatform::programDirectory() const
{
    return m_programDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : m_programDirectory;
}

void RecordPlatform::movePointer(QWidget *, QPoint)
{
    // The video shows no pointer.
}

int RecordPlatform::messageBox(const QString &text, const QString &title, int style)
{
    // The low four bits of the style choose the buttons; a yes/no question leaves no fault behind.
    if ((style & 0x0F) == MbYesNo)
        return AnswerYes;
    m_faults.append(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
    return AnswerOk;
}

void RecordPlatform::beep() {}

OsVersionRecord RecordPlatform::osVersion() const
{
    return versionRecordFor(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
}

void RecordPlatform::showHelp(const QString &, int) {}

void RecordPlatform::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    deliverDueTicks();
}

double RecordPlatform::refreshInterval() const
{
    return m_interval;
}

double RecordPlatform::steadySeconds() const
{
    return m_now;
}

void RecordPlatform::waitForFrame(double steadyMoment)
{
    advanceTo(steadyMoment);
}

void RecordPlatform::setCloseRequestHandler(std::function<bool(CloseReason)> handler)
{
    m_closeHandler = std::move(handler);
}

void RecordPlatform::exitProgram(int status)
{
    // The first status stands; later calls change nothing, and each returns to its caller.
    if (!m_exited) {
        m_exited = true;
        m_exitStatus = status;
    }
}
