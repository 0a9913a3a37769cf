/*
 * Supplies the fixed sample data behind the option screens and works out what follows from it.
 * Static tables hold the shifts, staff, absences and departures from routine; clockings() turns
 * them into clock events, dayResult() turns a day's events into hours and flags, and weekResult(),
 * exceptions() and lateArrivals() sum or list those days. Time is measured against the fixed
 * today() and now(), so a terminal event later than that moment does not exist yet. Tables refer
 * to one another by string keys that have to match exactly, and the scattered minutes come from
 * spread(), which gives the same result on each run.
 */
#include "sampledata.h"

#include <algorithm>
#include <cmath>

namespace sample {

namespace {

// The record with this key; the sample is written so that every key asked
// for is there.
template <class T>
const T &byKey(const QList<T> &all, QString T::*key, const QString &value)
{
    // Linear search, first match wins. A key that is not in the table stops a debug build at the
    // assertion; a release build does not check, so callers must pass keys that exist. The
    // reference points into the list, which has to outlive its use, as the static tables here do.
    const auto it = std::find_if(all.cbegin(), all.cend(), [&](const T &t) { return t.*key == value; });
    Q_ASSERT(it != all.cend());
    return *it;
}

// The record of an employee's day, or none.
template <class T>
const T *onDay(const QList<T> &all, const Employee &e, const QDate &day)
{
    // The conversion to QString lets one template serve records that hold the clock number as
    // const char * too. The pointer refers to the element in the list itself, and a second record
    // for the same employee and day would never be found.
    const auto it = std::find_if(all.cbegin(), all.cend(),
                                 [&](const T &t) { return e.clockNo == QString(t.clockNo) && t.day == day; });
    return it == all.cend() ? nullptr : &*it;
}

} // namespace

// ---- The calendar ---------------------------------------------------------

QDate today()
{
    return QDate(2001, 3, 22);
}

QTime now()
{
    return QTime(10, 42, 17);
}

QString date(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString dayMonth(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM"));
}

QString dayName(const QDate &d)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday. An invalid date gives 0 and would index
    // before the array, so the date must be valid.
    static const char *const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return QString::fromLatin1(names[d.dayOfWeek() - 1]);
}

QString hours(double h)
{
    return QString::number(h, 'f', 2);
}

QString time(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

namespace {
const QDate FirstPeriodStart(2001, 1, 1); // a Monday
}

Period period(int number)
{
    // Period 1 starts on 1 January 2001 and a period lasts seven days, Monday to Sunday. Number 12
    // begins 77 days later, on 19 March. Zero and negative numbers are legal and reach back into
    // 2000: period 0 starts on 25 December.
    const QDate from = FirstPeriodStart.addDays(7 * (number - 1));
    return {number, from, from.addDays(6)};
}

Period periodOf(const QDate &day)
{
    // 22 March is 80 days after the first Monday; 80 / 7 gives 11 full weeks, so the day lies in
    // period 12.
    return period(int(FirstPeriodStart.daysTo(day) / 7) + 1);
}

Period currentPeriod()
{
    return periodOf(today());
}

Period periodToClose()
{
    return period(currentPeriod().number - 1);
}

bool canClose(const Period &p, const QDate &day)
{
    // The last day has to be over: period 11 ends on Sunday 18 March and can be closed from the
    // 19th.
    return day > p.to;
}

QDate closedOn(const Period &p)
{
    return p.to.addDays(4);
}

QString periodText(const Period &p)
{
    return QStringLiteral("Period: %1   %2 - %3").arg(p.number).arg(date(p.from), date(p.to));
}

int taxWeek(const Period &p)
{
    // Weeks count from 6 April, the start of the British tax year, and the period's last day
    // decides the week. Period 11 ends on 18 March 2001, before that year's 6 April, so the count
    // starts in 2000: 346 days, 49 full weeks, tax week 50.
    QDate yearStart(p.to.year(), 4, 6);
    if (p.to < yearStart)
        yearStart = yearStart.addYears(-1);
    return int(yearStart.daysTo(p.to) / 7) + 1;
}

int numberInYear(const Period &p)
{
    // Periods before 2001 are numbered 0 and below; adding 52 turns them into weeks of the old
    // year, 0 into 52 and -8 into 44.
    return p.number >= 1 ? p.number : p.number + 52;
}

// ---- Shifts ----------------------------------------------------------------

int Break::minutes() const
{
    return from.secsTo(to) / 60;
}

int Shift::spanMinutes() const
{
    // A finish at or before the start is taken to be on the next day: 22:00 to 06:00 gives -960
    // minutes, plus 1440 makes 480. Equal times therefore mean 24 hours, not zero.
    const int span = start.secsTo(finish) / 60;
    return span <= 0 ? span + 24 * 60 : span;
}

const QList<Shift> &shifts()
{
    // Each break lists its name, start, end, whether it is paid and whether it is clocked. After
    // the breaks come the rounding step in minutes, the overtime rule and the bonus scheme, which
    // must exist in bonusSchemes() or be empty.
    static const QList<Shift> all{
        {"CONT-D", "Continental days", {7, 0}, {19, 0},
         {{"Lunch", {11, 0}, {11, 30}, false, true}, {"Meal", {15, 0}, {15, 30}, false, true}},
         15, "OT-DAY", "WEEKLY", false},
        {"CONT-N", "Continental nights", {19, 0}, {7, 0},
         {{"Meal", {23, 0}, {23, 30}, false, true}, {"Meal", {3, 0}, {3, 30}, false, true}},
         15, "OT-DAY", "NIGHTS", false},
        {"DAYS", "Maintenance days", {8, 0}, {16, 30}, {{"Lunch", {12, 30}, {13, 0}, false, true}}, 15, "OT-DAY",
         "WEEKLY"},
        {"EARLY", "Early shift", {6, 0}, {14, 0},
         {{"Tea", {8, 0}, {8, 10}, true, false}, {"Lunch", {10, 0}, {10, 30}, false, true}}, 15, "OT-WEEK",
         "WEEKLY"},
        {"LATE", "Late shift", {14, 0}, {22, 0}, {{"Meal", {18, 0}, {18, 30}, false, true}}, 15, "OT-WEEK",
         "WEEKLY"},
        {"NIGHT", "Night shift", {22, 0}, {6, 0}, {{"Meal", {2, 0}, {2, 30}, false, true}}, 15, "OT-WEEK",
         "NIGHTS"},
        {"OFFICE", "Office hours", {9, 0}, {17, 30}, {{"Lunch", {12, 30}, {13, 30}, false, false}}, 5, "OT-WEEK",
         "WEEKLY"},
        {"PT-AM", "Part-time mornings", {8, 0}, {12, 0}, {{"Break", {10, 0}, {10, 15}, true, false}}, 5, "", "",
         false},
        {"SATAM", "Saturday overtime", {7, 0}, {12, 0}, {{"Break", {9, 30}, {9, 45}, true, false}}, 15, "OT-SAT",
         ""},
        {"TWILIGHT", "Twilight packing", {17, 0}, {21, 0}, {{"Break", {19, 0}, {19, 15}, true, false}}, 5,
         "OT-TWI", "", false},
    };
    return all;
}

const Shift &shift(const QString &code)
{
    return byKey(shifts(), &Shift::code, code);
}

double paidHours(const Shift &s)
{
    // Early shift: 480 minutes less the unpaid 30-minute lunch is 450, or 7.5 hours; the tea break
    // is paid and stays in.
    int minutes = s.spanMinutes();
    for (const Break &b : s.breaks)
        minutes -= b.paid ? 0 : b.minutes();
    return minutes / 60.0;
}

bool hasUnpaidBreak(const Shift &s)
{
    return std::any_of(s.breaks.cbegin(), s.breaks.cend(), [](const Break &b) { return !b.paid; });
}

QTime earliestBreakStart(const Shift &s)
{
    // Only the first clocked break counts, and it may start a quarter of an hour ahead of its set
    // time. The early shift's tea is not clocked, so its lunch at 10:00 gives 09:45. An invalid
    // QTime means that the shift has no clocked break.
    for (const Break &b : s.breaks) {
        if (b.clocked)
            return b.from.addSecs(-15 * 60);
    }
    return {};
}

QTime latestBreakStart(const Shift &s)
{
    for (const Break &b : s.breaks) {
        if (b.clocked)
            return b.to;
    }
    return {};
}

int minutesLate(const Shift &s, const QTime &on)
{
    // Seconds are dropped at the end, and clocking on early counts as 0. On the night shift 00:30
    // is 77400 seconds before 22:00 by the clock; because it is also before the 06:00 finish a day
    // is added, giving 150 minutes. 21:50 is not before the finish and stays early.
    const int seconds = s.start.secsTo(on);
    // A night shift's clocking after midnight is hours late, not a day early.
    if (seconds < 0 && !(s.spansMidnight() && on < s.finish))
        return 0;
    return (seconds < 0 ? seconds + 24 * 3600 : seconds) / 60;
}

bool countsAsLate(int minutes)
{
    return minutes > LateAfterMinutes;
}

QTime paidFrom(const Shift &s, const QTime &on)
{
    const int late = minutesLate(s, on);
    if (late <= GraceMinutes)
        return s.start;
    const int step = s.roundingMinutes;
    // Past the grace, pay starts at the next full step counted from midnight. With a step of 15,
    // 06:12:37 is 22357 seconds; adding 899 and dividing by 900 gives 25 steps, which is 06:15. A
    // clocking exactly on a step keeps its time.
    const int minute = (on.msecsSinceStartOfDay() / 1000 + step * 60 - 1) / (step * 60) * step;
    return QTime(0, 0).addSecs(minute * 60);
}

// ---- Staff -----------------------------------------------------------------

const QList<Employee> &staff()
{
    // The shift is the one for the current period; plannedShift() derives the other weeks from it.
    // Team and shift must exist in teams() and shifts(), where byKey() looks them up, and the
    // clock number must be all digits, since spread() calculates with it.
    static const QList<Employee> people{
        {"00101", "Adams", "Karen", "Assembly", "EARLY"},
        {"00102", "Baker", "Thomas", "Assembly", "EARLY"},
        {"00103", "Chandler", "Priya", "Packing", "LATE"},
        {"00104", "Dawson", "Michael", "Dispatch", "EARLY", "James"},
        {"00105", "Ellison", "Sarah", "Office", "OFFICE"},
        {"00106", "Fletcher", "Gary", "Maintenance", "DAYS"},
        {"00107", "Gordon", "Aisha", "Packing", "LATE"},
        {"00108", "Harper", "Neil", "Assembly", "LATE"},
        {"00109", "Ingram", "Louise", "Office", "OFFICE"},
        {"00110", "Jarvis", "Owen", "Dispatch", "LATE"},
        {"00111", "Kaur", "Simran", "Assembly", "EARLY"},
        {"00112", "Lambert", "Craig", "Maintenance", "NIGHT"},
        {"00113", "Morrison", "Jill", "Packing", "EARLY"},
        {"00114", "Novak", "Pavel", "Assembly", "NIGHT"},
        {"00115", "O'Brien", "Sean", "Dispatch", "EARLY"},
        {"00116", "Patel", "Ravi", "Packing", "LATE"},
        {"00117", "Quinn", "Deborah", "Office", "OFFICE"},
        {"00118", "Robson", "Lee", "Assembly", "NIGHT"},
        {"00119", "Shaw", "Emma", "Packing", "EARLY"},
        {"00120", "Turner", "Wayne", "Dispatch", "LATE"},
        {"00121", "Underwood", "Claire", "Office", "OFFICE"},
        {"00122", "Varley", "Mark", "Maintenance", "DAYS"},
        {"00123", "Walsh", "Bethany", "Assembly", "EARLY"},
        {"00124", "Yates", "Graham", "Packing", "NIGHT"},
        {"00125", "Zielinski", "Anna", "Assembly", "LATE"},
        {"00126", "Bennett", "Joanne", "Packing", "EARLY"},
        {"00127", "Carter", "Darren", "Dispatch", "NIGHT"},
        {"00128", "Doyle", "Fiona", "Assembly", "LATE"},
        {"00129", "Evans", "Rhys", "Maintenance", "DAYS"},
        {"00130", "Foster", "Nadia", "Office", "OFFICE"},
        {"00131", "Greenwood", "Paul", "Assembly", "EARLY"},
        {"00132", "Hussain", "Imran", "Dispatch", "LATE"},
    };
    return people;
}

const Employee &employee(const QString &clockNo)
{
    return byKey(staff(), &Employee::clockNo, clockNo);
}

QString fullName(const Employee &e)
{
    return e.surname + QStringLiteral(", ") + e.forename;
}

QString shortName(const Employee &e)
{
    return e.surname + QStringLiteral(", ") + e.forename.left(1);
}

QString badgeNumber(const Employee &e)
{
    return QStringLiteral("4") + e.clockNo;
}

QString payrollRef(const Employee &e)
{
    // The apostrophe goes before the cut, so O'Brien with number 00115 becomes OBR015.
    QString letters = e.surname;
    letters.remove(QLatin1Char('\''));
    return letters.left(3).toUpper() + QStringLiteral("0") + e.clockNo.right(2);
}

double contractHours(const Employee &e)
{
    return 5 * paidHours(shift(e.shift));
}

bool mustClockBreaks(const Employee &e)
{
    const auto &breaks = shift(e.shift).breaks;
    return std::any_of(breaks.cbegin(), breaks.cend(), [](const Break &b) { return b.clocked; });
}

const QList<Team> &teams()
{
    // The reader is a number, two spaces and a terminal name; homeTerminal() relies on the two
    // spaces. The final flag makes the team swap early and late shifts each week.
    static const QList<Team> all{
        {"ASM", "Assembly", "00111", "1  Main Gate", "ASM", true},
        {"PCK", "Packing", "00113", "1  Main Gate", "PCK", true},
        {"DSP", "Dispatch", "00120", "2  Dispatch Door", "DSP", false},
        {"MNT", "Maintenance", "00106", "1  Main Gate", "MNT", false},
        {"ADM", "Office", "00105", "5  Office", "ADM", false},
    };
    return all;
}

const Team &team(const QString &name)
{
    return byKey(teams(), &Team::name, name);
}

QString plannedShift(const Employee &e, const QDate &day)
{
    if (day.dayOfWeek() > 5)
        return QString();
    // The staff table holds for the current period, so a rotating team is on the other shift
    // whenever the distance in weeks is odd. Employee 00119, EARLY in period 12, is on LATE in
    // period 11: the remainder is then -1, which is why the test is against 0 and not for 1. Night
    // workers in such a team keep their shift.
    const bool swapped = team(e.team).rotates && (periodOf(day).number - currentPeriod().number) % 2 != 0;
    if (swapped && e.shift == QLatin1String("EARLY"))
        return QStringLiteral("LATE");
    if (swapped && e.shift == QLatin1String("LATE"))
        return QStringLiteral("EARLY");
    return e.shift;
}

namespace {

struct PlannedSaturday
{
    const char *clockNo;
    QDate day;
};

const QList<PlannedSaturday> &saturdays()
{
    // The dates must be Saturdays, because workedShift() consults this list on no other day.
    static const QList<PlannedSaturday> all{
        {"00102", {2001, 3, 17}}, {"00104", {2001, 3, 17}}, {"00110", {2001, 3, 17}},
        {"00108", {2001, 3, 24}}, {"00132", {2001, 3, 24}},
        {"00102", {2001, 3, 31}}, {"00107", {2001, 3, 31}}, {"00125", {2001, 3, 31}},
        {"00116", {2001, 4, 7}},  {"00119", {2001, 4, 7}},  {"00131", {2001, 4, 7}},
    };
    return all;
}

// Sunday call-outs, with the hours actually worked.
struct CallOut
{
    const char *clockNo;
    QDate day;
    QTime from;
    QTime to;
};

const QList<CallOut> &callOuts()
{
    static const QList<CallOut> all{
        {"00106", {2001, 3, 18}, {9, 0}, {11, 30}},
        {"00122", {2001, 3, 18}, {13, 0}, {18, 0}},
    };
    return all;
}

const CallOut *callOutOn(const Employee &e, const QDate &day)
{
    return onDay(callOuts(), e, day);
}

} // namespace

bool plannedSaturday(const Employee &e, const QDate &saturday)
{
    const auto &all = saturdays();
    return std::any_of(all.cbegin(), all.cend(), [&](const PlannedSaturday &s) {
        return e.clockNo == QLatin1String(s.clockNo) && s.day == saturday;
    });
}

// ---- Absence ---------------------------------------------------------------

const QList<AbsenceCode> &absenceCodes()
{
    static const QList<AbsenceCode> all{
        {"HOL", "Annual Holiday", "Full pay", "Holiday", true, "20  Holiday Pay", false, false},
        {"BH", "Bank Holiday", "Full pay", "-", true, "20  Holiday Pay", false, false},
        {"SIC", "Sickness - certificated", "Statutory", "Sickness", false, "22  SSP Days", true, false},
        {"SSC", "Sickness - self certified", "Statutory", "Sickness", false, "22  SSP Days", true, false},
        {"DOC", "Doctor / Dentist", "Full pay", "-", false, "01  Basic Pay", false, false},
        {"TRN", "Training off site", "Full pay", "-", true, "01  Basic Pay", false, false},
        {"JUR", "Jury service", "Unpaid", "-", true, "-", false, true},
        {"BRV", "Bereavement", "Full pay", "Compassionate", true, "01  Basic Pay", false, false},
        {"MAT", "Maternity", "Statutory", "-", true, "23  SMP", false, false},
        {"PAT", "Paternity", "Full pay", "-", true, "01  Basic Pay", false, false},
        {"LIU", "Day off in lieu", "Full pay", "Lieu hours", true, "01  Basic Pay", false, false},
        {"UAB", "Unauthorised absence", "Unpaid", "-", false, "30  Unpaid Leave", false, true},
    };
    return all;
}

const AbsenceCode &absenceCode(const QString &code)
{
    return byKey(absenceCodes(), &AbsenceCode::code, code);
}

const QList<Absence> &absences()
{
    static const QList<Absence> all{
        {"00119", "HOL", {2001, 3, 26}, {2001, 3, 28}, 3.0, "Family wedding"},
        {"00109", "HOL", {2001, 3, 22}, {2001, 3, 23}, 2.0, ""},
        {"00122", "SIC", {2001, 3, 22}, {2001, 3, 22}, 1.0, "Phoned in 07:30"},
        {"00126", "TRN", {2001, 3, 16}, {2001, 3, 16}, 1.0, "Fork-lift course"},
        {"00107", "HOL", {2001, 3, 15}, {2001, 3, 15}, 1.0, ""},
        {"00113", "HOL", {2001, 3, 14}, {2001, 3, 15}, 2.0, ""},
        {"00119", "SSC", {2001, 3, 13}, {2001, 3, 13}, 1.0, ""},
        {"00128", "UAB", {2001, 3, 12}, {2001, 3, 12}, 1.0, "No call, no show"},
        {"00119", "HOL", {2001, 3, 5}, {2001, 3, 9}, 5.0, ""},
        {"00119", "SIC", {2001, 1, 15}, {2001, 1, 16}, 2.0, ""},
        {"00119", "HOL", {2000, 12, 27}, {2000, 12, 29}, 3.0, ""},
        {"00119", "HOL", {2000, 10, 30}, {2000, 11, 2}, 4.0, ""},
        {"00119", "HOL", {2000, 9, 22}, {2000, 9, 22}, 1.0, ""},
        {"00119", "HOL", {2000, 8, 7}, {2000, 8, 11}, 5.0, ""},
        {"00119", "HOL", {2000, 6, 16}, {2000, 6, 16}, 0.5, "Half day"},
    };
    return all;
}

QString absenceOn(const Employee &e, const QDate &day)
{
    // Both ends of an absence count, but weekends inside it do not. If two absences cover the same
    // day, the one listed first wins.
    for (const Absence &a : absences()) {
        if (a.clockNo == e.clockNo && day >= a.from && day <= a.to && day.dayOfWeek() <= 5)
            return a.code;
    }
    return QString();
}

double absenceHoursPerDay(const Employee &e)
{
    return contractHours(e) / 5;
}

const QList<Override> &overrides()
{
    // The two numbers are basic hours and overtime, and they replace the day's clockings. The date
    // needs a planned shift, because weekResult() looks up the shift to find the overtime rule.
    static const QList<Override> all{
        {"00119", {2001, 3, 20}, 7.50, 1.50, "First aid course off site - no clockings"},
    };
    return all;
}

// ---- Clockings -------------------------------------------------------------

QString eventName(Event e)
{
    switch (e) {
    case Event::On:
        return QStringLiteral("Clock On");
    case Event::Off:
        return QStringLiteral("Clock Off");
    case Event::BreakOut:
        return QStringLiteral("Break Out");
    case Event::BreakIn:
        return QStringLiteral("Break In");
    }
    return QString();
}

namespace {

// Where a day went otherwise than the shift: a late start, a stay to finish
// a job (authorised overtime), leaving early, a break not clocked, or a
// clock-off forgotten and entered by hand.
struct Deviation
{
    const char *clockNo;
    QDate day;
    // An invalid time means no deviation: clockings() then makes up one near the shift's own start
    // or finish.
    QTime on = QTime();
    QTime off = QTime();
    bool authorised = false;
    bool noBreak = false;
    const char *byHand = nullptr; // the reason, when entered by hand
    QTime breakOut = QTime();
};

const QList<Deviation> &deviations()
{
    // The date is the working day, not the calendar day of the event: 07:01:44 for 00112 on 12
    // March ends a night shift and falls on the 13th. Times must suit the shift after rotation, so
    // 00131, EARLY in the staff table, arrives at 14:08:22 in period 11. Keep to one row per
    // employee and day, as deviationOn() returns the first.
    static const QList<Deviation> all{
        // Period 11, 12/03 - 18/03.
        {"00131", {2001, 3, 12}, {14, 8, 22}},
        {"00117", {2001, 3, 13}, {9, 12, 5}},
        {"00103", {2001, 3, 14}, {}, {}, false, true},
        {"00116", {2001, 3, 15}, {6, 4, 31}},
        {"00104", {2001, 3, 12}, {}, {15, 2, 40}, true},
        {"00104", {2001, 3, 14}, {}, {14, 41, 12}, true},
        {"00104", {2001, 3, 16}, {}, {15, 33, 9}, true},
        {"00106", {2001, 3, 13}, {}, {18, 5, 30}, true},
        {"00112", {2001, 3, 12}, {}, {7, 1, 44}, true},
        {"00112", {2001, 3, 15}, {}, {7, 34, 2}, true},
        {"00114", {2001, 3, 13}, {}, {7, 16, 50}, true},
        {"00114", {2001, 3, 15}, {}, {6, 47, 18}, true},
        {"00120", {2001, 3, 14}, {}, {23, 3, 11}, true},
        {"00120", {2001, 3, 15}, {}, {23, 20, 40}, true},
        {"00127", {2001, 3, 16}, {}, {8, 5, 26}, true},
        {"00129", {2001, 3, 16}, {}, {14, 0, 12}, true},
        // Period 12 so far.
        {"00110", {2001, 3, 19}, {14, 6, 48}},
        {"00103", {2001, 3, 20}, {14, 5, 20}, {}, false, true},
        {"00108", {2001, 3, 20}, {14, 9, 3}},
        {"00108", {2001, 3, 21}, {}, {22, 0}, false, false, "Forgot to clock off"},
        {"00116", {2001, 3, 21}, {14, 11, 37}},
        {"00125", {2001, 3, 21}, {14, 4, 10}},
        {"00124", {2001, 3, 21}, {22, 4, 29}},
        {"00115", {2001, 3, 22}, {6, 7, 15}},
        {"00131", {2001, 3, 22}, {6, 12, 37}},
        {"00130", {2001, 3, 22}, {9, 4, 40}},
        {"00117", {2001, 3, 22}, {10, 38, 40}},
        {"00129", {2001, 3, 22}, {}, {10, 36, 5}, true},
    };
    return all;
}

const Deviation *deviationOn(const Employee &e, const QDate &day)
{
    return onDay(deviations(), e, day);
}

const Override *overrideOn(const Employee &e, const QDate &day)
{
    return onDay(overrides(), e, day);
}

// Employees who were due and did not come, with nothing booked.
bool noShow(const Employee &e, const QDate &day)
{
    return e.clockNo == QLatin1String("00121") && day == QDate(2001, 3, 22);
}

// A small, steady spread of minutes and seconds, so that clockings look
// like people and come out the same every time the pictures are made.
int spread(const Employee &e, const QDate &day, int salt)
{
    // The salt gives each use its own number for the same employee and day. The sum is about
    // 2.6e11 and needs the 64 bits. The result lies between 0 and 1000002, so callers can take a
    // remainder without minding the sign. Changing a constant here moves the invented clockings in
    // the pictures.
    const qint64 n = e.clockNo.toLongLong() * 7919 + day.toJulianDay() * 104729 + salt * 15485863;
    return int((n ^ (n >> 7)) % 1000003);
}

QString homeTerminal(const Employee &e)
{
    const QString reader = team(e.team).reader;
    return reader.mid(reader.indexOf(QLatin1String("  ")) + 2);
}

// The shift worked on a day: the planned one, a Saturday morning, or a
// Sunday call-out (as "CALL").
QString workedShift(const Employee &e, const QDate &day)
{
    // An empty result means no work that day. CALL is not in shifts(), so callers have to test for
    // it before they call shift().
    if (day.dayOfWeek() == 6)
        return plannedSaturday(e, day) ? QStringLiteral("SATAM") : QString();
    if (day.dayOfWeek() == 7)
        return callOutOn(e, day) ? QStringLiteral("CALL") : QString();
    return plannedShift(e, day);
}

bool happened(const QDate &date, const QTime &time)
{
    return date < today() || (date == today() && time <= now());
}

} // namespace

// Builds the events of one working day in the order on, breaks, off. Events after midnight on a
// night shift still belong to the day the shift began but carry the next date. The list is empty
// for a day without a shift, with an absence, an override or a no-show, and it stops short for a
// shift still under way.
QList<Clocking> clockings(const Employee &e, const QDate &day)
{
    QList<Clocking> out;
    const QString worked = workedShift(e, day);
    if (worked.isEmpty() || !absenceOn(e, day).isEmpty() || overrideOn(e, day) || noShow(e, day))
        return out;
    const QString terminal = homeTerminal(e);
    const auto add = [&](const QTime &t, bool nextDay, Event ev, const QString &where) {
        const QDate when = nextDay ? day.addDays(1) : day;
        if (happened(when, t))
            out.append({e.clockNo, day, when, t, ev, where});
    };
    if (worked == QLatin1String("CALL")) {
        const CallOut *c = callOutOn(e, day);
        add(c->from, false, Event::On, terminal);
        add(c->to, false, Event::Off, terminal);
        return out;
    }
    const Shift &s = shift(worked);
    const Deviation *d = deviationOn(e, day);
    // 4 to 14 minutes before the start, moved later by up to 59 seconds, so an invented clock-on
    // is more than 3 minutes early and never late.
    const int early = 4 + spread(e, day, 1) % 11;
    const QTime on = d && d->on.isValid()
                         ? d->on
                         : s.start.addSecs(-early * 60 + spread(e, day, 2) % 60);
    add(on, false, Event::On, terminal);
    // An invented clock-off comes less than five minutes after the finish, so it neither counts as
    // leaving early nor adds overtime.
    const QTime off = d && d->off.isValid() ? d->off : s.finish.addSecs((spread(e, day, 3) % 5) * 60 + spread(e, day, 4) % 60);
    for (const Break &b : s.breaks) {
        if (!b.clocked || (d && d->noBreak))
            continue;
        // Staggered through the canteen, never starting after the latest the
        // shift allows nor running over the break's length.
        const int window = s.code == QLatin1String("EARLY") ? earliestBreakStart(s).secsTo(latestBreakStart(s)) / 60 : 3;
        const QTime earliest = s.code == QLatin1String("EARLY") ? earliestBreakStart(s) : b.from;
        const QTime out = earliest.addSecs((spread(e, day, 5) % window) * 60 + spread(e, day, 6) % 60);
        // For a 30-minute break this is 28 or 29 minutes and up to 49 seconds.
        const QTime back = out.addSecs((b.minutes() - 1 - spread(e, day, 7) % 2) * 60 + spread(e, day, 8) % 50);
        // Nobody clocks a break after going home.
        if (d && d->off.isValid() && d->off < out && !s.spansMidnight())
            continue;
        // A break at 02:00 on a shift that began at 22:00 falls on the next date; one at 23:00
        // does not.
        const bool overnight = s.spansMidnight() && out < s.start;
        add(out, overnight, Event::BreakOut, QStringLiteral("Canteen"));
        add(back, overnight, Event::BreakIn, QStringLiteral("Canteen"));
    }
    const bool offNextDay = s.spansMidnight() && off < s.start;
    if (d && d->byHand) {
        // Appended directly instead of through add(), because it carries the user and the reason;
        // a filled enteredBy is what dayResult() and clockingsOn() recognise it by.
        Clocking c{e.clockNo, day, day, off, Event::Off, QStringLiteral("Manual"), User, QString::fromLatin1(d->byHand)};
        out.append(c);
    } else {
        add(off, offNextDay, Event::Off, terminal);
    }
    return out;
}

// Collects what the terminals recorded on one calendar date. The day before is searched too,
// because a night shift that began then clocks its end on this date. Entries made by hand are left
// out. The sort compares times alone, as the dates are all equal, and is stable so that equal
// times keep the staff order.
QList<Clocking> clockingsOn(const QDate &date)
{
    QList<Clocking> out;
    for (const Employee &e : staff()) {
        for (const QDate &day : {date.addDays(-1), date}) {
            for (const Clocking &c : clockings(e, day)) {
                if (c.date == date && c.enteredBy.isEmpty())
                    out.append(c);
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Clocking &a, const Clocking &b) { return a.time < b.time; });
    return out;
}

namespace {

// Minutes from the working day's midnight, running past 24:00 for a night.
int minuteOf(const QDate &day, const QDate &date, const QTime &t)
{
    // 06:00 on the day after gives 1440 + 360 = 1800, so times of a night can be compared and
    // subtracted directly. Seconds are dropped.
    return int(day.daysTo(date)) * 24 * 60 + t.msecsSinceStartOfDay() / 60000;
}

int overlap(int from, int to, int a, int b)
{
    return std::max(0, std::min(to, b) - std::max(from, a));
}

} // namespace

// Works out one day in order of precedence: a booked absence, an override, a day without a shift,
// a no-show, and last the clockings. Each early return leaves the later fields at their defaults.
// worked is set by an override or a finished day only; someone who has clocked on but not off has
// the lateness filled in and no hours.
DayResult dayResult(const Employee &e, const QDate &day)
{
    DayResult r;
    r.shift = workedShift(e, day);
    r.absence = absenceOn(e, day);
    if (!r.absence.isEmpty()) {
        r.absenceHours = absenceHoursPerDay(e);
        return r;
    }
    if (const Override *o = overrideOn(e, day)) {
        r.worked = true;
        r.hours = o->basic;
        r.extra = o->overtime;
        return r;
    }
    if (r.shift.isEmpty())
        return r;
    if (noShow(e, day)) {
        r.noShow = true;
        return r;
    }
    const QList<Clocking> all = clockings(e, day);
    const auto find = [&](Event ev) {
        return std::find_if(all.cbegin(), all.cend(), [&](const Clocking &c) { return c.event == ev; });
    };
    const auto on = find(Event::On);
    const auto off = find(Event::Off);
    if (on == all.cend())
        return r; // not due yet
    r.clockedOn = on->time;
    if (r.shift != QLatin1String("CALL")) {
        r.minutesLate = minutesLate(shift(r.shift), on->time);
        r.late = countsAsLate(r.minutesLate);
    }
    if (off == all.cend())
        return r; // under way
    r.worked = true;
    r.byHand = !off->enteredBy.isEmpty();
    if (r.shift == QLatin1String("CALL")) {
        const int worked = minuteOf(day, off->date, off->time) - minuteOf(day, on->date, on->time);
        // A short call-out is raised to the minimum. The time goes into extra, not hours, and
        // weekResult() books it in a column of its own.
        r.extra = std::max(worked, CallOutMinimumMinutes) / 60.0;
        return r;
    }
    const Shift &s = shift(r.shift);
    const Deviation *d = deviationOn(e, day);
    r.authorised = d && d->authorised;
    const int start = s.start.msecsSinceStartOfDay() / 60000;
    const int finish = start + s.spanMinutes();
    const int from = std::max(start, minuteOf(day, on->date, paidFrom(s, on->time)));
    const int clockedOff = minuteOf(day, off->date, off->time);
    int to = finish;
    if (clockedOff < finish) {
        r.leftEarly = true;
        // Rounded down to the shift's step: 00129 leaving at 14:00:12 on 16 March is paid up to
        // minute 840. From 480 that is 360 minutes, less 30 for lunch, so 5.5 hours.
        to = clockedOff / s.roundingMinutes * s.roundingMinutes;
    } else if (r.authorised) {
        // Overtime counts in full quarter hours, whatever the shift's own step, and the integer
        // division has to come first: off at 15:33 after a 14:00 finish is 93 minutes, cut to 90,
        // so 1.5 hours. Staying on without authorisation earns nothing.
        r.extra = (clockedOff - finish) / 15 * 15 / 60.0;
    }
    int paid = std::max(0, to - from);
    for (const Break &b : s.breaks) {
        if (b.paid)
            continue;
        // A break earlier on the clock than the start is after midnight: 02:00 on the night shift
        // is 120, moved to 1560.
        int bFrom = b.from.msecsSinceStartOfDay() / 60000;
        if (bFrom < start)
            bFrom += 24 * 60;
        // The set length comes off whether or not the break was clocked, unless pay ends before
        // the break begins.
        if (bFrom < to)
            paid -= b.minutes();
    }
    const bool clockedBreaks = std::any_of(s.breaks.cbegin(), s.breaks.cend(), [](const Break &b) { return b.clocked; });
    r.missingBreak = clockedBreaks && !r.leftEarly && find(Event::BreakOut) == all.cend();
    r.hours = paid / 60.0;
    // Night hours run from 22:00 to 06:00, minutes 1320 to 1800. A full night shift overlaps by
    // 480 and loses its 30-minute meal below, leaving 7.5 hours. Overtime in extra is not
    // included, since the range stops at the shift's finish.
    int night = overlap(from, to, 22 * 60, 30 * 60);
    for (const Break &b : s.breaks) {
        int bFrom = b.from.msecsSinceStartOfDay() / 60000;
        if (bFrom < start)
            bFrom += 24 * 60;
        // Only the part of a break inside both the paid time and the night window comes off, so
        // the 18:00 meal of a late shift takes nothing away.
        if (!b.paid)
            night -= overlap(bFrom, bFrom + b.minutes(), std::max(from, 22 * 60), std::min(to, 30 * 60));
    }
    r.nightHours = night / 60.0;
    return r;
}

const QList<BonusScheme> &bonusSchemes()
{
    static const QList<BonusScheme> all{
        {"WEEKLY", "Full attendance in the week", 15.00, "Week"},
        {"MONTHLY", "No lateness in the month", 40.00, "Month"},
        {"NIGHTS", "Night shift punctuality", 10.00, "Week"},
        {"TEAM", "Team cover target met", 25.00, "Period"},
    };
    return all;
}

const BonusScheme &bonusScheme(const QString &code)
{
    return byKey(bonusSchemes(), &BonusScheme::code, code);
}

// Adds up the dayResult() of each day in the period and decides the bonus on the way. The day
// lists get one entry per day, index 0 being Monday, also for days without work. Of the notes,
// lost and exception keep the first cause of the week, while atRisk is overwritten and keeps the
// latest.
WeekResult weekResult(const Employee &e, const Period &p)
{
    WeekResult w;
    // The period starts on a Monday, so there is a planned shift to look up; a weekend day would
    // give an empty code.
    w.bonusScheme = shift(plannedShift(e, p.from)).bonus;
    double weekly = 0; // hours towards the weekly overtime threshold
    int lateCount = 0;
    QString lost;
    QString atRisk;
    for (QDate day = p.from; day <= p.to; day = day.addDays(1)) {
        const DayResult d = dayResult(e, day);
        double basic = 0, ot15 = 0, ot20 = 0;
        const QString when = dayMonth(day);
        if (d.late) {
            ++lateCount;
            const QString late = QStringLiteral("Late %1 min %2").arg(d.minutesLate).arg(when);
            // One lateness beyond the grace loses the bonus, as does one late arrival more than
            // allowed; anything milder is a warning.
            if (d.minutesLate > GraceMinutes || lateCount > LateArrivalsAllowed) {
                if (lost.isEmpty())
                    lost = late;
            } else {
                atRisk = late + QStringLiteral(" (1 allowed)");
            }
            if (w.exception.isEmpty())
                w.exception = QStringLiteral("Late ") + when;
        }
        if (d.worked) {
            // Call-outs and Saturday mornings are overtime in full and do not count towards the
            // weekly threshold.
            if (d.shift == QLatin1String("CALL")) {
                ot20 = d.extra;
            } else if (d.shift == QLatin1String("SATAM")) {
                ot15 = d.hours + d.extra;
            } else if (shift(d.shift).overtime == QLatin1String("OT-DAY")) {
                basic = std::min(d.hours + d.extra, DailyOvertimeAfter);
                ot15 = d.hours + d.extra - basic;
            } else {
                const double worked = d.hours + d.extra;
                // Days fill the weekly threshold in order. With 2 hours left below it and 8
                // worked, 2 are basic and 6 overtime; once it is passed the difference is
                // negative, the clamp gives 0 and the whole day is overtime. Hours of absence do
                // not fill it.
                basic = std::clamp(WeeklyOvertimeAfter - weekly, 0.0, worked);
                ot15 = worked - basic;
                weekly += worked;
            }
            w.nightPremium += d.nightHours;
            if (d.missingBreak) {
                if (lost.isEmpty())
                    lost = QStringLiteral("No break clocked ") + when;
                if (w.exception.isEmpty())
                    w.exception = QStringLiteral("No break ") + when;
            }
            if (d.byHand) {
                if (lost.isEmpty())
                    lost = QStringLiteral("Clock off missed ") + when;
                if (w.exception.isEmpty())
                    w.exception = QStringLiteral("Clock off ") + when;
            }
        } else if (!d.absence.isEmpty()) {
            const AbsenceCode &code = absenceCode(d.absence);
            // Each absence adds to the total and to one more figure: sickness in days, the rest in
            // hours. Training takes whatever the other tests leave, TRN and DOC among others.
            w.absence += d.absenceHours;
            if (code.sickness)
                w.sickDays += 1;
            else if (code.unpaid)
                w.unpaid += d.absenceHours;
            else if (code.code == QLatin1String("HOL") || code.code == QLatin1String("BH"))
                w.holiday += d.absenceHours;
            else
                w.training += d.absenceHours;
            // Independent of pay: jury service is unpaid yet keeps the bonus, while a doctor's
            // visit on full pay loses it.
            if (!code.keepsBonus) {
                const QString reason = (code.sickness ? QStringLiteral("Sick ") : QStringLiteral("Absent ")) + when;
                if (lost.isEmpty())
                    lost = reason;
                if (w.exception.isEmpty())
                    w.exception = reason;
            }
        } else if (d.noShow) {
            atRisk = QStringLiteral("Not in %1, not booked").arg(when);
            if (w.exception.isEmpty())
                w.exception = QStringLiteral("Not in ") + when;
        }
        w.basic += basic;
        w.overtime15 += ot15;
        w.overtime20 += ot20;
        w.dayBasic.append(basic);
        w.dayOt15.append(ot15);
        w.dayOt20.append(ot20);
        w.dayWorked.append(d.worked ? d.hours + d.extra : 0);
        w.dayShift.append(d.shift);
    }
    if (w.bonusScheme.isEmpty()) {
        w.bonusStatus = QStringLiteral("-");
    } else if (!lost.isEmpty()) {
        w.bonusStatus = QStringLiteral("Lost");
        w.bonusReason = lost;
    } else {
        // While the week is running a warning shows as At risk; once it is over, a warning that
        // never became a loss turns into Qualifies, with the reason kept. The amount is set in
        // both cases.
        const bool over = canClose(p, today());
        w.bonus = bonusScheme(w.bonusScheme).amount;
        w.bonusStatus = !over && !atRisk.isEmpty() ? QStringLiteral("At risk") : QStringLiteral("Qualifies");
        w.bonusReason = atRisk;
    }
    return w;
}

// Goes day by day and through the staff table within each day, which sets the order of the list.
// Days after today() are skipped, so a later period yields an empty list. One employee can have
// several lines for one day.
QList<Exception> exceptions(const Period &p)
{
    QList<Exception> out;
    for (QDate day = p.from; day <= std::min(p.to, today()); day = day.addDays(1)) {
        for (const Employee &e : staff()) {
            const DayResult d = dayResult(e, day);
            if (d.byHand)
                out.append({day, e.clockNo, QStringLiteral("missing clock off (entered by hand)")});
            if (d.late)
                out.append({day, e.clockNo, QStringLiteral("late %1 minutes").arg(d.minutesLate)});
            if (d.missingBreak)
                out.append({day, e.clockNo, QStringLiteral("no break clocked")});
            if (d.noShow)
                out.append({day, e.clockNo, QStringLiteral("not in, no absence booked")});
        }
    }
    return out;
}

QList<LateArrival> lateArrivals(const Period &p)
{
    QList<LateArrival> out;
    for (QDate day = p.from; day <= std::min(p.to, today()); day = day.addDays(1)) {
        for (const Employee &e : staff()) {
            const DayResult d = dayResult(e, day);
            if (d.late)
                out.append({e.clockNo, day, d.clockedOn, d.minutesLate});
        }
    }
    return out;
}

const QList<WorkCode> &workCodes()
{
    static const QList<WorkCode> all{
        {"ASM", "Assembly - line 1", "Production", "CC100", 18.50, true},
        {"ASM2", "Assembly - line 2", "Production", "CC101", 18.50, true},
        {"PCK", "Packing", "Warehouse", "CC200", 15.00, true},
        {"DSP", "Dispatch and loading", "Warehouse", "CC210", 16.00, true},
        {"MNT", "Planned maintenance", "Engineering", "CC300", 24.00, true},
        {"BRK", "Breakdown repairs", "Engineering", "CC301", 28.00, true},
        {"QC", "Quality control", "Production", "CC110", 20.00, true},
        {"TRN", "Training", "Personnel", "CC400", 0.00, true},
        {"CLN", "Cleaning", "Site", "CC500", 12.00, true},
        {"ADM", "Office administration", "Office", "CC600", 14.00, true},
        {"J1043", "Job 1043 - Halden Marine", "Contracts", "CC700", 32.00, true},
        {"J1051", "Job 1051 - Northgate Pumps", "Contracts", "CC700", 32.00, true},
        {"J0987", "Job 987 - Ashby Foods", "Contracts", "CC700", 30.00, false},
    };
    return all;
}

QString workCodeOf(const Employee &e)
{
    // The fitters on the customer's job book to it all week.
    if (e.clockNo == QLatin1String("00106") || e.clockNo == QLatin1String("00129"))
        return QStringLiteral("J1043");
    return team(e.team).workCode;
}

// Every terminal that reads badges reads the printed barcode badges.
const QList<Terminal> &terminals()
{
    static const QList<Terminal> all{
        {1, "Main Gate", true, "Reception entrance", "Barcode badge", "COM1  9600", "On and off"},
        {2, "Dispatch Door", true, "Goods out", "Barcode badge", "COM2  9600", "On and off"},
        {3, "Canteen", true, "Canteen", "Barcode badge", "COM3  9600", "Breaks"},
        {4, "Yard Gate", false, "Rear yard", "Barcode badge", "COM4  4800", "On and off", {8, 17, 40}},
        {5, "Office", true, "First floor office", "Keypad and barcode", "Network 192.168.1.40", "On and off"},
    };
    return all;
}

namespace {

// Seconds into each poll cycle at which the terminal is polled.
int pollOffset(const Terminal &t)
{
    int before = 0;
    for (const Terminal &other : terminals())
        before += other.online && other.number < t.number ? 1 : 0;
    // Two online terminals share each second: with number 4 offline, 1 and 2 get 0, while 3 and 5
    // get 1, since 2 / 2 and 3 / 2 are both 1.
    return before / 2;
}

int secondOf(const QTime &t)
{
    return t.msecsSinceStartOfDay() / 1000;
}

} // namespace

QTime lastPoll(const Terminal &t)
{
    if (!t.online)
        return t.lastAnswered;
    const int offset = pollOffset(t);
    // The latest moment not after now() that lies offset seconds into a cycle counted from
    // midnight. If the cycle were 30 seconds, offset 1 at 10:42:17 would give 10:42:01.
    return QTime(0, 0).addSecs((secondOf(now()) - offset) / PollSeconds * PollSeconds + offset);
}

QTime pollAfter(const Terminal &t, const QTime &swipe)
{
    const int offset = pollOffset(t);
    // One cycle beyond the last poll, so a swipe in the very second of a poll waits for the next
    // one.
    return QTime(0, 0).addSecs((secondOf(swipe) - offset) / PollSeconds * PollSeconds + PollSeconds + offset);
}

// ---- Users -----------------------------------------------------------------

// Staff sign in at their desk some minutes after clocking on; Joe, who is
// not on the clock, before this morning's period end, and the gatehouse PC
// half an hour before the early shift.
const QList<Account> &accounts()
{
    // The last two numbers are days back and minutes. With a clock number the minutes count from
    // that day's clock-on, without one from midnight, so 8 * 60 + 12 is 08:12. An employee must
    // have clocked on that day, or the assertion in lastSignIn() fails.
    static const QList<Account> all{
        {"JOE", "Joe Marsden", "", true, 0, 8 * 60 + 12},
        {"SARAH", "Sarah Ellison", "00105", false, 1, 489},
        {"WAYNE", "Wayne Turner", "00120", true, 1, 12},
        {"DEBBIE", "Deborah Quinn", "00117", false, 2, 43},
        {"GARY", "Gary Fletcher", "00106", false, 3, 13},
        {"GATE", "Gatehouse PC", "", false, 0, 5 * 60 + 30},
    };
    return all;
}

QDateTime lastSignIn(const Account &a)
{
    const QDate day = today().addDays(-a.daysBack);
    if (a.clockNo.isEmpty())
        return QDateTime(day, QTime(0, 0).addSecs(a.minutes * 60));
    const DayResult worked = dayResult(employee(a.clockNo), day);
    Q_ASSERT(worked.clockedOn.isValid());
    const QTime at = worked.clockedOn.addSecs(a.minutes * 60);
    return QDateTime(day, QTime(at.hour(), at.minute()));
}

// ---- Backups ---------------------------------------------------------------

QList<Backup> backups()
{
    // The afternoons they were taken, newest first; this morning's came
    // straight after the payroll update, and Christmas week's before the
    // site closed early.
    static const QTime taken[BackupsKept]{
        // One time per backup, the newest at index 0. Raising BackupsKept without adding times
        // would leave invalid ones at the end.
        BackedUpAt, {16, 45}, {16, 30}, {17, 5},  {16, 50}, {16, 40}, {16, 35}, {16, 55}, {16, 30}, {16, 25},
        {16, 45},   {17, 10}, {12, 30}, {16, 40}, {16, 35}, {16, 50}, {16, 45}, {16, 30}, {16, 40}, {16, 55},
    };
    // Some weeks Sarah takes the backup for Joe, and about once a month it
    // goes to floppy disks to be kept off site.
    static const QList<int> bySarah{9, 6, 2, -3, -7};
    static const QList<int> onFloppy{8, 3, -1, -5};
    QList<Backup> out;
    const int newest = periodToClose().number;
    for (int i = 0; i < BackupsKept; ++i) {
        const Period p = period(newest - i);
        // The data grows by the week, and the clock events of the old year
        // were archived once it was over.
        const int size = p.number >= 1 ? 858 + 14 * p.number : 1210 + 16 * p.number;
        // Sizes by the formula above: period 11 comes to 858 + 154 = 1012, period 1 to 872 and
        // period 0 to 1210, the drop being the archived events.
        out.append({closedOn(p), taken[i], p, onFloppy.contains(p.number), size,
                    bySarah.contains(p.number) ? QStringLiteral("Sarah") : User});
    }
    return out;
}

} // namespace sample
