#pragma once

// The shared settings of the demonstration: the site and signed-in user the
// imitated product would have, the regional date order, and the caption speed
// chosen by the viewer. Plus the small routines several windows use.

#include <QString>
#include <QtGlobal>

class Platform;

struct TimeAtDef
{
    QString CompanyName;   // fixed width 40
    QString UserName;      // fixed width 8
    qint16 SupervisorFlag = 0;
    QString OptionRights;  // fixed width 256; position n is the right for option n
    qint16 MonthFirst = 0;
    QString DateSeparator; // fixed width 1
    qint16 CaptionSpeedAdjust = 0;
};

constexpr int CompanyNameWidth = 40;
constexpr int UserNameWidth = 8;
constexpr int OptionRightsWidth = 256;
constexpr int DateSeparatorWidth = 1;

// Reads the regional short-date pattern: only its first letter counts, an "M"
// in either case meaning month first. The separator is always "/".
void ReadRegionalSettings(TimeAtDef &settings, const Platform &platform);
// Decides the month-first flag from a short-date pattern ("dd/mm/yy" if empty).
qint16 monthFirstFromPattern(const QString &pattern);

// Today's date in the regional order, always written with DateSeparator.
QString TodayText(const TimeAtDef &settings, const Platform &platform);
QString todayTextFrom(const QString &systemDate, const TimeAtDef &settings);

// Where a window of the given outer size goes to be centred on the screen, in
// twips: left and top rounded half to even, not clamped.
struct TwipsPoint
{
    qint32 left = 0;
    qint32 top = 0;
};
TwipsPoint centredPosition(double screenWidth, double screenHeight, double windowWidth,
                           double windowHeight);

// Waits n whole seconds by the clock without processing events. A value below
// 1 is raised to 1 in the caller's variable.
void Delay(qint16 &n, Platform &platform);
