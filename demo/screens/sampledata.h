#pragma once

// The invented site that every screen shows: one company, its staff, shifts,
// clockings and absence, and the product's rules as plain functions. Every
// figure a screen shows is worked out here from the same records, so a name,
// an hour or a bonus seen on one screen reads the same on the next.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace sample {

inline const QString Company = QStringLiteral("Dunmere Data Limited");
inline const QString User = QStringLiteral("Joe");

// ---- The calendar ---------------------------------------------------------

// The moment every picture was taken: Thursday 22 March 2001, 10:42:17.
QDate today();
QTime now();

QString date(const QDate &d);     // "22/03/2001"
QString dayMonth(const QDate &d); // "22/03"
QString dayName(const QDate &d);  // "Thu"
QString hours(double h);          // "7.50"
QString time(const QTime &t);     // "06:07"

// Weekly pay periods from Monday 1 January 2001.
struct Period
{
    int number = 0;
    QDate from;
    QDate to;
};
Period period(int number);
Period periodOf(const QDate &day);
// The week under way, shown in every screen's header.
Period currentPeriod();
// The week that has ended and waits to be calculated, sent to payroll and
// closed: the period before the current one.
Period periodToClose();
// A period can be closed once its last day is over.
bool canClose(const Period &p, const QDate &day);
// Periods are closed on the Thursday after they end, once payroll has them.
QDate closedOn(const Period &p);
// "Period: 12   19/03/2001 - 25/03/2001"
QString periodText(const Period &p);
// The tax week (from 6 April) that a period is paid in: the one its last
// day falls in.
int taxWeek(const Period &p);
// The number a period goes by in its own year: the weeks before 2001 keep
// the numbers of 2000, whose 52 periods ran from Monday 3 January.
int numberInYear(const Period &p);
// This morning's period-end steps that other screens record.
inline const QTime CalculatedAt = QTime(9, 52);
inline const QTime PayrollUpdatedAt = QTime(10, 5);
inline const QTime BackedUpAt = QTime(10, 20);

// ---- Shifts and their rules ----------------------------------------------

struct Break
{
    QString name;
    QTime from;
    QTime to;
    bool paid = false;
    bool clocked = false;
    int minutes() const;
};

struct Shift
{
    QString code;
    QString description;
    QTime start;
    QTime finish;
    QList<Break> breaks;
    int roundingMinutes = 15;
    QString overtime; // the overtime period its hours fall under
    QString bonus;    // the attendance bonus scheme, if any
    bool inUse = true;
    bool spansMidnight() const { return finish <= start; }
    int spanMinutes() const;
};

const QList<Shift> &shifts();
const Shift &shift(const QString &code);
double paidHours(const Shift &s);
bool hasUnpaidBreak(const Shift &s);
// When the shift's clocked break may start: from a quarter of an hour
// before its usual time to its usual end.
QTime earliestBreakStart(const Shift &s);
QTime latestBreakStart(const Shift &s);

// The lateness rules every shift shares.
constexpr int GraceMinutes = 5;     // late by up to this is paid from the start
constexpr int LateAfterMinutes = 3; // reports count a clocking late after this
constexpr double WeeklyOvertimeAfter = 39.00;
constexpr double DailyOvertimeAfter = 8.00;
constexpr int CallOutMinimumMinutes = 240;

// Whole minutes after the shift's start, cut down to the minute: 06:07:15
// is 7 minutes late. Zero when on time or early.
int minutesLate(const Shift &s, const QTime &on);
bool countsAsLate(int minutes);
// Where pay starts: the shift's start for an early clocking or one within
// the grace minutes, otherwise the clocking rounded forward.
QTime paidFrom(const Shift &s, const QTime &on);

// ---- Staff ----------------------------------------------------------------

struct Employee
{
    QString clockNo;
    QString surname;
    QString forename;
    QString team;
    QString shift; // the shift worked in the current week
    QString middleNames = QString();
};

// The staff, in clock-number order.
const QList<Employee> &staff();
const Employee &employee(const QString &clockNo);

// "Surname, Forename".
QString fullName(const Employee &e);
// "Surname, F"
QString shortName(const Employee &e);
// The badge number printed as a barcode: six digits, from the clock number.
QString badgeNumber(const Employee &e);
// The payroll's reference: three letters of the surname and the number.
QString payrollRef(const Employee &e);
double contractHours(const Employee &e);
// Whether the employee's shift has a break they must clock.
bool mustClockBreaks(const Employee &e);

struct Team
{
    QString code;
    QString name;
    QString supervisor; // clock number
    QString reader;
    QString workCode;
    bool rotates; // earlies and lates swap each week
};
const QList<Team> &teams();
const Team &team(const QString &name);

// The shift an employee is down for on a day, or "" for a rest day:
// rotating teams swap earlies and lates each week.
QString plannedShift(const Employee &e, const QDate &day);
// Saturday mornings of overtime, planned ahead.
bool plannedSaturday(const Employee &e, const QDate &saturday);

// ---- Absence ---------------------------------------------------------------

struct AbsenceCode
{
    QString code;
    QString description;
    QString pay; // "Full pay", "Statutory", "Unpaid"
    QString countsAgainst;
    bool keepsBonus;
    QString payment;
    bool sickness;
    bool unpaid;
};
const QList<AbsenceCode> &absenceCodes();
const AbsenceCode &absenceCode(const QString &code);

struct Absence
{
    QString clockNo;
    QString code;
    QDate from;
    QDate to;
    double days; // working days, halves allowed
    QString notes;
};
// Every absence on record, newest first.
const QList<Absence> &absences();
// The absence code booked for the employee on the day, or "".
QString absenceOn(const Employee &e, const QDate &day);
// Absence hours a day: the contract spread over five days.
double absenceHoursPerDay(const Employee &e);

// Hours set by hand for a day worked away from the site, without clockings.
struct Override
{
    QString clockNo;
    QDate day;
    double basic;
    double overtime;
    QString reason;
};
const QList<Override> &overrides();

// ---- Clockings -------------------------------------------------------------

enum class Event { On, Off, BreakOut, BreakIn };
QString eventName(Event e); // "Clock On", ...

struct Clocking
{
    QString clockNo;
    QDate day;  // the working day it counts on (a night counts on its start)
    QDate date; // when it happened
    QTime time;
    Event event;
    QString terminal;
    QString enteredBy = QString(); // empty for a terminal's own swipe
    QString note = QString();
};

// The employee's clockings for the working day, as far as the moment the
// pictures show.
QList<Clocking> clockings(const Employee &e, const QDate &day);
// Every clocking made on a calendar date up to now, earliest first.
QList<Clocking> clockingsOn(const QDate &date);

// What a working day comes to once the rules are applied.
struct DayResult
{
    bool worked = false;
    QString shift;
    double hours = 0;      // paid, on the shift
    double extra = 0;      // authorised time beyond the shift's finish
    double nightHours = 0; // paid hours between 22:00 and 06:00
    QTime clockedOn;
    int minutesLate = 0;
    bool late = false;
    bool missingBreak = false;
    bool byHand = false;
    bool leftEarly = false;
    bool authorised = false;
    bool noShow = false; // due, not in, nothing booked
    QString absence;
    double absenceHours = 0;
};
DayResult dayResult(const Employee &e, const QDate &day);

// A week, or the part of it up to now, calculated.
struct WeekResult
{
    double basic = 0;
    double overtime15 = 0;
    double overtime20 = 0;
    double absence = 0;
    double nightPremium = 0;
    double holiday = 0;
    double sickDays = 0;
    double unpaid = 0;
    double training = 0;
    QString bonusScheme;
    double bonus = 0;
    QString bonusStatus; // "Qualifies", "At risk", "Lost"
    QString bonusReason;
    QString exception; // the first thing to look at
    QList<double> dayBasic;   // Mon..Sun
    QList<double> dayOt15;
    QList<double> dayOt20;
    QList<double> dayWorked;
    QStringList dayShift;
};
WeekResult weekResult(const Employee &e, const Period &p);

struct BonusScheme
{
    QString code;
    QString description;
    double amount;
    QString per;
};
const QList<BonusScheme> &bonusSchemes();
const BonusScheme &bonusScheme(const QString &code);
// At most this many late arrivals of up to GraceMinutes keep the bonus.
constexpr int LateArrivalsAllowed = 1;

// One line of an exceptions list.
struct Exception
{
    QDate day;
    QString clockNo;
    QString text; // "late 9 minutes"
};
QList<Exception> exceptions(const Period &p);

// A clocking on that reports count as late.
struct LateArrival
{
    QString clockNo;
    QDate day;
    QTime on;
    int minutes;
};
QList<LateArrival> lateArrivals(const Period &p);

// ---- Work and job codes -----------------------------------------------------

struct WorkCode
{
    QString code;
    QString description;
    QString department;
    QString costCentre;
    double rate;
    bool active;
};
const QList<WorkCode> &workCodes();
// The code an employee's hours are booked to.
QString workCodeOf(const Employee &e);

// ---- Terminals -------------------------------------------------------------

struct Terminal
{
    int number;
    QString name;
    bool online;
    QString location = QString();
    QString reads = QString();
    QString connection = QString();
    QString usedFor = QString();
    QTime lastAnswered = QTime(); // for one offline, its last answer
};
const QList<Terminal> &terminals();

// Online terminals are polled in number order every PollSeconds, two in
// each second; one that has stopped answering is tried once a minute.
constexpr int PollSeconds = 5;
// The latest poll the terminal answered, up to now.
QTime lastPoll(const Terminal &t);
// The poll that collects a swipe: the terminal's first poll after it.
QTime pollAfter(const Terminal &t, const QTime &swipe);

// ---- Users -----------------------------------------------------------------

struct Account
{
    QString name; // what they sign in as
    QString fullName;
    QString clockNo; // empty for a shared PC or someone not on the clock
    bool supervisor;
    int daysBack; // when they last signed in: days before today...
    int minutes;  // ...and minutes after clocking on, or after midnight
                  // for an account without a clock number
};
const QList<Account> &accounts();
QDateTime lastSignIn(const Account &a);

// ---- Backups ---------------------------------------------------------------

// One backup of the data, taken as a period is closed.
struct Backup
{
    QDate date;
    QTime time;
    Period period; // the period closed that day
    bool floppy;
    int sizeKb; // compressed
    QString by;
};
constexpr int BackupsKept = 20;
// The backups kept, newest first: this morning's of the period closing
// today, then one for each period closed before it.
QList<Backup> backups();

} // namespace sample
