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
    // The short code is the link between the parts of the planner: planFor returns one, planCode
    // looks its colours up, and the cover table counts people by it. A code changed here must
    // change there too.
    const char *code;
    const char *name;
    const char *times;
    // The two colours are used both for the day cells of the plan and for the code column of the
    // key, which is what keeps the two in agreement.
    QColor background;
    QColor text;
};

// The list is built on the first call and lives until the program ends, so callers may keep
// references into it. Its order matters twice: the key shows the codes in this order, and the last
// entry is what planCode falls back on.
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

// Looks a code up by a plain search of the short list. It cannot fail: a code that is not listed
// gets the last entry, so an unknown "X" would be drawn in the rest day's black on white.
const PlanCode &planCode(const QString &code)
{
    for (const PlanCode &c : planCodes()) {
        if (code == QLatin1String(c.code))
            return c;
    }
    // This relies on the rest day staying last in planCodes. A new code added after it would
    // become the look of unknown codes.
    return planCodes().last();
}

// The plan's code for an employee's day: a booked absence, the planned
// shift, a Saturday morning or a rest day.
QString planFor(const sample::Employee &e, const QDate &day)
{
    // Absence is tested first so that it hides whatever shift was planned for the day. Any
    // non-empty answer counts, so the plan shows HOL whichever absence it is, and the person drops
    // out of the cover for their shift.
    if (!sample::absenceOn(e, day).isEmpty())
        return QStringLiteral("HOL");
    // Qt numbers the days from Monday as 1, so 6 is Saturday. A Saturday without planned overtime
    // falls through to the ordinary shift below, and becomes a rest day if that is empty.
    if (day.dayOfWeek() == 6 && sample::plannedSaturday(e, day))
        return QStringLiteral("SAT");
    const QString shift = sample::plannedShift(e, day);
    if (shift.isEmpty())
        return QStringLiteral("-");
    // OFFICE needs its own case because its first letter alone would give "O", which is not in
    // planCodes and would be coloured as a rest day.
    if (shift == QLatin1String("OFFICE"))
        return QStringLiteral("OF");
    // The other shifts are shown by their initial, so EARLY becomes "E". A new shift needs an
    // initial that is listed in planCodes and not already taken by another shift, or it gets the
    // wrong colours and the wrong cover count.
    return shift.left(1);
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
    // A caption names its region by text, and the region itself is only made further down, by
    // group, buttons or markPart. The two spellings have to match.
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

    // The regions are laid out by hand and have to be changed together. Week ends at 76 + 60 = 136
    // and Plan starts 6 lower at 142. Key ends at 342, Cover starts at 348 and ends at 572, level
    // with the bottom of Plan at 142 + 430.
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
    // The two weeks after this one, for the two teams that rotate.
    const QDate first = sample::period(sample::currentPeriod().number + 1).from;
    // Both ends are included in the loops below, so adding 13 gives 14 days. The fixed loops to
    // 14, the column widths and the alignment string all depend on that number.
    const QDate last = first.addDays(13);
    // The same list fills the team box, as "Assembly + Packing", and filters the staff below, so
    // the box cannot name teams other than those shown.
    const QStringList planTeams{"Assembly", "Packing"};
    w.add("Week commencing:", hbox({edit(sample::date(first), 80), back, forward}, 2))
        .add("Team:", combo(planTeams.join(QStringLiteral(" + ")), 140))
        .add("Show:", hbox({radio("2 weeks", true), radio("4 weeks", false)}, 8))
        .add("Pattern:", combo("Early / Late rotating", 150));
    w.finish();

    QGroupBox *plan = group(f, "plan",
                            QStringLiteral("Shift Plan - %1 to %2").arg(sample::date(first), sample::date(last)), Plan);
    Form p(plan);
    QStringList headings{"Clock No", "Name"};
    // The line break puts the day's name above its number, which lets the fourteen day columns
    // stay narrow. The heading is made taller below to hold both lines.
    for (QDate day = first; day <= last; day = day.addDays(1))
        headings.append(sample::dayName(day) + QLatin1Char('\n') + day.toString(QStringLiteral("dd")));
    Rows rows;
    // Counts people by plan code on the first day of the plan. It is filled while the rows are
    // built and read by the cover table, so the plan has to be built before the cover.
    QMap<QString, int> mondayCover;
    QStringList holidays;
    for (const auto &e : sample::staff()) {
        if (!planTeams.contains(e.team))
            continue;
        QStringList days;
        // One code for each day, in date order, so that entry d of the list belongs to the date
        // first + d and to table column 2 + d.
        for (QDate day = first; day <= last; day = day.addDays(1))
            days.append(planFor(e, day));
        rows.append(QStringList{e.clockNo, sample::shortName(e)} + days);
        // The first day stands for Monday, as the title of the cover group says, so the period has
        // to begin on one. Indexing the map creates a missing code with a count of 0 before adding
        // 1.
        ++mondayCover[days.at(0)];
        for (const sample::Absence &a : sample::absences()) {
            // Two date ranges overlap when each starts no later than the other ends. An absence
            // that began before the plan and ends on its first day is therefore still listed, and
            // one that ended the day before is not. Someone with two absences in the fortnight
            // gets two lines.
            if (a.clockNo == e.clockNo && a.to >= first && a.from <= last)
                holidays.append(QStringLiteral("%1 %2 - %3").arg(sample::fullName(e), sample::dayMonth(a.from),
                                                                 sample::dayMonth(a.to)));
        }
    }
    // Two widths for the clock number and name, then one for each day, make 16. That must match
    // the 16 headings and the 16 letters of the alignment string.
    QList<int> widths{56, 90};
    for (int d = 0; d < 14; ++d)
        widths.append(34);
    auto *t = table(headings, rows, widths, "LLCCCCCCCCCCCCCC");
    t->horizontalHeader()->setFixedHeight(32);
    for (int r = 0; r < rows.size(); ++r) {
        for (int d = 0; d < 14; ++d) {
            // The first two columns are the clock number and the name, hence the offset of 2 both
            // in reading the code and in tinting the cell. The colours come from the text of the
            // row, so they always follow what is shown.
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
    // Row r of the key is entry r of planCodes because the rows were added in that order just
    // above. Sorting or filtering the rows would put the colours on the wrong codes.
    for (int r = 0; r < keyRows.size(); ++r)
        tint(kt, r, 0, planCodes().at(r).background, planCodes().at(r).text);
    k.fill(kt);
    k.finish();

    // What the two teams need on each shift, against the plan above.
    QGroupBox *cover = group(f, "cover", QStringLiteral("Cover - Monday %1").arg(sample::date(first)), Cover);
    Form c(cover);
    // The codes must be spelt as planFor returns them, since they are the keys into mondayCover.
    // Only these three shifts are checked; days, office and Saturday work have no required number.
    const struct { const char *code; const char *name; int needed; } needs[] = {
        {"E", "Early", 7}, {"L", "Late", 7}, {"N", "Night", 3}};
    Rows coverRows;
    for (const auto &n : needs) {
        // A code that nobody has on the Monday is not in the map, and value then gives 0, so the
        // shift is reported as short by its full need.
        const int planned = mondayCover.value(QString::fromLatin1(n.code));
        // With 7 needed and 6 planned the last column reads "Short 1". Having more people than
        // needed still reads "OK", as only a shortage is reported.
        coverRows.append({n.name, QString::number(n.needed), QString::number(planned),
                          planned < n.needed ? QStringLiteral("Short %1").arg(n.needed - planned)
                                             : QStringLiteral("OK")});
    }
    auto *ct = table({"Shift", "Needed", "Planned", "Cover"}, coverRows, {56, 50, 54}, "LRRL");
    for (int r = 0; r < coverRows.size(); ++r) {
        // The colour is chosen from the finished text, so the wording "OK" here and in the row
        // above must stay the same.
        if (coverRows.at(r).at(3) == "OK")
            tint(ct, r, 3, PaleGreen, DarkGreen);
        else
            tint(ct, r, 3, PaleRed, LateRed);
    }
    c.fill(ct);
    // One line for each overlapping absence found while the plan was built. The list may be empty,
    // and then nothing is added below the table.
    for (const QString &holiday : holidays)
        c.add(note(QStringLiteral("Holiday: ") + holiday, Qt::black), 0);
    c.finish();

    buttons(f, "buttons", Buttons, {"&Apply Pattern", "&Copy Week", "Clear &Week", "&Print Plan", "&Save", "Clos&e"}, 4);
    // The print caption points at a single button, not at a group, so its region is marked by
    // hand. The 6 is the number of buttons in the row above and the 3 is the place of "Print Plan"
    // counted from 0; both change if buttons are added or moved.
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
    // Except for "working list", which is marked at the very end, these names are those of the
    // groups made below.
    f.caption("times", 6, "Set up any shift once: start and finish, the#"
               "days it runs, and the overtime and bonus rules#"
               "that go with it.");
    f.caption("timeline", 5, "The shift is drawn across the day, so anyone#"
               "can see at a glance what is paid and what#"
               "is not.");
    f.caption("breaks", 5, "Paid breaks are paid and unpaid breaks are#"
               "deducted exactly as your agreements say,#"
               "whether or not staff clock them.");
    f.caption("rounding", 6, "Rounding and grace minutes are applied the same#"
               "way for everyone, every day: fair to staff and#"
               "fair to you.");
    f.caption("working list", 4, "See who works the shift, straight from the#"
               "employee records.");

    constexpr QRect Shifts{8, 76, 220, 250};
    constexpr QRect Staff{8, 332, 220, 240};
    constexpr QRect Times{236, 76, 716, 130};
    constexpr QRect Timeline{236, 212, 716, 146};
    constexpr QRect Breaks{236, 364, 352, 208};
    constexpr QRect Rounding{596, 364, 356, 208};
    constexpr QRect Buttons{8, 580, 944, 26};

    // This one shift drives the whole screen: the row chosen in the list, the staff shown, the
    // times, the drawing and the breaks. Another shift can be shown by changing the code here,
    // though the ticks for the working days and the rounding rules are fixed.
    const sample::Shift &early = sample::shift(QStringLiteral("EARLY"));
    QGroupBox *shifts = group(f, "shifts", "Shifts", Shifts);
    Form s(shifts);
    Rows shiftRows;
    int chosen = 0;
    for (const sample::Shift &shift : sample::shifts()) {
        // The size before the row is added is the index that row will have. If no shift matched,
        // the first row would stay chosen.
        if (shift.code == early.code)
            chosen = int(shiftRows.size());
        shiftRows.append({shift.code, shift.description});
    }
    s.fill(table({"Code", "Description"}, shiftRows, {64}, "LL", chosen));
    s.finish();

    // Who is down for the shift this week.
    QGroupBox *staff = group(f, "staff", QStringLiteral("Working %1").arg(early.code), Staff);
    Form w(staff);
    QStringList names;
    for (const auto &e : sample::staff()) {
        // Only the first day of the current period is looked at, so someone is listed by the shift
        // planned for that day. Absence is not considered here, unlike in planFor on the planner.
        if (sample::plannedShift(e, sample::currentPeriod().from) == early.code)
            names.append(e.clockNo + "  " + sample::fullName(e));
    }
    w.fill(list(names));
    w.add(label(QStringLiteral("%1 employees").arg(names.size())), 0);
    w.finish();

    // Turns a time of day into hours as a decimal, the unit the timeline is drawn in. 06:30 is
    // 23,400,000 milliseconds, which divided by 3,600,000 gives 6.5.
    const auto hoursOf = [](const QTime &t) { return t.msecsSinceStartOfDay() / 3600000.0; };
    QGroupBox *times = group(f, "times", QStringLiteral("Shift Times - %1").arg(early.code), Times);
    Form t(times, 3, 80);
    // The numbers after the fields are column spans, and each line adds up to the form's three
    // columns: Code takes 1 and Description 2, Overtime takes 2 and Bonus 1, and the days take all
    // 3.
    t.add("Code:", edit(early.code, 70)).add("Description:", edit(early.description, 150), 2);
    t.add("Starts:", edit(sample::time(early.start), 50)).add("Finishes:", edit(sample::time(early.finish), 50))
        .add("Paid hours:", value(sample::hours(sample::paidHours(early)), 50, Qt::AlignRight));
    t.add("Overtime:", combo(early.overtime + QStringLiteral("  Weekly over ") + sample::hours(sample::WeeklyOvertimeAfter),
                             190), 2)
        .add("Bonus:", combo(early.bonus, 90));
    t.add("Works on:", hbox({check("Mon", true), check("Tue", true), check("Wed", true), check("Thu", true),
                             check("Fri", true), check("Sat", false), check("Sun", false),
                             check("Shift spans midnight", early.spansMidnight())}, 8), 3);
    t.finish();

    QGroupBox *line = group(f, "timeline", "The Shift Day", Timeline);
    Form l(line);
    QList<ShiftTimeline::Span> spans;
    Rows breakRows;
    // Remembers which break to choose in the table below: the last one that is clocked, or the
    // first row when none is.
    int clockedRow = 0;
    const auto yesNo = [](bool yes) { return yes ? QStringLiteral("Yes") : QStringLiteral("No"); };
    // One pass feeds both the drawing and the table, so the two show the same breaks in the same
    // order.
    for (const sample::Break &b : early.breaks) {
        spans.append({hoursOf(b.from), hoursOf(b.to), b.name, b.paid});
        if (b.clocked)
            clockedRow = int(breakRows.size());
        breakRows.append({b.name, sample::time(b.from), sample::time(b.to), QString::number(b.minutes()),
                          yesNo(b.paid), yesNo(b.clocked)});
    }
    // The axis starts two hours before the shift and ends two hours after it, to leave room on
    // both sides. A shift from 06:00 to 14:00 gives an axis from 4 to 16.
    l.fill(new ShiftTimeline(hoursOf(early.start) - 2, hoursOf(early.finish) + 2, hoursOf(early.start),
                             hoursOf(early.finish), sample::GraceMinutes, spans));
    l.finish();

    QGroupBox *breaks = group(f, "breaks", "Breaks", Breaks);
    Form b(breaks);
    b.fill(table({"Break", "From", "To", "Mins", "Paid", "Clocked"}, breakRows, {70, 50, 50, 44, 44}, "LCCRCC",
                 clockedRow));
    b.add(check("Deduct the full break when a break clocking is missing", true), 0);
    b.add(check("Pay breaks taken short as worked time", false), 0);
    b.add(hbox({label("Break may start between"), edit(sample::time(sample::earliestBreakStart(early)), 44),
                label("and"), edit(sample::time(sample::latestBreakStart(early)), 44)}),
          0);
    b.finish();

    QGroupBox *round = group(f, "rounding", "Rounding and Lateness", Rounding);
    Form r(round, 1, 130);
    r.add("Clocking on:", hbox({label("round to"), combo("15 min", 64), combo("forward", 76)}));
    r.add("Clocking off:", hbox({label("round to"), combo("15 min", 64), combo("back", 76)}));
    // The same constant sets the grace on the timeline above and the lateness allowed by the bonus
    // rules, so a change to it shows on all of them.
    r.add("Grace minutes:", hbox({edit(QString::number(sample::GraceMinutes), 30), label("late still paid from the start")}));
    r.add("Late after:", hbox({edit(QString::number(sample::LateAfterMinutes), 30), label("minutes (for reports)")}));
    r.add("Early clocking on:", combo("Paid from shift start"));
    r.add(check("Deduct time for leaving early", true), 0);
    r.add(check("Count lateness against the attendance bonus", true), 0);
    r.finish();

    buttons(f, "buttons", Buttons, {"&New", "&Save", "&Delete", "&Copy Shift", "&Print", "Clos&e"}, 1);
    // The caption is about the list alone and not its whole group, so the list widget is looked up
    // inside the group. It must already have been placed there, and a second list in the same
    // group could be found in its stead.
    f.markPart("working list", laidOut(f, staff->findChild<QListWidget *>()));
}

// Regions the captions of option 17 point at:
//   periods   the overtime periods, top
//   details   the rule of the chosen period, lower left
//   example   a worked week, lower right
//   buttons   the command buttons, bottom
void overtimePeriods(ScreenFrame &f)
{
    // The four captions share three regions: "example" is pointed at twice, with different words.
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
    // The periods are fixed text. The last argument chooses row 1, OT-WEEK counted from 0, which
    // is the period the details group below describes, so the row and that group have to be
    // changed together.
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
    // These values repeat the OT-WEEK row of the table as separate text. The 39.00 here is not
    // read from WeeklyOvertimeAfter, which the note under the example uses, so a new limit has to
    // be entered in each place.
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

    // A real week of a real employee, split as the calculation split it.
    const sample::Employee &who = sample::employee(QStringLiteral("00104"));
    // The example uses the period to close, whereas the bonus status and the booked hours on the
    // other screens use the current period.
    const sample::Period week = sample::periodToClose();
    const sample::WeekResult split = sample::weekResult(who, week);
    QGroupBox *ex = group(f, "example",
                          QStringLiteral("Worked Example - %1, Week %2").arg(sample::fullName(who)).arg(week.number),
                          Example);
    Form e(ex);
    Rows days;
    // One running total for each of the four figure columns, in the order worked, basic, time and
    // a half, double time. The array below must keep that order, and so must the headings.
    double sums[4] = {0, 0, 0, 0};
    for (int d = 0; d < 7; ++d) {
        const QDate day = week.from.addDays(d);
        const double figures[4] = {split.dayWorked.at(d), split.dayBasic.at(d), split.dayOt15.at(d),
                                   split.dayOt20.at(d)};
        // A day without a shift shows a dash, so the row still reads as a day and not as a gap.
        QStringList row{sample::dayName(day) + QLatin1Char(' ') + sample::dayMonth(day),
                        split.dayShift.at(d).isEmpty() ? QStringLiteral("-") : split.dayShift.at(d)};
        for (int k = 0; k < 4; ++k) {
            row.append(sample::hours(figures[k]));
            // The totals add the figures themselves and not their displayed text, so nothing is
            // lost to formatting until the week's row is made.
            sums[k] += figures[k];
        }
        days.append(row);
    }
    days.append({"Week", "", sample::hours(sums[0]), sample::hours(sums[1]), sample::hours(sums[2]),
                 sample::hours(sums[3])});
    // The last argument is -1 where other tables give the row to choose, as no single day of the
    // example stands out.
    auto *t = table({"Day", "Shift", "Worked", "Basic", "OT 1.5", "OT 2.0"}, days, {80, 60, 60, 60, 60}, "LLRRRR", -1);
    // Rows 0 to 6 are the seven days, so the total added after them is row 7.
    boldRow(t, 7);
    tintRow(t, 7, QColor(224, 224, 224));
    e.fill(t);
    e.add(note(QStringLiteral("Weekday hours beyond %1 in the week move to time and a half on the day they "
                              "pass it. Saturday is paid at its own rate (OT-SAT), and Sunday at double time "
                              "(OT-SUN).")
                   .arg(sample::hours(sample::WeeklyOvertimeAfter))),
          0);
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
    f.caption("rules", 5, "Decide what earns the bonus: no unauthorised#"
               "absence, no early leaving, and a little leeway#"
               "for lateness.");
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
    Rows schemes;
    // The amounts come from the sample schemes, as does the weekly amount in the rules below, so
    // the two groups agree without being edited together.
    for (const sample::BonusScheme &scheme : sample::bonusSchemes())
        schemes.append({scheme.code, scheme.description, sample::hours(scheme.amount), scheme.per});
    s.fill(table({"Code", "Description", "Amount", "Paid per"}, schemes, {64, 190, 60}, "LLRL", 0));
    s.finish();

    QGroupBox *rules = group(f, "rules", "Qualifying Rules - WEEKLY", Rules);
    Form r(rules, 1, 110);
    r.add(check("No unauthorised absence in the week", true), 0);
    r.add(check("No early leaving without authority", true), 0);
    r.add(check("Every clocking present (no missing clocks)", true), 0);
    // Both limits are read from the shared constants, so the rule shown here is stated with the
    // same numbers as on the shift screen.
    r.add(hbox({check("At most", true), edit(QString::number(sample::LateArrivalsAllowed), 24),
                label("late arrival of up to"), edit(QString::number(sample::GraceMinutes), 24), label("minutes")},
               4),
          0);
    r.add("Sickness:", combo("Loses the bonus", 160));
    r.add("Part-timers:", combo("Paid pro rata to hours", 160));
    r.add("Amount:", hbox({number(sample::hours(sample::bonusScheme("WEEKLY").amount), 60), label("per week")}));
    r.add("Payroll payment:", combo("10  Attendance Bonus", 160));
    r.add(note("The bonus is checked every time attendance time is calculated, "
               "so supervisors can see who is at risk before the week ends."), 0);
    r.finish();

    QGroupBox *codes = group(f, "codes", "Absence That Keeps the Bonus", Codes);
    Form c(codes);
    Rows codeRows;
    // A chosen selection in a chosen order, not the full list of absence codes. A new code does
    // not appear here until it is added to this line.
    for (const char *code : {"HOL", "BH", "TRN", "JUR", "SIC", "SSC", "UAB", "DOC"}) {
        const sample::AbsenceCode &a = sample::absenceCode(QLatin1String(code));
        codeRows.append({a.code, a.description, a.keepsBonus ? QStringLiteral("Yes") : QStringLiteral("No")});
    }
    auto *ct = table({"Code", "Absence", "Keeps bonus"}, codeRows, {50, 200}, "LLC");
    for (int row = 0; row < codeRows.size(); ++row) {
        // The answer is read back from the row's own text, so the colour and the word cannot
        // disagree as long as both use "Yes".
        const bool keeps = codeRows.at(row).at(2) == QLatin1String("Yes");
        tint(ct, row, 2, keeps ? PaleGreen : PaleRed, keeps ? DarkGreen : LateRed);
    }
    c.fill(ct);
    c.finish();

    // Everyone's bonus for the week under way, as far as it has gone.
    const sample::Period period = sample::currentPeriod();
    QGroupBox *st = group(f, "status", QStringLiteral("Bonus Status - Period %1 So Far").arg(period.number), Status);
    Form b(st);
    Rows rows;
    for (const sample::Employee &e : sample::staff()) {
        // The week is worked out afresh for each person, and the status, the reason and the amount
        // are taken from that one result, so they belong together.
        const sample::WeekResult w = sample::weekResult(e, period);
        rows.append({e.clockNo, sample::fullName(e), w.bonusScheme, w.bonusStatus, w.bonusReason,
                     sample::hours(w.bonus)});
    }
    auto *t = table({"Clock No", "Name", "Scheme", "Status", "Reason", "Amount"}, rows,
                    {54, 100, 58, 60, 156}, "LLLLLR");
    for (int row = 0; row < rows.size(); ++row) {
        const QString &status = rows.at(row).at(3);
        if (status == "Lost")
            tint(t, row, 3, PaleRed, LateRed);
        else if (status == "At risk")
            tint(t, row, 3, QColor(255, 255, 192));
        else
            tint(t, row, 3, PaleGreen, DarkGreen);
    }
    // The labels below are given this name together with a column number, so the name has to stay
    // the same in all of these places. Column 3 is the status and column 5 the amount.
    t->setObjectName(QStringLiteral("status"));
    b.fill(t);
    int qualifies = 0;
    int atRisk = 0;
    int lost = 0;
    double bonus = 0;
    for (const QStringList &row : rows) {
        qualifies += row.at(3) == QLatin1String("Qualifies") ? 1 : 0;
        atRisk += row.at(3) == QLatin1String("At risk") ? 1 : 0;
        lost += row.at(3) == QLatin1String("Lost") ? 1 : 0;
        bonus += row.at(5).toDouble();
    }
    // The first text of each label is counted here, while the tag beside it names the table, the
    // column and the wording that was counted. If the columns are reordered, the tags and the loop
    // above have to follow.
    b.add(hbox({countOf(label(QStringLiteral("Qualifying: %1").arg(qualifies)), "status", 3, "Qualifies"),
                countOf(label(QStringLiteral("At risk: %1").arg(atRisk)), "status", 3, "At risk"),
                countOf(label(QStringLiteral("Lost: %1").arg(lost)), "status", 3, "Lost"),
                sumOf(label(QStringLiteral("Bonus so far: %1").arg(bonus, 0, 'f', 2)), "status", 5)},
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
    // Two captions point at the details, one on choosing a code at the terminal and one on the
    // budget; both need the group of that name.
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
    Rows codeRows;
    int chosen = 0;
    for (const sample::WorkCode &w : sample::workCodes()) {
        // The code to show in detail. If it were taken out of the sample data the first code would
        // be chosen instead, and the details would follow it.
        if (w.code == QLatin1String("J1043"))
            chosen = int(codeRows.size());
        codeRows.append({w.code, w.description, w.department, w.costCentre, sample::hours(w.rate),
                         w.active ? QStringLiteral("Yes") : QStringLiteral("No")});
    }
    c.fill(table({"Code", "Description", "Department", "Cost Centre", "Rate", "Active"}, codeRows,
                 {56, 190, 96, 80, 50}, "LLLLRC", chosen));
    c.finish();

    // The row index also serves as the index into workCodes, because the loop above adds a row for
    // each code and skips none. This needs at least one code in the sample data.
    const sample::WorkCode &job = sample::workCodes().at(chosen);
    QGroupBox *det = group(f, "details", QStringLiteral("Code Details - %1").arg(job.code), Details);
    Form d(det, 1, 90);
    d.add("Code:", edit(job.code, 70));
    d.add("Description:", edit(job.description));
    d.add("Department:", combo(job.department));
    d.add("Cost centre:", edit(job.costCentre, 70));
    d.add("Charge rate:", hbox({number(sample::hours(job.rate), 60), label("per hour")}));
    // The budget, the hours booked and the closing date are fixed text. They are not taken from
    // the chosen job, nor from the hours added up below.
    d.add("Budget hours:", hbox({number("420.00", 60), label("booked 286.50")}));
    d.add("Job closes:", edit("30/04/2001", 80));
    d.add("Terminals:", combo("All terminals offer this code"));
    d.add(hbox({check("Active", true), check("Chargeable", true), check("Needs a job number", false)}, 10), 0);
    d.finish();

    // The paid hours of every day worked so far this period, booked to each
    // employee's work code.
    const sample::Period period = sample::currentPeriod();
    // A fixed locale, so that values look the same whatever the computer's settings. It groups
    // thousands: 40 hours at 31.25 are shown as 1,250.00.
    const QLocale english(QLocale::English);
    Rows bookedRows;
    // Totals for the bottom row, one for each day of the period from its first. They grow as each
    // code's row is finished.
    QList<double> dayTotals(7, 0.0);
    double allHours = 0;
    double allValue = 0;
    for (const sample::WorkCode &w : sample::workCodes()) {
        QList<double> byDay(7, 0.0);
        for (const sample::Employee &e : sample::staff()) {
            // Each person's time goes to the one code that workCodeOf gives, so nobody's hours are
            // split between codes.
            if (sample::workCodeOf(e) != w.code)
                continue;
            for (int day = 0; day < 7; ++day) {
                const sample::DayResult r = sample::dayResult(e, period.from.addDays(day));
                // A day not worked adds nothing, even if the result carries hours for it, so
                // absence is not booked to a code. For a worked day the extra hours are added to
                // the ordinary ones.
                byDay[day] += r.worked ? r.hours + r.extra : 0;
            }
        }
        double total = 0;
        for (double h : byDay)
            total += h;
        // Codes with no time get no row. Comparing with exactly 0 works because the sum starts at
        // 0 and only zeros are added when nobody worked.
        if (total == 0)
            continue;
        QStringList row{w.code, w.description};
        for (int day = 0; day < 7; ++day) {
            // A day without hours is left blank so that the days with work stand out. The bottom
            // row does the same.
            row.append(byDay.at(day) > 0 ? sample::hours(byDay.at(day)) : QString());
            dayTotals[day] += byDay.at(day);
        }
        row.append(sample::hours(total));
        row.append(english.toString(total * w.rate, 'f', 2));
        allHours += total;
        // The value is added up unrounded, and only the text has two decimals. Two lines of 10.004
        // would each show 10.00, while their total of 20.008 shows 20.01.
        allValue += total * w.rate;
        bookedRows.append(row);
    }
    QStringList totalRow{"", "Total"};
    for (double h : dayTotals)
        totalRow.append(h > 0 ? sample::hours(h) : QString());
    totalRow.append(sample::hours(allHours));
    totalRow.append(english.toString(allValue, 'f', 2));
    // The total goes in last and is added even when no code had hours, so the table has at least
    // one row and the last one is always the total.
    bookedRows.append(totalRow);
    QGroupBox *hrs = group(f, "hours", QStringLiteral("Hours Booked This Period - to %1").arg(sample::date(sample::today())),
                           Hours);
    Form h(hrs);
    auto *t = table({"Code", "Description", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Total", "Value"},
                    bookedRows, {60, 200, 60, 60, 60, 60, 60, 60, 60, 70}, "LLRRRRRRRRR");
    // The number of rows depends on how many codes had hours, so the total's row is found from the
    // size and not written as a fixed number.
    boldRow(t, int(bookedRows.size()) - 1);
    tintRow(t, int(bookedRows.size()) - 1, QColor(224, 224, 224));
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
    Rows rows;
    // The sixth column is left empty on purpose: it is filled with the code's colour below.
    for (const sample::AbsenceCode &a : sample::absenceCodes())
        rows.append({a.code, a.description, a.pay, a.countsAgainst, a.keepsBonus ? "Yes" : "No", "", a.payment});
    // The row chosen here should be the code shown in the details group below, which is written
    // for SIC and does not follow the choice.
    auto *t = table({"Code", "Description", "Paid", "Counts against", "Keeps bonus", "Planner", "Payroll payment"},
                    rows, {50, 180, 80, 110, 80, 70}, "LLLLCCL", 2);
    // The colours are matched to the codes by position alone, so the order must be that of
    // absenceCodes. There are twelve, and a code added to the sample data needs a colour added at
    // the same place here, as the loop below reads one entry for each row.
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
    // This is the one entry of the group read from the sample data; the others are written out
    // here and have to be kept in step with the SIC row by hand.
    d.add("Counts against:", combo(sample::absenceCode("SIC").countsAgainst, 170));
    d.add(hbox({check("Needs authorising", true), check("Keeps attendance bonus", false),
                check("Doctor's note", true)}, 10), 0);
    d.finish();

    QGroupBox *use = group(f, "usage", "Usage This Year", Usage);
    Form u(use);
    // The year's figures are fixed text and are not counted from the sample absences, so changing
    // those does not change this table.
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
