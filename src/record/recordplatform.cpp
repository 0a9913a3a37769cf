#include "recordplatform.h"

#include "systeminfo.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QSysInfo>
#include <QTime>

#include <cmath>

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
    if (m_beforeAdvance)
        m_beforeAdvance(moment);
    m_now = moment;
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
    return std::fmod(m_dayStart + m_now, 86400.0);
}

void RecordPlatform::waitMs(int ms)
{
    advanceTo(m_now + std::max(ms, 0) / 1000.0);
}

QString RecordPlatform::programDirectory() const
{
    return QCoreApplication::applicationDirPath();
}

void RecordPlatform::movePointer(QWidget *, QPoint)
{
    // The video shows no pointer.
}

int RecordPlatform::messageBox(const QString &text, const QString &title, int style)
{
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
    if (m_afterEvents)
        m_afterEvents();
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
    if (!m_exited) {
        m_exited = true;
        m_exitStatus = status;
    }
}
