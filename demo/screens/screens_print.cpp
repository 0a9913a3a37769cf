// The screens of the Print menu: the attendance reports, the report
// generator, the clocking badges and the reports of the shift setup.

#include "screens.h"

#include <algorithm>

#include "badgesheet.h"
#include "classiclook.h"
#include "kit.h"
#include "reportpage.h"
#include "sampledata.h"
#include "screenframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace kit;

namespace screens {

namespace {

// A list whose entries carry tick boxes.
QListWidget *tickList(const QStringList &items, const QList<bool> &ticked, int selected)
{
    QListWidget *l = list(items, selected);
    // A list item shows a box only once a check state has been set, so the unticked entries are
    // set as well. Entries past the end of ticked come out unticked; testing the size first keeps
    // at() within range.
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(i < ticked.size() && ticked.at(i) ? Qt::Checked : Qt::Unchecked);
    return l;
}

// Builds the column of move buttons that stands between the two field lists. They are placed by
// hand, without a layout, and the holder comes back without a parent, so the caller has to put it
// into a form.
QWidget *arrowButtons()
{
    auto *holder = new QWidget;
    // Four buttons within the height of the lists beside them.
    int y = 6;
    // Each button is 24 high and the next starts 28 further down: the tops fall at 6, 34, 62 and
    // 90, and y ends at 118.
    for (const char *text : {">", ">>", "<", "<<"}) {
        QPushButton *b = button(QString::fromLatin1(text));
        // setParent() moves a widget to the corner of its new parent, so it has to come before
        // setGeometry().
        b->setParent(holder);
        b->setGeometry(0, y, 40, 24);
        y += 28;
    }
    // A widget without a layout offers no size hint, so the form would have nothing to go by. The
    // size is fixed at 40 by 118, which ends 4 below the last button.
    holder->setFixedSize(40, y);
    return holder;
}

} // namespace

// Regions the captions of option 10 point at:
//   reports    the list of reports, left
//   selection  who and which dates, middle
//   output     where the report goes, lower middle
//   preview    the report on screen, right
//   buttons    the command buttons, bottom
void attendanceReports(ScreenFrame &f)
{
    // A caption finds its region by a string that returns further down as the second argument of
    // group(). Renaming a box means renaming it in its captions too.
    f.caption("reports", 5, "Twenty ready-made reports, from daily attendance#"
               "and late arrivals to holiday balances and a#"
               "fire roll call.");
    f.caption("selection", 4, "Narrow any report to a period, team, shift or#"
               "range of employees, and sort it your way.");
    f.caption("preview", 5, "See a report on screen before printing it:#"
               "here, every late arrival of the week so far,#"
               "team by team, with the minutes late.");
    f.caption("output", 4, "Print it, or save it for a spreadsheet,#"
               "in one click.");

    // The boxes share a grid with 8 pixels between columns and 6 between rows: Selection ends at
    // 286 + 300 = 586 and Preview starts at 594; Selection ends at 76 + 300 = 376 and Output
    // starts at 382. Widening one box means moving its neighbours.
    constexpr QRect Reports{8, 76, 270, 496};
    constexpr QRect Selection{286, 76, 300, 300};
    constexpr QRect Output{286, 382, 300, 190};
    constexpr QRect Preview{594, 76, 358, 496};
    constexpr QRect Buttons{286, 580, 666, 26};

    QGroupBox *reports = group(f, "reports", "Reports", Reports);
    Form r(reports);
    r.fill(list({"Daily Attendance", "Who's In / Who's Out", "Late Arrivals", "Early Departures",
                 "Missing Clock Events", "Hours Worked by Employee", "Hours Worked by Team",
                 "Overtime Analysis", "Absence Summary", "Absence by Code", "Sickness Occasions",
                 "Holiday Entitlement and Balance", "Attendance Bonus Status", "Work / Job Code Hours",
                 "Exceptions Report", "Clock Event Audit (Manual Changes)", "Employee List by Shift",
                 "Weekly Timesheets", "Period Summary for Payroll", "Fire Roll Call"}, 2));
    r.add(note("Double-click a report to preview it.", Qt::black), 0);
    r.finish();

    QGroupBox *sel = group(f, "selection", "Selection", Selection);
    Form s(sel, 1, 80);
    // One period serves the whole screen: the selection fields, the number in the CSV name and the
    // rows of the preview all come from it, so they agree.
    const sample::Period period = sample::currentPeriod();
    s.add("Period:", combo(QStringLiteral("%1  %2 - %3").arg(period.number).arg(sample::dayMonth(period.from),
                                                                               sample::date(period.to)), 170));
    s.add("Date from:", hbox({edit(sample::date(period.from), 80), label("to"), edit(sample::date(period.to), 80)}));
    // The team, shift and employee choices are fixed text. The preview is built from the period
    // and does not read these controls, so a narrower choice here has to be matched in the code
    // that builds the rows.
    s.add("Team:", combo("All teams", 170));
    s.add("Shift:", combo("All shifts", 170));
    s.add("Employees:", hbox({edit("00101", 50), label("to"), edit("00132", 50)}));
    s.add("Late by over:", hbox({edit(QString::number(sample::LateAfterMinutes), 30), label("minutes")}));
    // Team is marked because the preview sorts by team and says so in its heading; the three
    // places go together.
    s.add("Sort by:", hbox({radio("Clock No", false), radio("Name", false), radio("Team", true)}, 8));
    s.add(check("New page for each team", false), 0);
    s.add(check("Include leavers", false), 0);
    s.finish();

    QGroupBox *out = group(f, "output", "Output", Output);
    Form o(out, 1, 60);
    o.add(radio("Preview on screen", true), 0);
    o.add(radio("Printer:", false), 0);
    o.add("", combo("Office Laser on LPT1:", 200));
    o.add(radio("File for a spreadsheet (CSV):", false), 0);
    o.add("", edit(QStringLiteral("C:\\ORLIMO\\REPORTS\\LATE%1.CSV").arg(period.number), 200));
    o.add("Copies:", edit("1", 30));
    o.finish();

    QGroupBox *pre = group(f, "preview", "Preview - Late Arrivals", Preview);
    Form p(pre);
    // The period so far, team by team, each team's minutes and then the
    // whole site's.
    QList<sample::LateArrival> late = sample::lateArrivals(period);
    // A late arrival carries a clock number, and the team is looked up through the employee. The
    // sort, the headings and the subtotals all use this one function, so they agree on where a
    // team begins and ends.
    const auto teamOf = [](const sample::LateArrival &l) { return sample::employee(l.clockNo).team; };
    // The loop below finds a team's edges by comparing neighbours, so a team's rows must stand
    // together; otherwise it would get several headings. The sort is stable, which leaves the
    // arrivals within a team in the order lateArrivals() gave them.
    std::stable_sort(late.begin(), late.end(), [&](const sample::LateArrival &a, const sample::LateArrival &b) {
        return teamOf(a) < teamOf(b);
    });
    QList<QStringList> lines;
    // Holds row numbers in lines, counted from 0. A number is noted just before its row is
    // appended, while lines.size() is still the index that row will get.
    QList<int> bold;
    int total = 0;
    // Suppose one team has late minutes of 12 and 5 and the next has 7. Rows 0 to 4 are the first
    // heading, two arrivals, Team 17 and a blank; rows 5 to 8 are the second heading, one arrival,
    // Team 7 and a blank. The total of 24 then goes in row 9, and the bold rows are 0, 3, 4, 5, 7,
    // 8 and 9.
    for (qsizetype i = 0; i < late.size(); ++i) {
        const QString team = teamOf(late.at(i));
        // A heading goes in when the team differs from the row before. Testing i == 0 first keeps
        // at(i - 1) from reaching before the list.
        if (i == 0 || teamOf(late.at(i - 1)) != team) {
            bold.append(int(lines.size()));
            lines.append({team, "", "", "", "", ""});
        }
        const sample::LateArrival &l = late.at(i);
        const sample::Employee &e = sample::employee(l.clockNo);
        lines.append({sample::dayMonth(l.day), l.clockNo, sample::shortName(e), sample::plannedShift(e, l.day),
                      sample::time(l.on), QString::number(l.minutes)});
        total += l.minutes;
        // The mirror of the heading test: a team ends where the list ends or the next row has
        // another team. The end is tested first so that at(i + 1) stays in range.
        if (i + 1 == late.size() || teamOf(late.at(i + 1)) != team) {
            int teamMinutes = 0;
            for (const sample::LateArrival &other : late)
                teamMinutes += teamOf(other) == team ? other.minutes : 0;
            bold.append(int(lines.size()));
            lines.append({"", "", "", "", "Team", QString::number(teamMinutes)});
            bold.append(int(lines.size()));
            lines.append({"", "", "", "", "", ""});
        }
    }
    // With no late arrivals the loop adds nothing, and the page holds just a total of 0 and the
    // line of counts.
    bold.append(int(lines.size()));
    lines.append({"", "", "", "", "Total", QString::number(total)});
    // Each row has six cells, as many as the headings, widths and alignment letters given to the
    // page below. A new column has to be added in all of these.
    lines.append({"", "", QStringLiteral("%1 late arrivals, %2 minutes in all").arg(late.size()).arg(total), "", "", ""});
    auto *page = new ReportPage(
        "Late Arrivals",
        QStringLiteral("Period %1 to date: %2 to %3, sorted by team")
            .arg(period.number)
            .arg(sample::date(period.from), sample::date(sample::today())),
        {"Date", "Clock", "Name", "Shift", "In", "Late"}, lines, {40, 40, 80, 46, 40, 30}, "LLLLRR");
    page->setBoldRows(bold);
    p.fill(page);
    p.finish();

    buttons(f, "buttons", Buttons, {"&Preview", "&Print", "Print &Setup", "&Export", "Clos&e"}, 0);
}

// Regions the captions of option 11 point at:
//   saved       the reports already designed, upper left
//   report      the report's title and layout, top
//   columns     the fields chosen as columns, middle
//   conditions  which records are included, lower left
//   results     the report run on today's data, lower right
//   buttons     the command buttons, bottom
void reportGenerator(ScreenFrame &f)
{
    f.caption("report", 5, "Need a report nobody thought of? Build it#"
               "yourself in minutes, with no programming.");
    f.caption("columns", 5, "Pick the fields you want and put them in order;#"
               "ORLIMO lays out the columns and totals for you.");
    // The filter is stated three times: in this caption, in the Conditions table and in the test
    // that picks the rows. The table is not evaluated, so all three have to be changed together.
    f.caption("conditions", 5, "Conditions choose the records: here, everyone#"
               "with overtime last week, except the office.");
    f.caption("saved", 4, "Save a design once, and run it again every#"
               "week with one click.");
    f.caption("results", 5, "Run it to see the answer at once, then print it#"
               "or send it to a spreadsheet.");

    constexpr QRect Saved{8, 76, 236, 268};
    constexpr QRect Report{252, 76, 700, 80};
    constexpr QRect Columns{252, 162, 700, 182};
    constexpr QRect Conditions{8, 350, 440, 222};
    constexpr QRect Results{456, 350, 496, 222};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *saved = group(f, "saved", "Saved Reports", Saved);
    Form s(saved);
    // Entry 0 is the design open on the rest of the screen; its name is repeated in the Title
    // field.
    s.fill(list({"Weekly Overtime by Team", "Absence by Code and Month", "Night Shift Hours",
                 "Late Arrivals Over 10 Minutes", "Bonus Lost - Reasons", "Hours by Work Code",
                 "Starters and Leavers", "Saturday Working", "Manual Clock Changes", "Canteen Breaks Over 30 Min",
                 "Part-Time Hours Check"}, 0));
    s.finish();

    QGroupBox *rep = group(f, "report", "Report", Report);
    Form r(rep, 3, 70);
    r.add("Title:", edit("Weekly Overtime by Team", 220), 2).add("Group by:", combo("Team", 120));
    r.add("Layout:", hbox({radio("Portrait", false), radio("Landscape", true)}, 10))
        .add("Totals:", hbox({check("Group", true), check("Report", true)}, 10))
        .add("Sort by:", combo("Overtime hours (most first)", 170));
    r.finish();

    QGroupBox *cols = group(f, "columns", "Columns", Columns);
    Form c(cols, 3);
    c.add(note("Available fields", Qt::black, true), 1).add(label(""), 1)
        .add(note("Columns in the report", Qt::black, true), 1);
    c.add(list({"Absence days", "Attendance bonus", "Badge number", "Basic hours", "Clock number",
                "Contracted hours", "Date started", "Department", "Early departures", "Forename",
                "Late arrivals", "Night premium hours", "Payroll reference", "Shift", "Surname",
                "Team", "Work / job code"}, 3), 1);
    c.add(arrowButtons(), 1);
    // Eight fields are chosen, yet the results have seven columns, because Surname and Forename
    // are shown there as one Name.
    c.add(list({"Team", "Clock number", "Surname", "Forename", "Shift", "Overtime 1.5 hours",
                "Overtime 2.0 hours", "Total overtime"}, 5), 1);
    c.finish();

    // The employees the conditions select, from the calculated results of
    // the week just ended, grouped by team and most overtime first: the
    // count beside the conditions is theirs.
    const sample::Period period = sample::periodToClose();
    Rows rows;
    for (const sample::Employee &e : sample::staff()) {
        const sample::WeekResult w = sample::weekResult(e, period);
        const double overtime = w.overtime15 + w.overtime20;
        if (!(overtime > 0 && e.team != QLatin1String("Office")))
            continue;
        // The shift is the one planned for the period's first day. The sort below finds the team
        // in cell 0 and the total in cell 6, so a cell added before either changes those numbers.
        rows.append({e.team, e.clockNo, sample::fullName(e), sample::plannedShift(e, period.from),
                     sample::hours(w.overtime15), sample::hours(w.overtime20), sample::hours(overtime)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        return a.at(0) != b.at(0) ? a.at(0) < b.at(0) : a.at(6).toDouble() > b.at(6).toDouble();
    });

    QGroupBox *cond = group(f, "conditions", "Conditions", Conditions);
    Form k(cond);
    // The tables in this file give a width for all but the last column: three here for four
    // columns. The two empty rows are room for further conditions.
    k.fill(table({"And/Or", "Field", "Test", "Value"},
                 {{"", "Period", "equals", QString::number(period.number)},
                  {"And", "Total overtime", "greater than", "0.00"},
                  {"And", "Team", "is not", "Office"},
                  {"", "", "", ""},
                  {"", "", "", ""}},
                 {56, 130, 96}, "LLLL", 1));
    // The count is the size of the same rows that go into the Results table. The label is tied to
    // "results", the object name that table gets below, so the two strings have to match.
    k.add(hbox({button("Add &Condition"), button("&Remove"), countOf(label(QStringLiteral("  Records found: %1").arg(rows.size())), "results", 0, "*")}), 0);
    k.finish();

    QGroupBox *res = group(f, "results", "Results", Results);
    Form g(res);
    QTableWidget *found = table({"Team", "Clock No", "Name", "Shift", "OT 1.5", "OT 2.0", "Total"}, rows,
                                {76, 56, 106, 52, 52, 52}, "LLLLRRR");
    found->setObjectName(QStringLiteral("results"));
    g.fill(found);
    g.finish();

    buttons(f, "buttons", Buttons, {"&New", "&Save", "&Run", "&Print", "&Delete", "Clos&e"}, 2);
}

// Regions the captions of option 12 point at:
//   employees  who gets a badge, left
//   layout     the badge layout, lower left
//   preview    the page of badges, right
//   print      the Print button, bottom
void employeeBarcodes(ScreenFrame &f)
{
    f.caption("preview", 5, "Print a clocking badge for every employee, with#"
               "a barcode that any ORLIMO terminal reads.");
    f.caption("employees", 5, "Tick the employees who need a badge: a new#"
               "starter, a lost card, or the whole workforce.");
    f.caption("layout", 4, "Choose how many badges fit on a page and what#"
               "each one shows.");
    // This region is not a box: it is marked at the end of the function, from the place of the
    // Print button in its row.
    f.caption("print", 5, "Print: badges cost pennies on your own printer,#"
               "and a replacement is ready in a minute.");

    constexpr QRect Employees{8, 76, 270, 372};
    constexpr QRect Layout{8, 454, 270, 118};
    // Rows the list shows before it scrolls; the space under it is the
    // list's own.
    constexpr int ListRows = 14;
    constexpr QRect Preview{286, 76, 666, 496};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *emp = group(f, "employees", "Employees", Employees);
    Form e(emp);
    Rows rows;
    for (const auto &person : sample::staff())
        rows.append({"", person.clockNo, sample::fullName(person), sample::badgeNumber(person)});
    auto *t = table({"Print", "Clock No", "Name", "Badge"}, rows, {29, 52, 99}, "CLLL");
    // Two across and three down: the page count follows the ticks.
    constexpr int PerPage = 6;
    // Collects the ticked people in staff order. The count, the number of pages and the preview
    // all come from this list, so they follow the ticks.
    QList<sample::Employee> ticked;
    // Row n of the table is person n of staff(), since the rows were added in that order with none
    // left out. Sorting or filtering them would break that link.
    for (int row = 0; row < rows.size(); ++row) {
        QTableWidgetItem *tick = t->item(row, 0);
        // Rows 0 to 7 and row 12 are ticked, nine in all when there are at least thirteen
        // employees.
        const bool checked = row < 8 || row == 12;
        tick->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        if (checked)
            ticked.append(sample::staff().at(row));
    }
    // Adding PerPage - 1 makes the whole-number division round up: 9 badges give 14 / 6 = 2 pages,
    // 6 give 11 / 6 = 1, and none give 5 / 6 = 0.
    const int pages = (int(ticked.size()) + PerPage - 1) / PerPage;
    // A change of ListRows or RowHeight carries through to the height, which still has to leave
    // space in the box for the line of text under the table.
    t->setFixedHeight(20 + ListRows * RowHeight + 2);
    e.add(t, 0);
    e.add(label(QStringLiteral("%1 badges selected (%2 pages)").arg(ticked.size()).arg(pages)), 0);
    e.finish();

    QGroupBox *lay = group(f, "layout", "Badge Layout", Layout);
    Form l(lay, 1, 80);
    // Two across is written into the text, so the number down is PerPage / 2, here 3. PerPage has
    // to stay even for the two to multiply up to it.
    l.add("Per page:", combo(QStringLiteral("%1  (2 across, %2 down)").arg(PerPage).arg(PerPage / 2)));
    l.add("Barcode:", combo("Interleaved 2 of 5"));
    l.add("Printer:", combo("Office Laser on LPT1:"));
    l.add(hbox({check("Name", true), check("Team", true), check("Shift", true)}, 14), 0);
    l.finish();

    QGroupBox *pre = group(f, "preview", QStringLiteral("Print Preview - Page 1 of %1").arg(pages), Preview);
    Form p(pre);
    // mid() takes the first six, or fewer if fewer are ticked. With nine ticked, rows 0 to 5 are
    // on this page, and rows 6, 7 and 12 are left for page 2.
    p.fill(new BadgeSheet(ticked.mid(0, PerPage), PerPage / 2));
    p.finish();

    buttons(f, "buttons", Buttons, {"Select &All", "&Clear All", "&Print", "Print &Setup", "Clos&e"}, 2);
    // Print is button 2 of 5, counting from 0. These numbers repeat the list of labels above by
    // hand, so adding or moving a button means changing them too.
    f.markPart("print", buttonSpan(Buttons, 5, 2, 2));
}

// Regions the captions of option 13 point at:
//   reports  the setup reports to print, upper left
//   options  what each report includes, lower left
//   preview  the shift details report, right
//   buttons  the command buttons, bottom
void shiftSetupReports(ScreenFrame &f)
{
    f.caption("preview", 5, "Your shift rules on paper whenever you need#"
               "them: for managers, auditors or a new supervisor.");
    f.caption("reports", 4, "Tick the setup reports you want and print#"
               "them all in one go.");
    f.caption("options", 4, "Print the rules in full or in brief, for one#"
               "shift or all of them, with their staff if you#"
               "wish.");
    f.caption("preview", 5, "Every shift's times, breaks, rounding and#"
               "overtime on one page: easy to check and#"
               "easy to agree.");

    constexpr QRect Reports{8, 76, 320, 262};
    constexpr QRect Options{8, 344, 320, 228};
    constexpr QRect Preview{336, 76, 616, 496};
    constexpr QRect Buttons{336, 580, 616, 26};

    QGroupBox *rep = group(f, "reports", "Shift Setup Reports", Reports);
    Form r(rep);
    // The flags go with the report names below by position, eleven of each. Six are true, which is
    // the number the label under the list shows; its nine pages are fixed text.
    const QList<bool> ticked{true, true, true, true, false, false, true, false, true, false, false};
    r.fill(tickList({"Shift Details", "Break Rules", "Rounding and Lateness Rules",
                     "Overtime Periods", "Attendance Bonus Rules", "Work / Job Codes",
                     "Absence Codes", "Shift Plan (4 weeks)", "Employees by Shift",
                     "Clocking Terminals", "Users and Option Rights"},
                    ticked, -1));
    r.add(label(QStringLiteral("%1 reports ticked - about 9 pages").arg(ticked.count(true))), 0);
    r.finish();

    QGroupBox *opt = group(f, "options", "Options", Options);
    Form o(opt, 1, 70);
    // The two codes are repeated in the test that picks the shifts for the preview, which does not
    // read these boxes.
    o.add("Shifts:", hbox({combo("DAYS", 80), label("to"), combo("TWILIGHT", 80)}));
    o.add(check("Include shifts no longer used", false), 0);
    o.add(check("Print rules in full, with examples", true), 0);
    o.add(check("List the employees on each shift", false), 0);
    o.add(check("Print the date and user on each page", true), 0);
    o.add("Output:", hbox({radio("Preview", true), radio("Printer", false), radio("File", false)}, 8));
    o.add("Printer:", combo("Office Laser on LPT1:"));
    o.finish();

    QGroupBox *pre = group(f, "preview", "Preview - Shift Details", Preview);
    Form p(pre);
    // The shifts in use from the first chosen to the last, their breaks,
    // and the rules they share.
    const auto breaksText = [](const sample::Shift &shift) {
        // Paid breaks of 10 and 10 minutes and an unpaid one of 30 give "20 pd 30 unp". A kind
        // with no minutes is left out, so a shift without breaks gives empty text.
        int paid = 0;
        int unpaid = 0;
        for (const sample::Break &b : shift.breaks)
            (b.paid ? paid : unpaid) += b.minutes();
        QStringList parts;
        if (paid > 0)
            parts.append(QStringLiteral("%1 pd").arg(paid));
        if (unpaid > 0)
            parts.append(QStringLiteral("%1 unp").arg(unpaid));
        return parts.join(QLatin1Char(' '));
    };
    QList<QStringList> lines;
    // Holds addresses of entries in the list shifts() returns, and these are used again further
    // down. That list has to last beyond the loop that fills this one.
    QList<const sample::Shift *> chosen;
    for (const sample::Shift &shift : sample::shifts()) {
        // The codes are compared as text, both ends included: NIGHTS would lie between DAYS and
        // TWILIGHT, while AFTER would come before the range. Shifts out of use are dropped, in
        // keeping with the unticked option on the left.
        if (shift.inUse && shift.code >= QLatin1String("DAYS") && shift.code <= QLatin1String("TWILIGHT"))
            chosen.append(&shift);
    }
    int withUnpaid = 0;
    for (const sample::Shift *shift : chosen) {
        lines.append({shift->code, shift->description, sample::time(shift->start), sample::time(shift->finish),
                      breaksText(*shift), sample::hours(sample::paidHours(*shift)),
                      QStringLiteral("%1 min").arg(shift->roundingMinutes),
                      shift->overtime.isEmpty() ? QStringLiteral("-") : shift->overtime});
        withUnpaid += sample::hasUnpaidBreak(*shift) ? 1 : 0;
    }
    // Starts after the shift rows because none of them is bold, but the numbers still count from
    // the top of lines. With five shifts, the blank is row 5, and Breaks and its headings are rows
    // 6 and 7.
    QList<int> bold;
    lines.append({"", "", "", "", "", "", "", ""});
    bold.append(int(lines.size()));
    lines.append({"Breaks", "", "", "", "", "", "", ""});
    bold.append(int(lines.size()));
    // A second row of headings inside the same table: the breaks reuse the eight columns under
    // other names and leave the last cell empty.
    lines.append({"Shift", "Break", "From", "To", "Minutes", "Paid", "Clocked", ""});
    const auto yesNo = [](bool yes) { return yes ? QStringLiteral("Yes") : QStringLiteral("No"); };
    for (const sample::Shift *shift : chosen) {
        for (const sample::Break &b : shift->breaks)
            lines.append({shift->code, b.name, sample::time(b.from), sample::time(b.to), QString::number(b.minutes()),
                          yesNo(b.paid), yesNo(b.clocked), ""});
    }
    lines.append({"", "", "", "", "", "", "", ""});
    bold.append(int(lines.size()));
    lines.append({"Rules", "", "", "", "", "", "", ""});
    // The sentence goes into the second cell, and the empty ones keep the count at eight. The
    // grace minutes and the weekly limit come from the sample data, so those two rules follow its
    // values; the Early and Breaks rules are fixed wording.
    lines.append({"Grace", QStringLiteral("Clockings up to %1 minutes late are paid from the shift start.")
                               .arg(sample::GraceMinutes), "", "", "", "", "", ""});
    lines.append({"Early", "Clocking on early is paid from the shift start unless overtime is authorised.", "", "", "", "", "", ""});
    lines.append({"Breaks", "Unpaid breaks are deducted in full, whether or not they are clocked.", "", "", "", "", "", ""});
    lines.append({"Overtime", QStringLiteral("Weekly hours over %1 are paid at time and a half (OT-WEEK).")
                                  .arg(sample::hours(sample::WeeklyOvertimeAfter)), "", "", "", "", "", ""});
    lines.append({"", "", "", "", "", "", "", ""});
    bold.append(int(lines.size()));
    lines.append({"", QStringLiteral("%1 shifts, %2 with unpaid breaks").arg(chosen.size()).arg(withUnpaid),
                  "", "", "", "", "", ""});
    auto *page = new ReportPage(
        "Shift Details", "All shifts in use, with breaks, rounding and overtime",
        {"Shift", "Description", "Start", "Finish", "Breaks", "Paid", "Rounding", "Overtime"}, lines,
        {54, 108, 40, 40, 70, 40, 52, 60}, "LLCCLRLL");
    page->setBoldRows(bold);
    p.fill(page);
    p.finish();

    buttons(f, "buttons", Buttons, {"&Preview", "&Print", "Print &Setup", "Clos&e"}, 0);
}

} // namespace screens
