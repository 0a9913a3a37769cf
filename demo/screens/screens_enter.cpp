// The screens of the Enter menu: employees, clockings, their correction and
// calculation, absence, the transfer to payroll and the period end.

#include "screens.h"

#include "classiclook.h"
#include "kit.h"
#include "sampledata.h"
#include "screenframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QDate>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QHash>
#include <QSet>

#include <algorithm>

using namespace kit;

namespace screens {

// Regions the captions of option 2 point at:
//   list     the employee list, left
//   details  the employee's record, upper right
//   ticks    the record's tick boxes, under its fields
//   team     the team and its members, lower right
//   commands the buttons the caption names, along the foot
void employees(ScreenFrame &f)
{
    f.caption("list", 5, "Every employee is on this one list. Type a few#"
               "letters of a name or clock number and ORLIMO#"
               "finds them at once, or show one team at a time.");
    f.caption("details", 6, "Each record holds all that attendance needs:#"
               "badge, team, shift pattern, pay type and hours,#"
               "and the payroll reference that links the#"
               "employee to Orlimo Plus.");
    f.caption("ticks", 5, "Tick boxes decide who is paid overtime, who can#"
               "earn the attendance bonus and who must clock#"
               "breaks. ORLIMO applies the rules from then on.");
    f.caption("team", 5, "Teams gather employees under a supervisor and a#"
               "home terminal, so a new starter is set up in#"
               "seconds and team reports need no extra work.");
    f.caption("commands", 5, "New starts a record and Save keeps it. Find#"
               "goes straight to an employee, and Print lists#"
               "the whole staff or one team.");

    constexpr QRect List{8, 76, 330, 496};
    constexpr QRect Details{346, 76, 606, 296};
    constexpr QRect Ticks{358, 288, 480, 18};
    constexpr QRect Team{346, 378, 606, 194};
    constexpr QRect Buttons{8, 580, 944, 26};
    // Rows the employee list shows before it scrolls; the space under it
    // holds the head count.
    constexpr int ListRows = 20;

    QGroupBox *list = group(f, "list", "Employees", List);
    Form find(list, 2);
    // The whole staff, in clock-number order, with nothing typed in Find.
    find.add("Find:", edit("", 90)).add("Team:", combo("All teams", 100));
    Rows rows;
    int chosen = 0;
    QStringList teams;
    for (const auto &e : sample::staff()) {
        if (e.clockNo == QLatin1String("00104"))
            chosen = int(rows.size());
        rows.append({e.clockNo, sample::fullName(e), e.team});
        if (!teams.contains(e.team))
            teams.append(e.team);
    }
    QTableWidget *staffList = table({"Clock No", "Name", "Team"}, rows, {62, 140}, "LLL", chosen);
    staffList->setFixedHeight(20 + ListRows * RowHeight + 2);
    find.add(staffList, 0);
    staffList->setObjectName(QStringLiteral("staff"));
    find.add(countOf(note(QStringLiteral("%1 employees in %2 teams").arg(rows.size()).arg(teams.size())), "staff", 0,
                     "*"),
             0);
    find.finish();

    QGroupBox *details = group(f, "details", "Employee Details", Details);
    Form d(details, 2, 80);
    d.add("Clock No:", edit("00104", 70)).add("Badge No:", edit("400104", 70));
    d.add("Surname:", edit("Dawson", 170)).add("Forename(s):", edit("Michael James", 170));
    d.add("Team:", combo("Dispatch", 170)).add("Department:", combo("Warehouse", 170));
    d.add("Shift Pattern:", combo("EARLY  06:00 - 14:00", 170)).add("Pay Type:", combo("Hourly", 170));
    d.add("Start Date:", edit("14/06/1996", 80)).add("Leave Date:", edit("__/__/____", 80));
    d.add("Basic Rate:", number("6.85", 60)).add("Contract Hrs:", number("39.00", 60));
    d.add("Payroll Ref:", edit("DAW004", 80)).add("Work Code:", combo("DSP  Dispatch", 170));
    d.finish();
    f.place(hbox({check("Overtime paid", true), check("Attendance bonus", true),
                  check("Must clock breaks", false), check("Supervisor", false)}, 18), Ticks);
    f.markRegion("ticks", Ticks);

    QGroupBox *team = group(f, "team", "Team", Team);
    Form t(team, 3, 60);
    t.add("Team:", combo("DSP  Dispatch", 110)).add("Supervisor:", combo("Turner, Wayne", 110));
    t.add("Reader:", combo("2  Dispatch Door", 120));
    Rows members;
    for (const auto &e : sample::staff()) {
        if (e.team != QLatin1String("Dispatch"))
            continue;
        const QString starts = e.shift == QLatin1String("NIGHT") ? "22:00"
                             : e.shift == QLatin1String("LATE")  ? "14:00"
                                                                 : "06:00";
        members.append({e.clockNo, sample::fullName(e), e.shift, starts, "39.00"});
    }
    auto *m = table({"Clock No", "Team Member", "Shift", "Starts", "Contract Hrs"}, members,
                    {70, 190, 80, 70}, "LLLCR", 0);
    t.fill(m);
    t.finish();

    buttons(f, "buttons", Buttons, {"&New", "&Save", "&Delete", "&Find", "&Print", "Clos&e"}, 1);
    f.markRegion("commands", buttonSpan(Buttons, 6, 0, 4));
}

namespace {

const QColor PaleYellow(255, 255, 192);

// A sunken panel that shows the time in large figures.
QLCDNumber *clockDisplay(const QString &time)
{
    auto *lcd = new QLCDNumber(8);
    lcd->setSegmentStyle(QLCDNumber::Filled);
    lcd->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lcd->setLineWidth(2);
    lcd->display(time);
    lcd->setAutoFillBackground(true);
    QPalette p = lcd->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0, 255, 0));
    p.setColor(QPalette::Light, QColor(0, 255, 0));
    p.setColor(QPalette::Dark, QColor(0, 96, 0));
    lcd->setPalette(p);
    return lcd;
}

} // namespace

namespace {

// One clocking of the day at a terminal.
struct Clocking
{
    QString time;
    QString clockNo;
    QString event;
    QString terminal;
    QString status;
};

// The day so far, earliest first: the night shift going home, the early,
// day and office shifts coming in, and the morning breaks. Everything the
// clocking screen counts is counted from these.
QList<Clocking> clockingsToday()
{
    return {
        {"05:58:31", "00112", "Clock Off", "Main Gate", "On time"},
        {"05:59:02", "00114", "Clock Off", "Main Gate", "On time"},
        {"05:59:40", "00118", "Clock Off", "Main Gate", "On time"},
        {"06:00:12", "00124", "Clock Off", "Main Gate", "On time"},
        {"06:00:55", "00127", "Clock Off", "Dispatch Door", "On time"},
        {"05:41:09", "00101", "Clock On", "Main Gate", "On time"},
        {"05:44:26", "00102", "Clock On", "Main Gate", "On time"},
        {"05:47:50", "00104", "Clock On", "Dispatch Door", "On time"},
        {"05:49:13", "00111", "Clock On", "Main Gate", "On time"},
        {"05:51:38", "00113", "Clock On", "Main Gate", "On time"},
        {"05:52:04", "00119", "Clock On", "Main Gate", "On time"},
        {"05:53:47", "00123", "Clock On", "Main Gate", "On time"},
        {"05:56:20", "00126", "Clock On", "Main Gate", "On time"},
        {"06:07:15", "00115", "Clock On", "Dispatch Door", "Late 7 min"},
        {"06:12:37", "00131", "Clock On", "Main Gate", "Late 12 min"},
        {"07:52:44", "00106", "Clock On", "Main Gate", "On time"},
        {"07:55:18", "00129", "Clock On", "Main Gate", "On time"},
        {"08:51:02", "00105", "Clock On", "Office", "On time"},
        {"09:03:40", "00130", "Clock On", "Office", "Late 4 min"},
        {"10:00:21", "00111", "Break Out", "Canteen", ""},
        {"10:00:48", "00101", "Break Out", "Canteen", ""},
        {"10:01:05", "00102", "Break Out", "Canteen", ""},
        {"10:01:37", "00123", "Break Out", "Canteen", ""},
        {"10:10:05", "00126", "Break Out", "Canteen", ""},
        {"10:11:50", "00119", "Break Out", "Canteen", ""},
        {"10:12:33", "00113", "Break Out", "Canteen", ""},
        {"10:28:10", "00123", "Break In", "Canteen", "On time"},
        {"10:29:44", "00102", "Break In", "Canteen", "On time"},
        {"10:30:02", "00101", "Break In", "Canteen", "On time"},
        {"10:30:15", "00111", "Break In", "Canteen", "On time"},
        {"10:31:27", "00104", "Break Out", "Canteen", ""},
        {"10:32:58", "00115", "Break Out", "Canteen", ""},
        {"10:35:11", "00131", "Break Out", "Canteen", ""},
        {"10:36:05", "00129", "Clock Off", "Main Gate", "Left early (authorised)"},
        {"10:38:40", "00117", "Clock On", "Office", "Late 98 min"},
        {"10:40:37", "00126", "Break In", "Canteen", "On time"},
        {"10:41:10", "00119", "Break In", "Canteen", "On time"},
        {"10:41:52", "00113", "Break In", "Canteen", "On time"},
    };
}

const sample::Employee &employee(const QString &clockNo)
{
    const auto &staff = sample::staff();
    return *std::find_if(staff.cbegin(), staff.cend(), [&](const sample::Employee &e) { return e.clockNo == clockNo; });
}

QString shiftStart(const QString &shift)
{
    if (shift == QLatin1String("EARLY"))
        return QStringLiteral("06:00");
    if (shift == QLatin1String("DAYS"))
        return QStringLiteral("08:00");
    if (shift == QLatin1String("OFFICE"))
        return QStringLiteral("09:00");
    if (shift == QLatin1String("LATE"))
        return QStringLiteral("14:00");
    return QStringLiteral("22:00");
}

} // namespace

// Regions the captions of option 3 point at:
//   clock    the time now, upper left
//   onsite   the head count on site, left
//   readers  the clocking terminals and their state, lower left
//   log      the live clocking log, right
//   buttons  the command buttons, bottom right
void clockingOnOff(ScreenFrame &f)
{
    f.caption("log", 6, "Every badge swiped at any terminal appears here#"
               "the moment it happens: who, when, where, and#"
               "whether they were on time. No more clock cards#"
               "to collect and add up.");
    f.caption("log", 5, "Late arrivals are flagged in red as they happen,#"
               "so supervisors can act today, not when the#"
               "timesheets arrive next week.");
    f.caption("onsite", 5, "At a glance: how many are expected, on site, on#"
               "break, late or absent. A fire roll call or a#"
               "cover check takes seconds.");
    f.caption("readers", 5, "ORLIMO watches every clocking terminal. One that#"
               "goes offline is shown at once, and it keeps its#"
               "swipes until the link is back.");
    f.caption("commands", 5, "Pause the log, see who is in, print the day, or#"
               "go straight to Edit Clock Events to put a#"
               "mistake right.");

    constexpr QRect Clock{8, 76, 250, 112};
    constexpr QRect OnSite{8, 194, 250, 254};
    constexpr QRect Readers{8, 454, 250, 152};
    constexpr QRect Log{266, 76, 686, 496};
    constexpr QRect Buttons{266, 580, 686, 26};
    // The log shows the latest clockings and scrolls back to the start of
    // the day; the space under it is the log's own.
    constexpr int LogRows = 15;
    const QString now = sample::Now + QStringLiteral(":17");

    // The counts, from the day's clockings and the staff's shifts.
    const QList<Clocking> day = clockingsToday();
    const QStringList absent{"00109", "00122"}; // holiday and sickness booked
    int expected = 0;
    QStringList notYetIn;
    QSet<QString> clockedOn;
    for (const Clocking &c : day) {
        if (c.event == QLatin1String("Clock On"))
            clockedOn.insert(c.clockNo);
    }
    for (const auto &e : sample::staff()) {
        const QString start = shiftStart(e.shift);
        if (e.shift == QLatin1String("NIGHT") || start > now)
            continue;
        ++expected;
        if (!absent.contains(e.clockNo) && !clockedOn.contains(e.clockNo))
            notYetIn.append(QStringLiteral("%1 %2 (%3, due %4)")
                                .arg(e.clockNo, sample::fullName(e), e.shift, start));
    }
    QHash<QString, QString> lastEvent;
    QHash<QString, int> swipes;
    int late = 0;
    for (const Clocking &c : day) {
        lastEvent[c.clockNo] = c.event;
        ++swipes[c.terminal];
        late += c.event == QLatin1String("Clock On") && c.status.startsWith(QLatin1String("Late")) ? 1 : 0;
    }
    int onBreak = 0;
    int leftAgain = 0;
    for (const QString &clockNo : clockedOn) {
        onBreak += lastEvent.value(clockNo) == QLatin1String("Break Out") ? 1 : 0;
        leftAgain += lastEvent.value(clockNo) == QLatin1String("Clock Off") ? 1 : 0;
    }
    const int due = expected - int(absent.size());
    const int attendance = due > 0 ? (100 * int(clockedOn.size()) + due / 2) / due : 0;

    QGroupBox *clock = group(f, "clock", "Time Now", Clock);
    Form c(clock);
    c.add(clockDisplay(now), 0);
    c.add(note("Thursday 22 March 2001", Qt::black, true), 0);
    c.finish();

    QGroupBox *onsite = group(f, "onsite", "On Site Now", OnSite);
    Form o(onsite, 1, 120);
    const auto count = [](const char *name, int n) {
        QLabel *field = value(QString::number(n), 50, Qt::AlignRight);
        field->setObjectName(QLatin1String(name));
        return field;
    };
    o.add("Expected by now:", count("expected", expected));
    o.add("Absence booked:", count("absent", int(absent.size())));
    o.add("Clocked on:", countOf(count("clockedOn", int(clockedOn.size())), "log", 3, "Clock On"));
    o.add("Gone home:", count("goneHome", leftAgain));
    o.add("On break:", count("onBreak", onBreak));
    o.add("Arrived late:", countOf(count("late", late), "log", 6, "Late*"));
    o.add("Not yet in:", count("notYetIn", int(notYetIn.size())));
    o.add("Attendance today:", progress(attendance));
    o.add(note(QStringLiteral("Not yet in: ") + notYetIn.join(QStringLiteral(", "))), 0);
    o.finish();

    QGroupBox *readers = group(f, "readers", "Clocking Terminals", Readers);
    Form r(readers);
    const QStringList terminalNames{"Main Gate", "Dispatch Door", "Canteen", "Yard Gate", "Office"};
    Rows terminalRows;
    for (int i = 0; i < terminalNames.size(); ++i)
        terminalRows.append({QString::number(i + 1), terminalNames[i], i == 3 ? "Offline" : "Online",
                             QString::number(swipes.value(terminalNames[i]))});
    auto *terminals = table({"No", "Terminal", "State", "Swipes"}, terminalRows, {24, 92, 56}, "LLLR");
    terminals->setObjectName(QStringLiteral("terminals"));
    for (int row = 0; row < terminalRows.size(); ++row)
        tint(terminals, row, 2, row == 3 ? PaleRed : PaleGreen);
    r.fill(terminals);
    r.finish();

    QGroupBox *log = group(f, "log", "Clocking Log - Thursday 22/03/2001", Log);
    Form l(log);
    QList<Clocking> latestFirst = day;
    std::stable_sort(latestFirst.begin(), latestFirst.end(),
                     [](const Clocking &a, const Clocking &b) { return a.time > b.time; });
    Rows events;
    for (const Clocking &c : latestFirst) {
        const sample::Employee &e = employee(c.clockNo);
        events.append({c.time, c.clockNo, sample::fullName(e), c.event, c.terminal, e.shift, c.status});
    }
    auto *t = table({"Time", "Clock No", "Name", "Event", "Terminal", "Shift", "Status"}, events,
                    {62, 62, 128, 74, 96, 60}, "CLLLLLL", 0);
    t->setObjectName(QStringLiteral("log"));
    t->setFixedHeight(20 + LogRows * RowHeight + 2);
    for (int row = 0; row < events.size(); ++row) {
        const QString &status = events.at(row).at(6);
        if (status.startsWith("Late"))
            tint(t, row, 6, PaleRed, LateRed);
        else if (status.startsWith("Left"))
            tint(t, row, 6, PaleYellow);
    }
    l.add(hbox({check("Follow new clockings", true), check("Beep on late arrival", true),
                label("Polling terminals every 5 seconds  -  last poll 10:42:15")}, 20), 0);
    l.add(t, 0);
    l.add(countOf(note(QStringLiteral("%1 clockings today").arg(day.size())), "log", 0, "*"), 0);
    l.finish();

    buttons(f, "buttons", Buttons, {"&Pause Log", "&Who's In", "&Print Log", "&Edit Events", "Clos&e"}, 1);
    f.markRegion("commands", buttonSpan(Buttons, 5, 0, 3));
}

// Regions the captions of option 4 point at:
//   employee    the employee and period chosen, top
//   events      the clock events of the period, left
//   selected    the event being corrected, upper right
//   exceptions  the exceptions to clear, right
//   totals      the daily hours, lower right
//   browse      the Previous and Next buttons, bottom
void editClockEvents(ScreenFrame &f)
{
    f.caption("events", 5, "All clockings for the period, day by day, with#"
               "the terminal used and any lateness. Nothing is#"
               "hidden and nothing is lost.");
    f.caption("selected", 6, "A forgotten clock-off? Enter the event here with#"
               "a reason. ORLIMO records who changed it and#"
               "when, so every correction can be audited.");
    f.caption("exceptions", 5, "The exceptions list shows every missing or odd#"
               "clocking in the period, so nothing reaches#"
               "payroll unchecked.");
    f.caption("totals", 4, "Daily hours are worked out again the moment#"
               "an event is changed.");
    f.caption("browse", 5, "Previous and Next step through the employees,#"
               "so a whole team is checked in minutes.");

    constexpr QRect Employee{8, 76, 944, 50};
    constexpr QRect Events{8, 132, 560, 440};
    constexpr QRect Selected{576, 132, 376, 214};
    constexpr QRect Exceptions{576, 352, 376, 126};
    constexpr QRect Totals{576, 484, 376, 88};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *emp = group(f, "employee", "Employee", Employee);
    Form e(emp, 4);
    e.add("Employee:", combo("00108  Harper, Neil", 170)).add("Team:", value("Assembly", 90))
        .add("Shift:", value("LATE  14:00 - 22:00", 120)).add("Period:", combo("12  19/03 - 25/03/2001", 150));
    e.finish();

    QGroupBox *events = group(f, "events", "Clock Events - Period 12", Events);
    Form ev(events);
    const Rows rows{
        {"19/03/2001", "Mon", "13:56", "Clock On", "Main Gate", "Terminal", ""},
        {"19/03/2001", "Mon", "18:00", "Break Out", "Canteen", "Terminal", ""},
        {"19/03/2001", "Mon", "18:29", "Break In", "Canteen", "Terminal", ""},
        {"19/03/2001", "Mon", "22:04", "Clock Off", "Main Gate", "Terminal", ""},
        {"20/03/2001", "Tue", "14:09", "Clock On", "Main Gate", "Terminal", "Late 9 min"},
        {"20/03/2001", "Tue", "18:01", "Break Out", "Canteen", "Terminal", ""},
        {"20/03/2001", "Tue", "18:30", "Break In", "Canteen", "Terminal", ""},
        {"20/03/2001", "Tue", "22:02", "Clock Off", "Main Gate", "Terminal", ""},
        {"21/03/2001", "Wed", "13:58", "Clock On", "Main Gate", "Terminal", ""},
        {"21/03/2001", "Wed", "18:02", "Break Out", "Canteen", "Terminal", ""},
        {"21/03/2001", "Wed", "18:31", "Break In", "Canteen", "Terminal", ""},
        {"21/03/2001", "Wed", "22:00", "Clock Off", "Manual", "Joe 22/03", "Forgot to clock off"},
        {"22/03/2001", "Thu", "", "", "", "", "Shift starts 14:00"},
        {"23/03/2001", "Fri", "", "", "", "", ""},
        {"24/03/2001", "Sat", "07:00", "Planned", "", "", "Overtime SATAM"},
        {"25/03/2001", "Sun", "", "", "", "", "Rest day"},
    };
    auto *t = table({"Date", "Day", "Time", "Event", "Terminal", "Source", "Note"}, rows,
                    {74, 36, 46, 74, 74, 70}, "LLCLLLL", 11);
    tint(t, 4, 6, PaleRed, LateRed);
    tint(t, 14, 3, PaleYellow);
    tint(t, 14, 6, PaleYellow);
    int clockings = 0;
    int byHand = 0;
    for (const QStringList &row : rows) {
        if (row.at(3).isEmpty() || row.at(3) == QLatin1String("Planned"))
            continue;
        ++clockings;
        byHand += row.at(5) != QLatin1String("Terminal") ? 1 : 0;
    }
    ev.add(hbox({check("Show exceptions only", false), check("Show planned shifts", true),
                 label(QStringLiteral("%1 events, %2 entered by hand").arg(clockings).arg(byHand))}, 20), 0);
    t->setObjectName(QStringLiteral("events"));
    ev.fill(t);
    ev.finish();

    QGroupBox *sel = group(f, "selected", "Selected Event", Selected);
    Form s(sel, 1, 70);
    s.add("Date:", edit("21/03/2001", 80));
    s.add("Time:", edit("22:00", 50));
    s.add("Event:", hbox({radio("On", false), radio("Off", true), radio("Break Out", false),
                          radio("Break In", false)}, 10));
    s.add("Reason:", edit("Forgot to clock off - confirmed by supervisor"));
    s.add("Entered by:", value("Joe  22/03/2001 09:14", 160));
    s.finish();

    QGroupBox *exc = group(f, "exceptions", "Exceptions This Period", Exceptions);
    Form x(exc);
    x.fill(list({"21/03  00108 Harper, Neil - missing clock off (corrected)",
                 "20/03  00108 Harper, Neil - late 9 minutes",
                 "20/03  00103 Chandler, Priya - no break clocked",
                 "21/03  00127 Carter, Darren - clocked at wrong terminal",
                 "22/03  00131 Greenwood, Paul - late 12 minutes",
                 "22/03  00115 O'Brien, Sean - late 7 minutes"}, 0));
    x.finish();

    QGroupBox *tot = group(f, "totals", "Daily Hours", Totals);
    Form d(tot);
    // Hours by day, from the events above: the shift, less the break, with
    // a late start rounded up to the next quarter hour.
    const QList<double> hours{7.50, 7.25, 7.50};
    QStringList daily;
    double total = 0;
    for (int day = 0; day < 7; ++day) {
        daily.append(day < hours.size() ? QString::number(hours[day], 'f', 2) : QStringLiteral("-"));
        total += day < hours.size() ? hours[day] : 0;
    }
    daily.append(QString::number(total, 'f', 2));
    QTableWidget *dailyHours = table({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Total"}, {daily},
                                     {40, 40, 40, 40, 40, 40, 40}, "RRRRRRRR");
    dailyHours->setObjectName(QStringLiteral("dailyHours"));
    d.fill(dailyHours);
    d.finish();

    buttons(f, "buttons", Buttons, {"&Previous", "&Next", "&Add Event", "&Change", "&Delete", "Clos&e"}, 3);
    f.markPart("browse", buttonSpan(Buttons, 6, 0, 1), {"Previous", "Next"});
}

// Regions the captions of option 5 point at:
//   range     what is calculated, upper left
//   options   the rules applied, left
//   progress  the calculation under way, lower left
//   results   the hours worked out per employee, right
//   buttons   the command buttons, bottom
void calculateTime(ScreenFrame &f)
{
    f.caption("range", 4, "Calculate a whole period in one go: every#"
               "employee, one team, or just a few.");
    f.caption("options", 6, "ORLIMO applies your rules for you: rounding,#"
               "grace minutes, unpaid breaks, overtime periods,#"
               "attendance bonuses and booked absence. The#"
               "same rules, applied fairly, every time.");
    f.caption("progress", 5, "A whole workforce is calculated in seconds,#"
               "not the hours a wages clerk would spend with#"
               "a calculator and a pile of clock cards.");
    f.caption("results", 5, "The results: basic hours, overtime at each#"
               "rate, absence and bonus for every employee,#"
               "ready to check and send to payroll.");
    f.caption("results", 5, "Anything that needs a second look, such as a#"
               "missing break or a late start, is listed in#"
               "Exceptions beside the employee.");

    constexpr QRect Range{8, 76, 380, 196};
    constexpr QRect Options{8, 278, 380, 172};
    constexpr QRect Progress{8, 456, 380, 116};
    constexpr QRect Results{396, 76, 556, 496};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *range = group(f, "range", "Calculate For", Range);
    Form r(range, 2, 60);
    r.add("Period:", combo("12", 60)).add("", label(""));
    r.add("From:", edit("19/03/2001", 80)).add("To:", edit("25/03/2001", 80));
    r.add(radio("All employees", true), 0);
    r.add(radio("One team:", false), 1).add(combo("Assembly", 120), 1);
    r.add(radio("Employees from:", false), 1).add(hbox({edit("00101", 50), label("to"), edit("00132", 50)}), 1);
    r.finish();

    QGroupBox *opts = group(f, "options", "Options", Options);
    Form o(opts);
    o.add(check("Apply shift rounding and grace minutes", true), 0);
    o.add(check("Deduct unpaid breaks", true), 0);
    o.add(check("Work out overtime periods", true), 0);
    o.add(check("Check attendance bonuses", true), 0);
    o.add(check("Include absence and overrides", true), 0);
    o.add(check("Recalculate days already edited by hand", false), 0);
    o.finish();

    QGroupBox *prog = group(f, "progress", "Progress", Progress);
    Form p(prog, 1, 70);
    p.add("Employee:", value("00124  Yates, Graham", 200));
    const int done = 24;
    const int everyone = int(sample::staff().size());
    p.add("Done:", progress(100 * done / everyone));
    p.add(countOf(label(QStringLiteral("%1 of %2 employees calculated     Elapsed time 00:00:07").arg(done).arg(everyone)),
                  "results", 0, "*"),
          0);
    p.finish();

    QGroupBox *res = group(f, "results", "Results - Period 12", Results);
    Form g(res);
    Rows rows;
    for (int i = 0; i < done; ++i) {
        const auto &e = sample::staff().at(i);
        QStringList row{e.clockNo, sample::fullName(e)};
        row += sample::periodResults().at(i);
        rows.append(row);
    }
    auto *t = table({"Clock No", "Name", "Basic", "OT 1.5", "OT 2.0", "Absence", "Bonus", "Exceptions"},
                    rows, {58, 118, 50, 50, 50, 56, 50}, "LLRRRRRL", done - 1);
    t->setObjectName(QStringLiteral("results"));
    for (int row = 0; row < rows.size(); ++row) {
        if (!rows.at(row).at(7).isEmpty())
            tint(t, row, 7, PaleRed, LateRed);
    }
    g.fill(t);
    // The totals line up under their columns.
    QLabel *totals = label("Totals so far:");
    totals->setFixedWidth(176);
    QList<QWidget *> line{totals};
    for (int column = 2; column <= 6; ++column) {
        double sum = 0;
        for (const QStringList &row : rows)
            sum += row.at(column).toDouble();
        line.append(sumOf(value(QString::number(sum, 'f', 2), column == 5 ? 56 : 50, Qt::AlignRight), "results",
                          column));
    }
    g.add(hbox(line, 0), 0);
    g.finish();

    buttons(f, "buttons", Buttons, {"&Calculate", "&Stop", "&View Exceptions", "&Print Summary", "Clos&e"}, 0);
}

// Regions the captions of option 6 point at:
//   employee     the employee chosen, upper left
//   calendar     the month with absence marked, left
//   entitlement  the holiday balance, lower left
//   entry        the absence being booked, upper right
//   override     the override of worked hours, right
//   history      the absence taken this year, lower right
//   buttons      the command buttons, bottom
void absenceOverride(ScreenFrame &f)
{
    f.caption("entry", 6, "Book holidays, sickness or training in#"
               "seconds: choose the code and the dates,#"
               "and ORLIMO works out the days and hours.");
    f.caption("calendar", 5, "The calendar shows the employee's month at a#"
               "glance: holidays in green, sickness in pink,#"
               "today picked out in blue.");
    f.caption("entitlement", 6, "Holiday balances look after themselves:#"
               "entitlement, carried forward, taken, booked#"
               "and remaining are always up to date.");
    f.caption("override", 5, "Worked away from the site? An override sets the#"
               "day's hours without clockings, and any#"
               "clockings are kept for reference.");
    f.caption("history", 5, "The year's absence is listed for#"
               "return-to-work talks, and the absence#"
               "reports are ready whenever you want them.");

    constexpr QRect Employee{8, 76, 300, 74};
    constexpr QRect Calendar{8, 156, 300, 214};
    constexpr QRect Entitlement{8, 376, 300, 196};
    constexpr QRect Entry{316, 76, 636, 178};
    constexpr QRect Override{316, 260, 636, 164};
    constexpr QRect History{316, 430, 636, 142};
    constexpr int HistoryRows = 5;
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *emp = group(f, "employee", "Employee", Employee);
    Form e(emp, 1, 60);
    e.add("Employee:", combo("00119  Shaw, Emma", 200));
    e.add("Team:", value("Packing  -  EARLY shift", 200));
    e.finish();

    QGroupBox *cal = group(f, "calendar", "March 2001", Calendar);
    Form c(cal);
    Rows weeks;
    QStringList week;
    // 1 March 2001 was a Thursday.
    for (int i = 0; i < 3; ++i)
        week.append(QString());
    for (int day = 1; day <= 31; ++day) {
        week.append(QString::number(day));
        if (week.size() == 7) {
            weeks.append(week);
            week.clear();
        }
    }
    while (!week.isEmpty() && week.size() < 7)
        week.append(QString());
    weeks.append(week);
    auto *month = table({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}, weeks,
                        {38, 38, 38, 38, 38, 38, 38}, "CCCCCCC");
    for (int w = 0; w < weeks.size(); ++w) {
        for (int d = 5; d < 7; ++d)
            tint(month, w, d, QColor(224, 224, 224));
    }
    for (int d = 0; d < 5; ++d)
        tint(month, 1, d, PaleGreen);       // holiday 5-9 March
    tint(month, 2, 1, QColor(255, 192, 255)); // sick 13 March
    tint(month, 4, 0, PaleGreen);           // booked 26-28 March
    tint(month, 4, 1, PaleGreen);
    tint(month, 4, 2, PaleGreen);
    tint(month, 3, 3, classic::navy(), Qt::white); // today
    month->verticalHeader()->setDefaultSectionSize(24);
    c.fill(month);
    c.add(hbox({note("Holiday", DarkGreen, true), note("Sickness", QColor(160, 0, 160), true),
                note("Weekend", QColor(96, 96, 96), true), note("Today", classic::navy(), true)}, 18), 0);
    c.finish();

    // The holiday year's absence, latest first; the balances below are
    // worked out from it.
    const Rows absences{
        {"26/03/2001", "28/03/2001", "HOL", "Annual Holiday", "3.0", "Yes", "Joe"},
        {"13/03/2001", "13/03/2001", "SSC", "Sickness - self certified", "1.0", "Yes", "Joe"},
        {"05/03/2001", "09/03/2001", "HOL", "Annual Holiday", "5.0", "Yes", "Joe"},
        {"15/01/2001", "16/01/2001", "SIC", "Sickness - certificated", "2.0", "Yes", "Joe"},
        {"27/12/2000", "29/12/2000", "HOL", "Annual Holiday", "3.0", "Yes", "Joe"},
        {"30/10/2000", "02/11/2000", "HOL", "Annual Holiday", "4.0", "Yes", "Joe"},
        {"22/09/2000", "22/09/2000", "HOL", "Annual Holiday", "1.0", "Yes", "Joe"},
        {"07/08/2000", "11/08/2000", "HOL", "Annual Holiday", "5.0", "Yes", "Joe"},
        {"16/06/2000", "16/06/2000", "HOL", "Annual Holiday - half day", "0.5", "Yes", "Joe"},
    };
    const QDate today = QDate::fromString(sample::Today, QStringLiteral("dd/MM/yyyy"));
    constexpr double EntitledDays = 25.0;
    constexpr double CarriedForward = 2.0;
    double taken = 0;
    double booked = 0;
    double sickDays = 0;
    int sickOccasions = 0;
    for (const QStringList &a : absences) {
        const double days = a.at(4).toDouble();
        if (a.at(2) == QLatin1String("HOL")) {
            (QDate::fromString(a.at(0), QStringLiteral("dd/MM/yyyy")) > today ? booked : taken) += days;
        } else {
            sickDays += days;
            ++sickOccasions;
        }
    }
    const auto daysText = [](double d) { return QString::number(d, 'f', 1); };

    QGroupBox *ent = group(f, "entitlement", "Holiday Entitlement 2000/2001", Entitlement);
    Form h(ent, 1, 130);
    h.add("Entitlement (days):", value(daysText(EntitledDays), 60, Qt::AlignRight));
    h.add("Carried forward:", value(daysText(CarriedForward), 60, Qt::AlignRight));
    h.add("Taken:", value(daysText(taken), 60, Qt::AlignRight));
    h.add("Booked, not taken:", value(daysText(booked), 60, Qt::AlignRight));
    QLabel *remaining = value(daysText(EntitledDays + CarriedForward - taken - booked), 60, Qt::AlignRight);
    remaining->setObjectName(QStringLiteral("remaining"));
    h.add("Remaining:", remaining);
    h.add("Sickness this year:", value(QStringLiteral("%1 days, %2 occasions").arg(sickDays).arg(sickOccasions), 130));
    h.finish();

    QGroupBox *entry = group(f, "entry", "Absence Entry", Entry);
    Form a(entry, 2, 80);
    a.add("Absence Code:", combo("HOL  Annual Holiday", 180)).add("Authorised by:", combo("Joe", 120));
    a.add("From:", edit("26/03/2001", 80)).add("To:", edit("28/03/2001", 80));
    a.add("Part of day:", hbox({radio("Whole day", true), radio("Morning", false), radio("Afternoon", false)}, 10), 2);
    a.add("Hours per day:", number("7.80", 50)).add("Days:", value("3.0", 50, Qt::AlignRight));
    a.add("Notes:", edit("Family wedding", 170)).newRow();
    a.add(hbox({check("Paid", true), check("Counts against entitlement", true)}, 18), 1);
    a.finish();

    QGroupBox *ovr = group(f, "override", "Override Worked Hours", Override);
    Form o(ovr, 3, 60);
    o.add("Date:", edit("20/03/2001", 80)).add("Basic:", number("7.80", 50)).add("Overtime:", number("1.50", 50));
    o.add("Reason:", edit("First aid course off site - no clockings"), 3);
    o.finish();

    QGroupBox *hist = group(f, "history", "Absence This Year", History);
    Form y(hist);
    QTableWidget *history = table({"From", "To", "Code", "Description", "Days", "Paid", "Authorised"}, absences,
                                  {76, 76, 46, 170, 44, 40}, "LLLLRCL", 0);
    history->setObjectName(QStringLiteral("absences"));
    history->setFixedHeight(20 + HistoryRows * RowHeight + 2);
    y.add(history, 0);
    y.finish();

    buttons(f, "buttons", Buttons, {"&Add", "&Save", "&Delete", "Print &Calendar", "Clos&e"}, 1);
}

// Regions the captions of option 7 point at:
//   source    what is sent from attendance, upper left
//   target    the payroll it goes to, upper right
//   payments  how hours become payments, left
//   totals    each employee's figures, right
//   check     the check before the update, lower right
//   update    the Update Payroll button, bottom
void updatePlus(ScreenFrame &f)
{
    f.caption("source", 6, "No more keying hours into payroll. ORLIMO sends#"
               "the period's hours, overtime, absence and#"
               "bonuses straight to Orlimo Plus.");
    f.caption("target", 5, "Choose the payroll company and whether the#"
               "figures replace or add to what is already there.");
    f.caption("payments", 6, "Each attendance item goes to its own payroll#"
               "payment, so overtime, premiums and bonuses#"
               "arrive exactly where the payslip expects them.");
    f.caption("check", 5, "Check first: ORLIMO matches every employee#"
               "with the payroll before anything is changed.");
    f.caption("update", 5, "Update Payroll: what took a wages clerk a#"
               "morning now takes a minute, without a single#"
               "typing error.");

    constexpr QRect Source{8, 76, 460, 160};
    constexpr QRect Target{476, 76, 476, 160};
    constexpr QRect Payments{8, 242, 460, 330};
    constexpr QRect Totals{476, 242, 476, 236};
    constexpr QRect Check{476, 484, 476, 88};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *src = group(f, "source", "Transfer From Attendance", Source);
    Form s(src, 1, 130);
    s.add("Period:", value("12   19/03/2001 - 25/03/2001", 220));
    s.add("Calculated:", value("22/03/2001 09:52 by Joe", 220));
    s.add("Employees to transfer:",
          countOf(value(QString::number(sample::staff().size()), 50, Qt::AlignRight), "employees", 0, "*"));
    s.add("Exceptions outstanding:", value("0", 50, Qt::AlignRight));
    s.add(check("Transfer only employees with changes", false), 0);
    s.finish();

    QGroupBox *tgt = group(f, "target", "Orlimo Plus Payroll", Target);
    Form t(tgt, 1, 110);
    t.add("Payroll company:", combo("01  Dunmere Data Limited", 230));
    t.add("Pay frequency:", value("Weekly  -  tax week 51", 230));
    t.add("Data folder:", edit("C:\\ORLPLUS\\DATA\\CO01", 230));
    t.add("Values:", hbox({radio("Replace existing", true), radio("Add to existing", false)}, 14));
    t.finish();

    // Every employee's calculated figures; the payments below carry their sums.
    const QLocale english(QLocale::English);
    Rows rows;
    double sums[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < sample::staff().size(); ++i) {
        const auto &emp = sample::staff().at(i);
        // Payroll references: three letters of the surname and a number.
        const QString payrollRef = emp.surname.left(3).toUpper() + "0" + emp.clockNo.right(2);
        QStringList row{emp.clockNo, sample::fullName(emp), payrollRef};
        for (int k = 0; k < 4; ++k) {
            // Basic, the two overtimes and, past the absence, the bonus.
            row.append(sample::periodResults().at(i).at(k < 3 ? k : 4));
            sums[k] += row.last().toDouble();
        }
        rows.append(row);
    }
    const auto money = [&english](double v) { return english.toString(v, 'f', 2); };

    QGroupBox *pay = group(f, "payments", "Payments Transferred", Payments);
    Form p(pay);
    const Rows items{{"Basic hours", "01  Basic Pay", money(sums[0]), ""},
                       {"Overtime x 1.5", "02  Overtime 1.5", money(sums[1]), ""},
                       {"Overtime x 2.0", "03  Overtime Double", money(sums[2]), ""},
                       {"Night premium", "05  Shift Premium", "156.00", ""},
                       {"Attendance bonus", "10  Attendance Bonus", "", money(sums[3])},
                       {"Holiday", "20  Holiday Pay", "62.40", ""},
                       {"Sickness", "22  SSP Days", "23.40", ""},
                       {"Unpaid absence", "30  Unpaid Leave", "7.80", ""},
                       {"Lateness", "31  Lateness Deduction", "0.75", ""},
                       {"Training", "01  Basic Pay", "15.60", ""}};
    auto *map = table({"Attendance item", "Orlimo Plus payment", "Hours", "Amount"}, items, {120, 160, 70}, "LLRR", 0);
    map->setObjectName(QStringLiteral("payments"));
    map->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    map->setFixedHeight(20 + int(items.size()) * RowHeight + 2);
    p.add(map, 0);
    // The totals are the sums of the items above.
    double hours = 0;
    double amount = 0;
    for (const QStringList &item : items) {
        hours += english.toDouble(item.at(2).isEmpty() ? QStringLiteral("0") : item.at(2));
        amount += english.toDouble(item.at(3).isEmpty() ? QStringLiteral("0") : item.at(3));
    }
    QLabel *totalHours = value(money(hours) + QStringLiteral(" hours"), 110, Qt::AlignRight);
    sumOf(totalHours, "payments", 2);
    QLabel *totalAmount = value(money(amount) + QStringLiteral(" amount"), 110, Qt::AlignRight);
    sumOf(totalAmount, "payments", 3);
    p.add(hbox({label("Totals:"), totalHours, totalAmount}), 0);
    p.finish();

    QGroupBox *tot = group(f, "totals", "Employee Totals", Totals);
    Form e(tot);
    auto *people = table({"Clock No", "Name", "Payroll", "Basic", "OT 1.5", "OT 2.0", "Bonus"}, rows,
                         {58, 112, 56, 50, 48, 48}, "LLLRRRR");
    people->setObjectName(QStringLiteral("employees"));
    e.fill(people);
    // The totals line up under the columns they add.
    QLabel *everyone = countOf(label(QStringLiteral("Totals of %1 employees").arg(rows.size())), "employees", 0, "*");
    everyone->setFixedWidth(58 + 112 + 56 - 4);
    QList<QWidget *> line{everyone};
    const int widths[4] = {50, 48, 48, 48};
    for (int k = 0; k < 4; ++k)
        line.append(sumOf(value(money(sums[k]), widths[k], Qt::AlignRight), "employees", 3 + k));
    e.add(hbox(line, 0), 0);
    e.finish();

    QGroupBox *chk = group(f, "check", "Check", Check);
    Form c(chk, 1, 60);
    c.add("Checked:", progress(100));
    c.add(countOf(note(QStringLiteral("%1 employees checked against Orlimo Plus - no errors. Ready to update.")
                           .arg(rows.size()),
                       DarkGreen, true),
                  "employees", 0, "*"),
          0);
    c.finish();

    buttons(f, "buttons", Buttons, {"&Check", "&Update Payroll", "&Print Audit", "Clos&e"}, 1);
    f.markPart("update", buttonSpan(Buttons, 4, 1, 1), {"Update Payroll"});
}

// Regions the captions of option 8 point at:
//   checklist  the steps before closing, upper left
//   periods    the period closed and the one opened, upper right
//   options    what the period end does, right
//   history    the periods closed before, lower left
//   run        the warning and progress, lower right
//   buttons    the command buttons, bottom
void periodEnd(ScreenFrame &f)
{
    f.caption("checklist", 6, "The period end is guided step by step. ORLIMO#"
               "ticks off each task as it is done, so nothing#"
               "is forgotten before the period closes.");
    f.caption("periods", 5, "Period 12 closes and period 13 opens in one#"
               "step, and the shift plans roll forward with it.");
    f.caption("options", 5, "You decide what happens at the period end:#"
               "carry plans forward, reset the counters,#"
               "archive old clockings.");
    f.caption("history", 5, "Every period closed is kept on record, with#"
               "who closed it, when, and the hours it held.");
    f.caption("run", 5, "ORLIMO will not let a period be closed by#"
               "mistake: it warns you and offers a backup first.");

    constexpr QRect Checklist{8, 76, 540, 234};
    constexpr QRect Periods{556, 76, 396, 120};
    constexpr QRect Options{556, 202, 396, 188};
    constexpr QRect History{8, 316, 540, 256};
    constexpr QRect Run{556, 396, 396, 176};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *chk = group(f, "checklist", "Before You Close Period 12", Checklist);
    Form c(chk);
    const Rows steps{
        {"1", "Clock events checked and corrected", "Done", "Joe  22/03 09:40"},
        {"2", "Absence and overrides entered", "Done", "Joe  22/03 09:45"},
        {"3", "Attendance time calculated", "Done", "Joe  22/03 09:52"},
        {"4", "Period reports printed", "Done", "Joe  22/03 09:58"},
        {"5", "Orlimo Plus payroll updated", "Done", "Joe  22/03 10:05"},
        {"6", "Backup of attendance data taken", "Done", "Joe  22/03 10:20"},
        {"7", "Close period 12 and open period 13", "Ready", ""},
    };
    auto *t = table({"Step", "Task", "Status", "Done by"}, steps, {40, 250, 70}, "CLCL");
    for (int row = 0; row < 6; ++row)
        tint(t, row, 2, PaleGreen, DarkGreen);
    tint(t, 6, 2, PaleYellow);
    boldRow(t, 6);
    c.fill(t);
    c.finish();

    QGroupBox *per = group(f, "periods", "Periods", Periods);
    Form p(per, 1, 70);
    p.add("Closing:", value("Period 12   19/03/2001 - 25/03/2001", 250));
    p.add("Opening:", value("Period 13   26/03/2001 - 01/04/2001", 250));
    p.add("Year:", value("Holiday year ends 31/03/2001", 250));
    p.finish();

    QGroupBox *opt = group(f, "options", "Period-End Options", Options);
    Form o(opt);
    o.add(check("Carry the shift plan forward into period 13", true), 0);
    o.add(check("Reset weekly overtime and bonus counters", true), 0);
    o.add(check("Archive clock events older than 26 periods", true), 0);
    o.add(check("Start the new holiday year (entitlements)", false), 0);
    o.add(check("Print the period-end summary", true), 0);
    o.add(check("Signal other users when the update is done", true), 0);
    o.finish();

    QGroupBox *his = group(f, "history", "Period History", History);
    Form h(his);
    Rows periods;
    for (int n = 11; n >= 1; --n) {
        const int startDay = 1 + (n - 1) * 7; // day of the year, 2001 began on a Monday
        const QDate from = QDate(2001, 1, 1).addDays(startDay - 1);
        const QDate to = from.addDays(6);
        const QDate closed = to.addDays(4);
        periods.append({QString::number(n), from.toString("dd/MM/yyyy"), to.toString("dd/MM/yyyy"),
                        closed.toString("dd/MM/yyyy"), "Joe", QString::number(30 + (n % 3)),
                        QStringLiteral("%1.%2").arg(1180 + n * 7).arg((n * 25) % 100, 2, 10, QChar('0'))});
    }
    h.fill(table({"Period", "From", "To", "Closed On", "By", "Staff", "Hours"}, periods,
                 {50, 80, 80, 80, 50, 50}, "CLLLLRR"));
    h.finish();

    QGroupBox *run = group(f, "run", "Run", Run);
    Form r(run);
    r.add(note("Ready to close period 12.", DarkGreen, true), 0);
    r.add(note("Once the period is closed its clock events can no longer be changed. "
               "All checks are done and a backup was taken at 10:20 today."), 0);
    r.add(progress(0), 0);
    r.add(label("Other users signed in: none"), 0);
    r.finish();

    buttons(f, "buttons", Buttons, {"&Run Period-End", "&Backup First", "&Print Checklist", "Clos&e"}, 0);
}

} // namespace screens
