// The screens of the Shifts menu: the planner, the shifts themselves, and the
// rules for overtime, bonuses, work codes and absence.

#include "screens.h"

#include "classiclook.h"
#include "kit.h"
#include "sampledata.h"
#include "screenframe.h"
#include "shifttimeline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace kit;

namespace screens {

namespace {

// How each code of the shift plan is coloured, as on the planner's key.
struct PlanCode
{
    const char *code;
    const char *name;
    const char *times;
    QColor background;
    QColor text;
};

const QList<PlanCode> &planCodes()
{
    static const QList<PlanCode> codes{
        {"E", "Early", "06:00 - 14:00", QColor(255, 255, 160), Qt::black},
        {"L", "Late", "14:00 - 22:00", QColor(160, 208, 255), Qt::black},
        {"N", "Night", "22:00 - 06:00", QColor(0, 0, 128), Qt::white},
        {"D", "Days", "08:00 - 16:30", QColor(192, 255, 192), Qt::black},
        {"OF", "Office", "09:00 - 17:30", QColor(224, 224, 224), Qt::black},
        {"SAT", "Sat overtime", "07:00 - 12:00", QColor(255, 192, 128), Qt::black},
        {"HOL", "Holiday", "booked absence", QColor(0, 160, 0), Qt::white},
        {"-", "Rest day", "", QColor(255, 255, 255), Qt::black},
    };
    return codes;
}

const PlanCode &planCode(const QString &code)
{
    for (const PlanCode &c : planCodes()) {
        if (code == QLatin1String(c.code))
            return c;
    }
    return planCodes().last();
}

// Two weeks of the plan for one employee, from Monday 26/03/2001: the early
// and late teams swap in the second week.
QStringList fortnight(const sample::Employee &e, int index)
{
    QString first, second;
    if (e.shift == "EARLY") {
        first = "E";
        second = "L";
    } else if (e.shift == "LATE") {
        first = "L";
        second = "E";
    } else if (e.shift == "NIGHT") {
        first = second = "N";
    } else if (e.shift == "DAYS") {
        first = second = "D";
    } else {
        first = second = "OF";
    }
    QStringList days;
    for (int d = 0; d < 14; ++d) {
        const bool weekend = d % 7 >= 5;
        const QString &code = d < 7 ? first : second;
        days.append(weekend ? QStringLiteral("-") : code);
    }
    // Saturday mornings for a few, in turn.
    if (index % 5 == 1 && first != "OF")
        days[5] = "SAT";
    if (index % 5 == 3 && first != "OF")
        days[12] = "SAT";
    if (e.clockNo == "00119") // Emma Shaw's booked holiday
        days[0] = days[1] = days[2] = "HOL";
    if (e.clockNo == "00127") // Darren Carter, the week after Easter
        for (int d = 7; d < 12; ++d)
            days[d] = "HOL";
    return days;
}

} // namespace

// Regions the captions of option 15 point at:
//   week     the week shown and the team, top
//   plan     the plan, employee by day, left
//   key      the shift codes and their colours, upper right
//   cover    the cover against what is needed, lower right
//   buttons  the command buttons, bottom
void shiftPlanner(ScreenFrame &f)
{
    f.caption("plan", 6, "Plan who works which shift for weeks ahead. Each#"
               "shift has its own colour, so gaps and clashes#"
               "stand out at once.");
    f.caption("week", 5, "Apply a rotating pattern and ORLIMO fills in the#"
               "weeks for you: earlies and lates swap each week.");
    f.caption("plan", 5, "Booked holidays appear on the plan by#"
               "themselves, so nobody is rostered while they#"
               "are away.");
    f.caption("cover", 6, "Cover is counted each day against what you#"
               "need. Monday's early shift is one short: fix it#"
               "now, not at six o'clock on the day.");
    f.caption("print", 4, "Print the plan for the notice board#"
               "in one click.");

    constexpr QRect Week{8, 76, 944, 60};
    constexpr QRect Plan{8, 142, 700, 430};
    constexpr QRect Key{716, 142, 236, 200};
    constexpr QRect Cover{716, 348, 236, 224};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *week = group(f, "week", "Plan", Week);
    Form w(week, 4);
    QPushButton *back = button("<");
    QPushButton *forward = button(">");
    back->setFixedSize(22, 21);
    forward->setFixedSize(22, 21);
    w.add("Week commencing:", hbox({edit("26/03/2001", 80), back, forward}, 2))
        .add("Team:", combo("Assembly + Packing", 140))
        .add("Show:", hbox({radio("2 weeks", true), radio("4 weeks", false)}, 8))
        .add("Pattern:", combo("Early / Late rotating", 150));
    w.finish();

    QGroupBox *plan = group(f, "plan", "Shift Plan - 26/03/2001 to 08/04/2001", Plan);
    Form p(plan);
    QStringList headings{"Clock No", "Name"};
    const char *dayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int d = 0; d < 14; ++d) {
        const int date = 26 + d;
        headings.append(QStringLiteral("%1\n%2").arg(QString::fromLatin1(dayNames[d % 7]))
                            .arg(date > 31 ? date - 31 : date, 2, 10, QChar('0')));
    }
    Rows rows;
    QMap<QString, int> mondayCover;
    // The plan shows the two production teams; the cover counts the whole
    // site.
    for (int i = 0; i < sample::staff().size(); ++i) {
        const auto &e = sample::staff().at(i);
        const QStringList days = fortnight(e, i);
        if (e.team == QLatin1String("Assembly") || e.team == QLatin1String("Packing"))
            rows.append(QStringList{e.clockNo, e.surname + ", " + e.forename.left(1)} + days);
        ++mondayCover[days.at(0)];
    }
    QList<int> widths{56, 90};
    for (int d = 0; d < 14; ++d)
        widths.append(34);
    auto *t = table(headings, rows, widths, "LLCCCCCCCCCCCCCC");
    t->horizontalHeader()->setFixedHeight(32);
    for (int r = 0; r < rows.size(); ++r) {
        for (int d = 0; d < 14; ++d) {
            const PlanCode &c = planCode(rows.at(r).at(2 + d));
            tint(t, r, 2 + d, c.background, c.text);
        }
    }
    p.fill(t);
    p.finish();

    QGroupBox *key = group(f, "key", "Shift Key", Key);
    Form k(key);
    Rows keyRows;
    for (const PlanCode &c : planCodes())
        keyRows.append({c.code, c.name, c.times});
    auto *kt = table({"Code", "Shift", "Times"}, keyRows, {38, 78}, "CLL");
    for (int r = 0; r < keyRows.size(); ++r)
        tint(kt, r, 0, planCodes().at(r).background, planCodes().at(r).text);
    k.fill(kt);
    k.finish();

    QGroupBox *cover = group(f, "cover", "Cover - Monday 26/03/2001", Cover);
    Form c(cover);
    const struct { const char *code; const char *name; int needed; } needs[] = {
        {"E", "Early", 10}, {"L", "Late", 8}, {"N", "Night", 4}, {"D", "Days", 3}, {"OF", "Office", 5}};
    Rows coverRows;
    for (const auto &n : needs) {
        const int planned = mondayCover.value(QString::fromLatin1(n.code));
        coverRows.append({n.name, QString::number(n.needed), QString::number(planned),
                          planned < n.needed ? QStringLiteral("Short %1").arg(n.needed - planned)
                                             : QStringLiteral("OK")});
    }
    auto *ct = table({"Shift", "Needed", "Planned", "Cover"}, coverRows, {56, 50, 54}, "LRRL");
    for (int r = 0; r < coverRows.size(); ++r) {
        if (coverRows.at(r).at(3) == "OK")
            tint(ct, r, 3, PaleGreen, DarkGreen);
        else
            tint(ct, r, 3, PaleRed, LateRed);
    }
    c.fill(ct);
    c.add(note("Holiday: Shaw, Emma 26/03 - 28/03", Qt::black), 0);
    c.finish();

    buttons(f, "buttons", Buttons, {"&Apply Pattern", "&Copy Week", "Clear &Week", "&Print Plan", "&Save", "Clos&e"}, 4);
    f.markPart("print", buttonSpan(Buttons, 6, 3, 3));
}

// Regions the captions of option 16 point at:
//   shifts    the list of shifts, upper left
//   staff     who works the shift, lower left
//   times     the shift's times and days, top
//   timeline  the shift drawn across the day, middle
//   breaks    the breaks and whether they are paid, lower middle
//   rounding  rounding and lateness rules, lower right
//   buttons   the command buttons, bottom
void shiftDetails(ScreenFrame &f)
{
    f.caption("times", 6, "Set up any shift once: start and finish, the#"
               "days it runs, and the overtime and bonus rules#"
               "that go with it.");
    f.caption("timeline", 5, "The shift is drawn across the day, so anyone#"
               "can see at a glance what is paid and what#"
               "is not.");
    f.caption("breaks", 5, "Paid and unpaid breaks are deducted exactly as#"
               "your agreements say, whether or not staff#"
               "clock them.");
    f.caption("rounding", 6, "Rounding and grace minutes are applied the same#"
               "way for everyone, every day: fair to staff, and#"
               "no more paying for minutes not worked.");
    f.caption("working list", 4, "See who works the shift, straight from the#"
               "employee records.");

    constexpr QRect Shifts{8, 76, 220, 250};
    constexpr QRect Staff{8, 332, 220, 240};
    constexpr QRect Times{236, 76, 716, 130};
    constexpr QRect Timeline{236, 212, 716, 104};
    constexpr QRect Breaks{236, 322, 352, 250};
    constexpr QRect Rounding{596, 322, 356, 250};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *shifts = group(f, "shifts", "Shifts", Shifts);
    Form s(shifts);
    s.fill(table({"Code", "Description"},
                 {{"CONT-D", "Continental days"}, {"CONT-N", "Continental nights"},
                  {"DAYS", "Maintenance days"}, {"EARLY", "Early shift"}, {"LATE", "Late shift"},
                  {"NIGHT", "Night shift"}, {"OFFICE", "Office hours"}, {"PT-AM", "Part-time mornings"},
                  {"SATAM", "Saturday overtime"}, {"TWILIGHT", "Twilight packing"}},
                 {64}, "LL", 3));
    s.finish();

    QGroupBox *staff = group(f, "staff", "Working EARLY", Staff);
    Form w(staff);
    QStringList names;
    for (const auto &e : sample::staff()) {
        if (e.shift == QLatin1String("EARLY"))
            names.append(e.clockNo + "  " + sample::fullName(e));
    }
    w.fill(list(names));
    w.add(label(QStringLiteral("%1 employees").arg(names.size())), 0);
    w.finish();

    QGroupBox *times = group(f, "times", "Shift Times - EARLY", Times);
    Form t(times, 3, 80);
    t.add("Code:", edit("EARLY", 70)).add("Description:", edit("Early shift", 150), 2);
    t.add("Starts:", edit("06:00", 50)).add("Finishes:", edit("14:00", 50)).add("Paid hours:", value("7.50", 50, Qt::AlignRight));
    t.add("Overtime:", combo("OT-WEEK  Weekly over 39.00", 190), 2).add("Bonus:", combo("WEEKLY", 90));
    t.add("Works on:", hbox({check("Mon", true), check("Tue", true), check("Wed", true), check("Thu", true),
                             check("Fri", true), check("Sat", false), check("Sun", false),
                             check("Shift spans midnight", false)}, 8), 3);
    t.finish();

    QGroupBox *line = group(f, "timeline", "The Shift Day", Timeline);
    Form l(line);
    l.fill(new ShiftTimeline(4, 16, 6, 14, 5,
                             {{8.0, 8.0 + 10.0 / 60, "Tea", true}, {10.0, 10.5, "Lunch", false},
                              {12.0, 12.0 + 10.0 / 60, "Tea", true}}));
    l.finish();

    QGroupBox *breaks = group(f, "breaks", "Breaks", Breaks);
    Form b(breaks);
    b.fill(table({"Break", "From", "To", "Mins", "Paid", "Clocked"},
                 {{"Tea", "08:00", "08:10", "10", "Yes", "No"},
                  {"Lunch", "10:00", "10:30", "30", "No", "Yes"},
                  {"Tea", "12:00", "12:10", "10", "Yes", "No"}},
                 {70, 50, 50, 44, 44}, "LCCRCC", 1));
    b.add(check("Deduct the full break when a break clocking is missing", true), 0);
    b.add(check("Pay breaks taken short as worked time", false), 0);
    b.add(hbox({label("Break may start between"), edit("09:45", 44), label("and"), edit("10:30", 44)}), 0);
    b.finish();

    QGroupBox *round = group(f, "rounding", "Rounding and Lateness", Rounding);
    Form r(round, 1, 130);
    r.add("Clocking on:", hbox({label("round to"), combo("15 min", 64), combo("forward", 76)}));
    r.add("Clocking off:", hbox({label("round to"), combo("15 min", 64), combo("back", 76)}));
    r.add("Grace minutes:", hbox({edit("5", 30), label("late still paid from the start")}));
    r.add("Late after:", hbox({edit("3", 30), label("minutes (for reports)")}));
    r.add("Early clocking on:", combo("Paid from shift start"));
    r.add(check("Deduct time for leaving early", true), 0);
    r.add(check("Count lateness against the attendance bonus", true), 0);
    r.finish();

    buttons(f, "buttons", Buttons, {"&New", "&Save", "&Delete", "&Copy Shift", "&Print", "Clos&e"}, 1);
    f.markPart("working list", laidOut(f, staff->findChild<QListWidget *>()));
}

// Regions the captions of option 17 point at:
//   periods   the overtime periods, top
//   details   the rule of the chosen period, lower left
//   example   a worked week, lower right
//   buttons   the command buttons, bottom
void overtimePeriods(ScreenFrame &f)
{
    f.caption("periods", 6, "Overtime is paid by your rules: after so many#"
               "hours a day or a week, at weekends, on bank#"
               "holidays or at night.");
    f.caption("details", 5, "Each period sets when overtime starts, its#"
               "rate, how it is rounded and the payroll#"
               "payment it goes to.");
    f.caption("example", 5, "A worked week shows exactly how the hours#"
               "are split, so staff and payroll can see the#"
               "sums are right.");
    f.caption("example", 5, "Set the rules once, and ORLIMO pays every#"
               "employee's overtime correctly, week after week.");

    constexpr QRect Periods{8, 76, 944, 196};
    constexpr QRect Details{8, 278, 470, 294};
    constexpr QRect Example{486, 278, 466, 294};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *per = group(f, "periods", "Overtime Periods", Periods);
    Form p(per);
    p.fill(table({"Code", "Description", "Basis", "After", "Rate", "Payroll payment", "Authorised"},
                 {{"OT-DAY", "Daily hours over 8.00", "Each day", "8.00", "x 1.50", "02  Overtime 1.5", "No"},
                  {"OT-WEEK", "Weekly hours over 39.00", "Each week", "39.00", "x 1.50", "02  Overtime 1.5", "No"},
                  {"OT-SAT", "Saturday working", "Day of week", "0.00", "x 1.50", "02  Overtime 1.5", "Yes"},
                  {"OT-SUN", "Sunday working", "Day of week", "0.00", "x 2.00", "03  Overtime Double", "Yes"},
                  {"OT-BH", "Bank holiday working", "Holiday", "0.00", "x 2.00", "03  Overtime Double", "Yes"},
                  {"OT-NIGHT", "Night premium 22:00 - 06:00", "Time of day", "0.00", "+ 1.00", "05  Shift Premium", "No"},
                  {"OT-CALL", "Call-out, 4 hours minimum", "Call-out", "0.00", "x 2.00", "03  Overtime Double", "Yes"},
                  {"OT-TWI", "Twilight hours over 20.00", "Each week", "20.00", "x 1.25", "04  Overtime 1.25", "No"}},
                 {70, 190, 90, 56, 56, 150}, "LLLRRLC", 1));
    p.finish();

    QGroupBox *det = group(f, "details", "Overtime Period - OT-WEEK", Details);
    // A narrower label column leaves the four bases their whole names.
    Form d(det, 1, 100);
    d.add("Code:", edit("OT-WEEK", 80));
    d.add("Description:", edit("Weekly hours over 39.00"));
    d.add("Basis:", hbox({radio("Each day", false), radio("Each week", true), radio("Day of week", false),
                          radio("Time of day", false)}, 8));
    d.add("Starts after:", hbox({number("39.00", 50), label("hours worked")}));
    d.add("Pay rate:", hbox({number("1.50", 50), label("times the basic rate")}));
    d.add("Least to qualify:", hbox({edit("15", 30), label("minutes")}));
    d.add("Round overtime:", hbox({combo("down", 70), label("to"), combo("15 min", 64)}));
    d.add("Payroll payment:", combo("02  Overtime 1.5", 180));
    d.add(check("Overtime must be authorised by a supervisor", false), 0);
    d.add(check("Absence counts towards the hours before overtime", false), 0);
    d.finish();

    QGroupBox *ex = group(f, "example", "Worked Example - Novak, Pavel, Week 12", Example);
    Form e(ex);
    auto *t = table({"Day", "Shift", "Worked", "Basic", "OT 1.5", "OT 2.0"},
                    {{"Mon 19/03", "NIGHT", "8.25", "8.25", "0.00", "0.00"},
                     {"Tue 20/03", "NIGHT", "8.00", "8.00", "0.00", "0.00"},
                     {"Wed 21/03", "NIGHT", "8.25", "8.25", "0.00", "0.00"},
                     {"Thu 22/03", "NIGHT", "8.00", "8.00", "0.00", "0.00"},
                     {"Fri 23/03", "NIGHT", "8.25", "6.50", "1.75", "0.00"},
                     {"Sat 24/03", "SATAM", "5.00", "0.00", "5.00", "0.00"},
                     {"Sun 25/03", "OT-SUN", "3.00", "0.00", "0.00", "3.00"},
                     {"Week", "", "48.75", "39.00", "6.75", "3.00"}},
                    {80, 60, 60, 60, 60}, "LLRRRR", -1);
    boldRow(t, 7);
    tintRow(t, 7, QColor(224, 224, 224));
    e.fill(t);
    e.add(note("Weekday hours beyond 39.00 in the week move to time and a half on Friday. "
               "Saturday is paid at its own rate (OT-SAT) and Sunday at double time (OT-SUN)."), 0);
    e.finish();

    buttons(f, "buttons", Buttons, {"&New", "&Save", "&Delete", "&Print", "Clos&e"}, 1);
}

// Regions the captions of option 18 point at:
//   schemes  the bonus schemes, upper left
//   rules    what an employee must do to qualify, lower left
//   codes    absence that keeps the bonus, upper right
//   status   who qualifies this period and why not, lower right
//   buttons  the command buttons, bottom
void attendanceBonuses(ScreenFrame &f)
{
    f.caption("schemes", 5, "Reward good timekeeping without the paperwork:#"
               "ORLIMO checks everyone against your bonus#"
               "rules every week.");
    f.caption("rules", 5, "Decide what earns the bonus: no absence, no#"
               "early leaving, and a little leeway for lateness.");
    f.caption("codes", 5, "Choose which absence keeps the bonus:#"
               "holidays and training do, sickness does not.");
    f.caption("status", 6, "Everyone can see who qualifies and why a#"
               "bonus was lost, so there are no arguments#"
               "on pay day.");

    constexpr QRect Schemes{8, 76, 420, 150};
    constexpr QRect Rules{8, 232, 420, 340};
    constexpr QRect Codes{436, 76, 516, 196};
    constexpr QRect Status{436, 278, 516, 294};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *sch = group(f, "schemes", "Bonus Schemes", Schemes);
    Form s(sch);
    s.fill(table({"Code", "Description", "Amount", "Paid per"},
                 {{"WEEKLY", "Full attendance in the week", "15.00", "Week"},
                  {"MONTHLY", "No lateness in the month", "40.00", "Month"},
                  {"NIGHTS", "Night shift punctuality", "10.00", "Week"},
                  {"TEAM", "Team cover target met", "25.00", "Period"}},
                 {64, 190, 60}, "LLRL", 0));
    s.finish();

    QGroupBox *rules = group(f, "rules", "Qualifying Rules - WEEKLY", Rules);
    Form r(rules, 1, 110);
    r.add(check("No unauthorised absence in the week", true), 0);
    r.add(check("No early leaving without authority", true), 0);
    r.add(check("Every clocking present (no missing clocks)", true), 0);
    r.add(hbox({check("At most", true), edit("1", 24), label("late arrival of up to"), edit("5", 24),
                label("minutes")}, 4), 0);
    r.add("Sickness:", combo("Loses the bonus", 160));
    r.add("Part-timers:", combo("Paid pro rata to hours", 160));
    r.add("Amount:", hbox({number("15.00", 60), label("per week")}));
    r.add("Payroll payment:", combo("10  Attendance Bonus", 160));
    r.add(note("The bonus is checked every time attendance time is calculated, "
               "so supervisors can see who is at risk before the week ends."), 0);
    r.finish();

    QGroupBox *codes = group(f, "codes", "Absence That Keeps the Bonus", Codes);
    Form c(codes);
    auto *ct = table({"Code", "Absence", "Keeps bonus"},
                     {{"HOL", "Annual Holiday", "Yes"}, {"BH", "Bank Holiday", "Yes"},
                      {"TRN", "Training off site", "Yes"}, {"JUR", "Jury service", "Yes"},
                      {"SIC", "Sickness - certificated", "No"}, {"SSC", "Sickness - self certified", "No"},
                      {"UAB", "Unauthorised absence", "No"}, {"DOC", "Doctor / Dentist", "No"}},
                     {50, 200}, "LLC");
    for (int row = 0; row < 8; ++row)
        tint(ct, row, 2, row < 4 ? PaleGreen : PaleRed, row < 4 ? DarkGreen : LateRed);
    c.fill(ct);
    c.finish();

    QGroupBox *st = group(f, "status", "Bonus Status - Period 12", Status);
    Form b(st);
    const Rows rows{
        {"00101", "Adams, Karen", "WEEKLY", "Qualifies", "", "15.00"},
        {"00102", "Baker, Thomas", "WEEKLY", "Qualifies", "", "15.00"},
        {"00103", "Chandler, Priya", "WEEKLY", "Lost", "No break clocked 20/03", "0.00"},
        {"00104", "Dawson, Michael", "WEEKLY", "Qualifies", "", "15.00"},
        {"00108", "Harper, Neil", "WEEKLY", "Lost", "Late 9 min 20/03", "0.00"},
        {"00112", "Lambert, Craig", "NIGHTS", "Qualifies", "", "10.00"},
        {"00114", "Novak, Pavel", "NIGHTS", "Qualifies", "", "10.00"},
        {"00115", "O'Brien, Sean", "WEEKLY", "Lost", "Late 7 min 22/03", "0.00"},
        {"00116", "Patel, Ravi", "WEEKLY", "At risk", "Late 11 min 21/03 (1 allowed)", "15.00"},
        {"00119", "Shaw, Emma", "WEEKLY", "Qualifies", "Sickness 13/03 in period 11", "15.00"},
        {"00131", "Greenwood, Paul", "WEEKLY", "Lost", "Late 12 min 22/03", "0.00"},
    };
    auto *t = table({"Clock No", "Name", "Scheme", "Status", "Reason", "Amount"}, rows,
                    {56, 100, 60, 64, 160}, "LLLLLR");
    for (int row = 0; row < rows.size(); ++row) {
        const QString &status = rows.at(row).at(3);
        if (status == "Lost")
            tint(t, row, 3, PaleRed, LateRed);
        else if (status == "At risk")
            tint(t, row, 3, QColor(255, 255, 192));
        else
            tint(t, row, 3, PaleGreen, DarkGreen);
    }
    t->setObjectName(QStringLiteral("status"));
    b.fill(t);
    int qualifies = 0;
    int lost = 0;
    double bonus = 0;
    for (const QStringList &row : rows) {
        qualifies += row.at(3) == QLatin1String("Qualifies") ? 1 : 0;
        lost += row.at(3) == QLatin1String("Lost") ? 1 : 0;
        bonus += row.at(5).toDouble();
    }
    b.add(hbox({countOf(label(QStringLiteral("Qualifying: %1").arg(qualifies)), "status", 3, "Qualifies"),
                countOf(label(QStringLiteral("Lost: %1").arg(lost)), "status", 3, "Lost"),
                sumOf(label(QStringLiteral("Bonus shown: %1").arg(bonus, 0, 'f', 2)), "status", 5)},
               18),
          0);
    b.finish();

    buttons(f, "buttons", Buttons, {"&New", "&Save", "&Delete", "&Print", "Clos&e"}, 1);
}

// Regions the captions of option 19 point at:
//   codes    the work and job codes, upper left
//   details  the chosen code, upper right
//   hours    the hours booked to each code this period, bottom
//   buttons  the command buttons, bottom
void workCodes(ScreenFrame &f)
{
    f.caption("codes", 5, "Work and job codes show where the hours go:#"
               "by department, cost centre or customer job.");
    f.caption("details", 5, "Staff pick a job code at the terminal, and#"
               "ORLIMO books their time to it.");
    f.caption("hours", 5, "Hours and their value are totalled by code#"
               "for the period: job costing with no#"
               "timesheets.");
    f.caption("details", 5, "Compare hours booked with the budget while the#"
               "job is still running, not after it has overrun.");

    constexpr QRect Codes{8, 76, 600, 310};
    constexpr QRect Details{616, 76, 336, 310};
    constexpr QRect Hours{8, 392, 944, 180};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *codes = group(f, "codes", "Work / Job Codes", Codes);
    Form c(codes);
    c.fill(table({"Code", "Description", "Department", "Cost Centre", "Rate", "Active"},
                 {{"ASM", "Assembly - line 1", "Production", "CC100", "18.50", "Yes"},
                  {"ASM2", "Assembly - line 2", "Production", "CC101", "18.50", "Yes"},
                  {"PCK", "Packing", "Warehouse", "CC200", "15.00", "Yes"},
                  {"DSP", "Dispatch and loading", "Warehouse", "CC210", "16.00", "Yes"},
                  {"MNT", "Planned maintenance", "Engineering", "CC300", "24.00", "Yes"},
                  {"BRK", "Breakdown repairs", "Engineering", "CC301", "28.00", "Yes"},
                  {"QC", "Quality control", "Production", "CC110", "20.00", "Yes"},
                  {"TRN", "Training", "Personnel", "CC400", "0.00", "Yes"},
                  {"CLN", "Cleaning", "Site", "CC500", "12.00", "Yes"},
                  {"ADM", "Office administration", "Office", "CC600", "14.00", "Yes"},
                  {"J1043", "Job 1043 - Halden Marine", "Contracts", "CC700", "32.00", "Yes"},
                  {"J1051", "Job 1051 - Northgate Pumps", "Contracts", "CC700", "32.00", "Yes"},
                  {"J0987", "Job 987 - Ashby Foods", "Contracts", "CC700", "30.00", "No"}},
                 {56, 190, 96, 80, 50}, "LLLLRC", 10));
    c.finish();

    QGroupBox *det = group(f, "details", "Code Details - J1043", Details);
    Form d(det, 1, 90);
    d.add("Code:", edit("J1043", 70));
    d.add("Description:", edit("Job 1043 - Halden Marine"));
    d.add("Department:", combo("Contracts"));
    d.add("Cost centre:", edit("CC700", 70));
    d.add("Charge rate:", hbox({number("32.00", 60), label("per hour")}));
    d.add("Budget hours:", hbox({number("420.00", 60), label("booked 286.50")}));
    d.add("Job closes:", edit("30/04/2001", 80));
    d.add("Terminals:", combo("All terminals offer this code"));
    d.add(hbox({check("Active", true), check("Chargeable", true), check("Needs a job number", false)}, 10), 0);
    d.finish();

    QGroupBox *hrs = group(f, "hours", "Hours Booked This Period", Hours);
    Form h(hrs);
    auto *t = table({"Code", "Description", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Total", "Value"},
                    {{"ASM", "Assembly - line 1", "62.50", "61.75", "62.00", "31.50", "", "", "", "217.75", "4,028.38"},
                     {"PCK", "Packing", "45.00", "44.25", "45.00", "22.50", "", "", "", "156.75", "2,351.25"},
                     {"DSP", "Dispatch and loading", "30.00", "30.50", "29.75", "15.00", "", "", "", "105.25", "1,684.00"},
                     {"J1043", "Job 1043 - Halden Marine", "16.00", "16.00", "14.50", "8.00", "", "", "", "54.50", "1,744.00"},
                     {"MNT", "Planned maintenance", "8.00", "12.00", "8.00", "4.00", "", "", "", "32.00", "768.00"},
                     {"", "Total", "161.50", "164.50", "159.25", "81.00", "", "", "", "566.25", "10,575.63"}},
                    {60, 200, 60, 60, 60, 60, 60, 60, 60, 70}, "LLRRRRRRRRR");
    boldRow(t, 5);
    tintRow(t, 5, QColor(224, 224, 224));
    h.fill(t);
    h.finish();

    buttons(f, "buttons", Buttons, {"&New", "&Save", "&Delete", "&Print", "Clos&e"}, 1);
}

// Regions the captions of option 20 point at:
//   codes    the absence codes, top
//   details  the chosen code, lower left
//   usage    how much of each absence this year, lower right
//   buttons  the command buttons, bottom
void absenceCodes(ScreenFrame &f)
{
    f.caption("codes", 5, "Every kind of absence has its own code, with#"
               "its own pay rule and payroll payment.");
    f.caption("details", 5, "Decide how each is paid, what it counts against#"
               "and whether it needs a manager's approval.");
    f.caption("codes", 4, "Each code has a colour, so absence is easy to#"
               "spot on the shift planner and calendars.");
    f.caption("usage", 5, "See what absence costs you, code by code,#"
               "over the whole year.");

    constexpr QRect Codes{8, 76, 944, 268};
    constexpr QRect Details{8, 350, 470, 222};
    constexpr QRect Usage{486, 350, 466, 222};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *codes = group(f, "codes", "Absence Codes", Codes);
    Form c(codes);
    const Rows rows{
        {"HOL", "Annual Holiday", "Full pay", "Holiday", "Yes", "", "20  Holiday Pay"},
        {"BH", "Bank Holiday", "Full pay", "-", "Yes", "", "20  Holiday Pay"},
        {"SIC", "Sickness - certificated", "Statutory", "Sickness", "No", "", "22  SSP Days"},
        {"SSC", "Sickness - self certified", "Statutory", "Sickness", "No", "", "22  SSP Days"},
        {"DOC", "Doctor / Dentist", "Full pay", "-", "No", "", "01  Basic Pay"},
        {"TRN", "Training off site", "Full pay", "-", "Yes", "", "01  Basic Pay"},
        {"JUR", "Jury service", "Unpaid", "-", "Yes", "", "-"},
        {"BRV", "Bereavement", "Full pay", "Compassionate", "Yes", "", "01  Basic Pay"},
        {"MAT", "Maternity", "Statutory", "-", "Yes", "", "23  SMP"},
        {"PAT", "Paternity", "Full pay", "-", "Yes", "", "01  Basic Pay"},
        {"LIU", "Day off in lieu", "Full pay", "Lieu hours", "Yes", "", "01  Basic Pay"},
        {"UAB", "Unauthorised absence", "Unpaid", "-", "No", "", "30  Unpaid Leave"},
    };
    auto *t = table({"Code", "Description", "Paid", "Counts against", "Keeps bonus", "Planner", "Payroll payment"},
                    rows, {50, 180, 80, 110, 80, 70}, "LLLLCCL", 2);
    const QColor planner[] = {QColor(0, 160, 0), QColor(0, 160, 0), QColor(255, 192, 255),
                              QColor(255, 192, 255), QColor(255, 255, 160), QColor(160, 208, 255),
                              QColor(224, 224, 224), QColor(192, 192, 255), QColor(255, 224, 192),
                              QColor(255, 224, 192), QColor(192, 255, 192), QColor(255, 64, 64)};
    for (int row = 0; row < rows.size(); ++row)
        tint(t, row, 5, planner[row]);
    c.fill(t);
    c.finish();

    QGroupBox *det = group(f, "details", "Code Details - SIC", Details);
    Form d(det, 1, 110);
    d.add("Code:", edit("SIC", 50));
    d.add("Description:", edit("Sickness - certificated"));
    d.add("Paid:", hbox({radio("Full pay", false), radio("Statutory only", true), radio("Unpaid", false)}, 8));
    d.add("Hours per day:", combo("From contracted hours", 170));
    d.add("Counts against:", combo("Sickness allowance", 170));
    d.add(hbox({check("Needs authorising", true), check("Keeps attendance bonus", false),
                check("Doctor's note", true)}, 10), 0);
    d.finish();

    QGroupBox *use = group(f, "usage", "Usage This Year", Usage);
    Form u(use);
    u.fill(table({"Code", "Occasions", "Days", "Employees", "Cost"},
                 {{"HOL", "214", "588.5", "32", "27,110.40"},
                  {"SIC", "19", "64.0", "11", "2,236.80"},
                  {"SSC", "27", "35.5", "17", "1,240.73"},
                  {"TRN", "22", "22.0", "14", "1,021.90"},
                  {"DOC", "15", "7.5", "9", "348.38"},
                  {"UAB", "3", "3.0", "2", "0.00"}},
                 {56, 70, 60, 76}, "LRRRR"));
    u.finish();

    buttons(f, "buttons", Buttons, {"&New", "&Save", "&Delete", "&Print", "Clos&e"}, 1);
}

} // namespace screens
