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
    // Captions may come before their regions are marked, because the frame stores just the
    // region's name. Their order among themselves is kept in the list. A region renamed further
    // down has to be renamed in its caption too, as nothing here would notice the difference.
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

    // The list fills the left side down to y 571, and Details and Team together end at the same
    // height on the right, with six pixels between them. A change to one height has to be made up
    // in its neighbour, since the buttons start at y 580.
    constexpr QRect List{8, 76, 330, 496};
    constexpr QRect Details{346, 76, 606, 296};
    // The ticks lie within Details, at y 288 to 305 of a box that ends at y 371, but they are
    // placed on the frame and not in the box's form. The form's fields therefore have to stay
    // above y 288.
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
    // One pass builds the rows, finds the row to pick out and gathers the different team names for
    // the head count below. The number of rows is read before the append, so it is the index this
    // employee is about to get: with three rows in the list, the next one is row 3. If the clock
    // number is not found, the first row stays chosen.
    for (const auto &e : sample::staff()) {
        if (e.clockNo == QLatin1String("00104"))
            chosen = int(rows.size());
        rows.append({e.clockNo, sample::fullName(e), e.team});
        if (!teams.contains(e.team))
            teams.append(e.team);
    }
    QTableWidget *staffList = table({"Clock No", "Name", "Team"}, rows, {62, 140}, "LLL", chosen);
    // Fixes the table at ListRows whole rows and 22 pixels for what surrounds them, so that it
    // does not grow into the space kept for the head count.
    staffList->setFixedHeight(20 + ListRows * RowHeight + 2);
    find.add(staffList, 0);
    // The call to countOf on the next statement is given this same name, so the two strings have
    // to change together.
    staffList->setObjectName(QStringLiteral("staff"));
    find.add(countOf(note(QStringLiteral("%1 employees in %2 teams").arg(rows.size()).arg(teams.size())), "staff", 0,
                     "*"),
             0);
    find.finish();

    // The same clock number as in the loop above, so that the record on the right belongs to the
    // row picked out in the list. The shift, the team and its supervisor all follow from this one
    // employee.
    const sample::Employee &chosenOne = sample::employee(QStringLiteral("00104"));
    const sample::Shift &itsShift = sample::shift(chosenOne.shift);
    const sample::Team &itsTeam = sample::team(chosenOne.team);
    const auto shiftText = [](const sample::Shift &s) {
        return QStringLiteral("%1  %2 - %3").arg(s.code, sample::time(s.start), sample::time(s.finish));
    };
    QGroupBox *details = group(f, "details", "Employee Details", Details);
    Form d(details, 2, 80);
    d.add("Clock No:", edit(chosenOne.clockNo, 70)).add("Badge No:", edit(sample::badgeNumber(chosenOne), 70));
    // An employee without middle names would otherwise leave a blank after the forename; trimmed
    // takes it off.
    d.add("Surname:", edit(chosenOne.surname, 170))
        .add("Forename(s):", edit((chosenOne.forename + QLatin1Char(' ') + chosenOne.middleNames).trimmed(), 170));
    d.add("Team:", combo(chosenOne.team, 170)).add("Department:", combo("Warehouse", 170));
    d.add("Shift Pattern:", combo(shiftText(itsShift), 170)).add("Pay Type:", combo("Hourly", 170));
    d.add("Start Date:", edit("14/06/1996", 80)).add("Leave Date:", edit("__/__/____", 80));
    d.add("Basic Rate:", number("6.85", 60))
        .add("Contract Hrs:", number(sample::hours(sample::contractHours(chosenOne)), 60));
    d.add("Payroll Ref:", edit(sample::payrollRef(chosenOne), 80))
        .add("Work Code:", combo(itsTeam.workCode + QStringLiteral("  ") + itsTeam.name, 170));
    d.finish();
    // Has to come after the Details box: where two widgets of one parent overlap, Qt puts the
    // later one in front, and the ticks would be hidden if the box came second.
    f.place(hbox({check("Overtime paid", true), check("Attendance bonus", true),
                  check("Must clock breaks", sample::mustClockBreaks(chosenOne)), check("Supervisor", false)}, 18),
            Ticks);
    f.markRegion("ticks", Ticks);

    QGroupBox *team = group(f, "team", "Team", Team);
    Form t(team, 3, 60);
    t.add("Team:", combo(itsTeam.code + QStringLiteral("  ") + itsTeam.name, 110))
        .add("Supervisor:", combo(sample::fullName(sample::employee(itsTeam.supervisor)), 110));
    t.add("Reader:", combo(itsTeam.reader, 120));
    Rows members;
    // An employee's team field is matched against the team's name, not its code. The table has the
    // chosen employee in it too, and the start time comes from each member's own shift, so members
    // of one team may show different hours.
    for (const auto &e : sample::staff()) {
        if (e.team != itsTeam.name)
            continue;
        members.append({e.clockNo, sample::fullName(e), e.shift, sample::time(sample::shift(e.shift).start),
                        sample::hours(sample::contractHours(e))});
    }
    auto *m = table({"Clock No", "Team Member", "Shift", "Starts", "Contract Hrs"}, members,
                    {70, 190, 80, 70}, "LLLCR", 0);
    t.fill(m);
    t.finish();

    buttons(f, "buttons", Buttons, {"&New", "&Save", "&Delete", "&Find", "&Print", "Clos&e"}, 1);
    // Buttons are counted from 0, so the span runs from New to Print and leaves out Close. The 6
    // has to match the number of labels in the line above, or the region would not lie over the
    // buttons the caption names.
    f.markRegion("commands", buttonSpan(Buttons, 6, 0, 4));
}

namespace {

// The milder of the warning colours on these screens: it marks an early leaver in the clocking
// log, planned shifts among the clock events and the step still open at the period end, while
// lateness is shown in red.
const QColor PaleYellow(255, 255, 192);

// A sunken panel that shows the time in large figures.
QLCDNumber *clockDisplay(const QString &time)
{
    // Eight places hold a time such as 09:14:27, the colons taking a place each. The display is
    // returned without a parent, so the caller has to put it into a form or on the frame.
    auto *lcd = new QLCDNumber(8);
    lcd->setSegmentStyle(QLCDNumber::Filled);
    lcd->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lcd->setLineWidth(2);
    lcd->display(time);
    // Without this the black set as the window colour below would not be painted behind the
    // figures.
    lcd->setAutoFillBackground(true);
    QPalette p = lcd->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0, 255, 0));
    // Filled segments are drawn with raised edges in the light and dark colours, so these are set
    // to greens as well; the palette's usual greys would show around the figures.
    p.setColor(QPalette::Light, QColor(0, 255, 0));
    p.setColor(QPalette::Dark, QColor(0, 96, 0));
    lcd->setPalette(p);
    return lcd;
}

} // namespace

namespace {

// What the clocking log says beside a clocking.
QString clockingStatus(const sample::Clocking &c)
{
    // The result is taken for the day the clocking belongs to, c.day, and not for today, so a
    // clocking that ends a shift begun the day before is judged by that shift. The wording
    // returned here is read again in clockingOnOff, which colours rows by the opening words Late
    // and Left and passes the pattern Late* to countOf for the number of late arrivals. Keep those
    // openings when changing the texts.
    const sample::Employee &e = sample::employee(c.clockNo);
    const sample::DayResult day = sample::dayResult(e, c.day);
    switch (c.event) {
    case sample::Event::On:
        return day.late ? QStringLiteral("Late %1 min").arg(day.minutesLate) : QStringLiteral("On time");
    case sample::Event::Off:
        // Leaving early is tested before overtime, so a day with both shows the early leaving. An
        // early leaver's text starts with Left whether or not it was authorised.
        if (day.leftEarly)
            return day.authorised ? QStringLiteral("Left early (authorised)") : QStringLiteral("Left early");
        return day.extra > 0 ? QStringLiteral("Overtime (authorised)") : QStringLiteral("On time");
    case sample::Event::BreakOut:
        // Going out for a break is not judged, so its status stays blank and its row gets no
        // colour.
        return QString();
    case sample::Event::BreakIn:
        return QStringLiteral("On time");
    }
    // Reached just for a value outside the four events; it also spares the compiler's warning
    // about a missing return.
    return QString();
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
    // The first two captions share the region log: several captions may explain one region, and
    // they follow each other in the order given here.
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

    // The three boxes on the left run down to y 605 with gaps of six pixels, level with the foot
    // of the buttons on the right. A box made taller has to take the room from another.
    constexpr QRect Clock{8, 76, 250, 112};
    constexpr QRect OnSite{8, 194, 250, 254};
    constexpr QRect Readers{8, 454, 250, 152};
    constexpr QRect Log{266, 76, 686, 496};
    constexpr QRect Buttons{266, 580, 686, 26};
    // The log shows the latest clockings and scrolls back to the start of
    // the day; the space under it is the log's own.
    constexpr int LogRows = 15;
    const QDate today = sample::today();
    const QString now = sample::now().toString(QStringLiteral("HH:mm:ss"));

    // The counts, from the day's clockings and the staff's shifts: those
    // due in by now (the night shift starts tonight), those booked off, and
    // where everyone who came in is now.
    const QList<sample::Clocking> day = sample::clockingsOn(today);
    // These counters feed the On Site Now box. expected includes people whose absence is booked,
    // so the number really due is expected less absent.
    int expected = 0;
    int absent = 0;
    QStringList notYetIn;
    QSet<QString> clockedOn;
    // Holds the latest event for a clock number, because a later clocking overwrites an earlier
    // one. This relies on the day's clockings being in order of time, as does the log further
    // down, which reads them backwards to put the newest first.
    QHash<QString, sample::Event> lastEvent;
    QHash<QString, int> swipes;
    int late = 0;
    for (const sample::Clocking &c : day) {
        // Counted before the test on the day, because a terminal's swipes include the clockings
        // that belong to another day's shift. The head count below leaves those out.
        ++swipes[c.terminal];
        if (c.day != today)
            continue;
        lastEvent[c.clockNo] = c.event;
        if (c.event == sample::Event::On) {
            clockedOn.insert(c.clockNo);
            // Lateness is asked of dayResult, the same source clockingStatus uses, so this number
            // and the red rows of the log agree.
            late += sample::dayResult(sample::employee(c.clockNo), today).late ? 1 : 0;
        }
    }
    for (const auto &e : sample::staff()) {
        const QString planned = sample::plannedShift(e, today);
        // Skips three kinds of people who cannot be expected yet: those with no shift today, those
        // whose shift starts later than now, and those on a shift that runs past midnight. The
        // empty name is tested first, so that it is not passed to sample::shift.
        if (planned.isEmpty() || sample::shift(planned).start > sample::now()
            || sample::shift(planned).spansMidnight())
            continue;
        ++expected;
        // A booked absence settles the matter, so such a person is not listed as missing. Someone
        // neither absent nor clocked on goes into the list with name, shift and the time due.
        if (!sample::absenceOn(e, today).isEmpty())
            ++absent;
        else if (!clockedOn.contains(e.clockNo))
            notYetIn.append(QStringLiteral("%1 %2 (%3, due %4)")
                                .arg(e.clockNo, sample::fullName(e), planned,
                                     sample::time(sample::shift(planned).start)));
    }
    int onBreak = 0;
    int leftAgain = 0;
    // Someone counts as on break or gone home by the last thing they did: out at 10:00 and back at
    // 10:15 leaves BreakIn as the last event and adds to neither count. Those gone home are still
    // among the clocked on, as that set holds everyone who came in today.
    for (const QString &clockNo : clockedOn) {
        onBreak += lastEvent.value(clockNo) == sample::Event::BreakOut ? 1 : 0;
        leftAgain += lastEvent.value(clockNo) == sample::Event::Off ? 1 : 0;
    }
    const int due = expected - absent;
    // Adding half the divisor rounds the percentage to the nearest whole number: 26 in of 28 due
    // gives (2600 + 14) / 28 = 93, where plain division would give 92. With nobody due the result
    // is 0, which also avoids dividing by zero.
    const int attendance = due > 0 ? (100 * int(clockedOn.size()) + due / 2) / due : 0;

    QGroupBox *clock = group(f, "clock", "Time Now", Clock);
    Form c(clock);
    c.add(clockDisplay(now), 0);
    c.add(note(QLocale(QLocale::English).toString(today, QStringLiteral("dddd d MMMM yyyy")), Qt::black, true), 0);
    c.finish();

    QGroupBox *onsite = group(f, "onsite", "On Site Now", OnSite);
    Form o(onsite, 1, 120);
    // Makes a right-aligned figure and gives it an object name, so that it can be found among the
    // widgets of the finished screen.
    const auto count = [](const char *name, int n) {
        QLabel *field = value(QString::number(n), 50, Qt::AlignRight);
        field->setObjectName(QLatin1String(name));
        return field;
    };
    o.add("Expected by now:", count("expected", expected));
    o.add("Absence booked:", count("absent", absent));
    // The event name stands in column 3 of the log table and the status in column 6, and these two
    // lines pass those numbers and the texts Clock On and Late* to countOf. Moving a column of the
    // log or rewording an event means changing them here.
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
    Rows terminalRows;
    // Swipes are looked up by the terminal's name, so the name in a clocking has to match the one
    // in the terminal list. A terminal nobody has used today gets 0.
    for (const sample::Terminal &terminal : sample::terminals())
        terminalRows.append({QString::number(terminal.number), terminal.name,
                             terminal.online ? QStringLiteral("Online") : QStringLiteral("Offline"),
                             QString::number(swipes.value(terminal.name))});
    auto *terminals = table({"No", "Terminal", "State", "Swipes"}, terminalRows, {24, 92, 56}, "LLLR");
    terminals->setObjectName(QStringLiteral("terminals"));
    // Works because the rows were added in the order of sample::terminals(), so that a row number
    // is also the terminal's place in that list.
    for (int row = 0; row < terminalRows.size(); ++row)
        tint(terminals, row, 2, sample::terminals().at(row).online ? PaleGreen : PaleRed);
    r.fill(terminals);
    r.finish();

    QGroupBox *log = group(f, "log", QStringLiteral("Clocking Log - Thursday %1").arg(sample::date(today)), Log);
    Form l(log);
    Rows events;
    // Runs through the clockings from the last to the first, so the newest stands at the top of
    // the log.
    for (auto c = day.crbegin(); c != day.crend(); ++c) {
        const sample::Employee &e = sample::employee(c->clockNo);
        // The shift is again the one of the clocking's own day, matching the status beside it.
        events.append({c->time.toString(QStringLiteral("HH:mm:ss")), c->clockNo, sample::fullName(e),
                       sample::eventName(c->event), c->terminal, sample::dayResult(e, c->day).shift,
                       clockingStatus(*c)});
    }
    auto *t = table({"Time", "Clock No", "Name", "Event", "Terminal", "Shift", "Status"}, events,
                    {62, 62, 128, 74, 96, 60}, "CLLLLLL", 0);
    t->setObjectName(QStringLiteral("log"));
    // Room for LogRows whole rows; earlier clockings are reached by scrolling, and the count under
    // the table covers those as well.
    t->setFixedHeight(20 + LogRows * RowHeight + 2);
    // Colours the status by its opening word, which clockingStatus supplies: Late 12 min turns
    // red, Left early turns yellow with the text in its usual colour, and other texts stay plain.
    for (int row = 0; row < events.size(); ++row) {
        const QString &status = events.at(row).at(6);
        if (status.startsWith("Late"))
            tint(t, row, 6, PaleRed, LateRed);
        else if (status.startsWith("Left"))
            tint(t, row, 6, PaleYellow);
    }
    l.add(hbox({check("Follow new clockings", true), check("Beep on late arrival", true),
                label(QStringLiteral("Polling terminals every %1 seconds  -  last poll %2")
                          .arg(sample::PollSeconds)
                          .arg(sample::lastPoll(sample::terminals().first()).toString(QStringLiteral("HH:mm:ss"))))},
               20),
          0);
    l.add(t, 0);
    // Counts the clockings that belong to another day too, because each of them has a row in the
    // log.
    l.add(countOf(note(QStringLiteral("%1 clockings today").arg(day.size())), "log", 0, "*"), 0);
    l.finish();

    buttons(f, "buttons", Buttons, {"&Pause Log", "&Who's In", "&Print Log", "&Edit Events", "Clos&e"}, 1);
    // From Pause Log to Edit Events, leaving out Close, the fifth of the five buttons.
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

    // The three boxes on the right fill the same height as Events on the left, from y 132 to 571,
    // with gaps of six pixels.
    constexpr QRect Employee{8, 76, 944, 50};
    constexpr QRect Events{8, 132, 560, 440};
    constexpr QRect Selected{576, 132, 376, 214};
    constexpr QRect Exceptions{576, 352, 376, 126};
    constexpr QRect Totals{576, 484, 376, 88};
    constexpr QRect Buttons{8, 580, 944, 26};

    // The whole screen follows this one employee, apart from the exceptions list, which covers the
    // whole staff.
    const sample::Employee &who = sample::employee(QStringLiteral("00108"));
    const sample::Period period = sample::currentPeriod();
    const sample::Shift &usual = sample::shift(who.shift);
    QGroupBox *emp = group(f, "employee", "Employee", Employee);
    Form e(emp, 4);
    e.add("Employee:", combo(who.clockNo + QStringLiteral("  ") + sample::fullName(who), 170))
        .add("Team:", value(who.team, 90))
        .add("Shift:", value(QStringLiteral("%1  %2 - %3").arg(usual.code, sample::time(usual.start),
                                                               sample::time(usual.finish)), 120))
        .add("Period:", combo(QStringLiteral("%1  %2 - %3").arg(period.number).arg(sample::dayMonth(period.from),
                                                                                  sample::date(period.to)), 150));
    e.finish();

    // The period day by day: the clockings so far, then the shifts planned.
    QGroupBox *events = group(f, "events", QStringLiteral("Clock Events - Period %1").arg(period.number), Events);
    Form ev(events);
    Rows rows;
    QList<int> lateRows;
    QList<int> plannedRows;
    int selected = -1;
    // Takes the period's days in order, the last one included. A day with clockings gets one row
    // for each; any other day gets a single row that says rest day, when today's shift starts, or
    // which shift is planned.
    for (QDate day = period.from; day <= period.to; day = day.addDays(1)) {
        const QStringList when{sample::date(day), sample::dayName(day)};
        const QList<sample::Clocking> done = sample::clockings(who, day);
        const sample::DayResult result = sample::dayResult(who, day);
        for (const sample::Clocking &c : done) {
            // A late clock-on shows the minutes late in place of the clocking's own note. Its row
            // number is kept, as the table to be coloured does not exist yet.
            QString note = c.note;
            if (c.event == sample::Event::On && result.late) {
                note = QStringLiteral("Late %1 min").arg(result.minutesLate);
                lateRows.append(int(rows.size()));
            }
            // A clocking with a name in enteredBy was typed in by hand, and its row becomes the
            // selected event shown on the right. If there are several, the last one wins.
            if (!c.enteredBy.isEmpty())
                selected = int(rows.size());
            // The word Terminal in the Source column is compared again when the events entered by
            // hand are counted below, so both places need the same spelling.
            rows.append(when + QStringList{sample::time(c.time), sample::eventName(c.event), c.terminal,
                                           c.enteredBy.isEmpty() ? QStringLiteral("Terminal")
                                                                 : c.enteredBy + QLatin1Char(' ')
                                                                       + sample::dayMonth(sample::today()),
                                           note});
        }
        // The rest of the loop body is for days with no clockings yet.
        if (!done.isEmpty())
            continue;
        const QString planned = result.shift;
        // An empty shift name stands for a day off. The Event column stays blank, which keeps the
        // row out of the count of events below.
        if (planned.isEmpty()) {
            rows.append(when + QStringList{"", "", "", "", "Rest day"});
        } else if (day == sample::today()) {
            // Today's row is not added to plannedRows and so stays uncoloured, unlike the planned
            // shifts after it.
            rows.append(when + QStringList{"", "", "", "", QStringLiteral("Shift starts %1")
                                                               .arg(sample::time(sample::shift(planned).start))});
        } else {
            plannedRows.append(int(rows.size()));
            // A planned shift gets one row, with its start time and the word Planned as its event.
            // The shift SATAM is named as overtime; others show their code, as in the code
            // followed by the word shift.
            rows.append(when + QStringList{sample::time(sample::shift(planned).start), "Planned", "", "",
                                           planned == QLatin1String("SATAM") ? QStringLiteral("Overtime SATAM")
                                                                             : planned + QStringLiteral(" shift")});
        }
    }
    auto *t = table({"Date", "Day", "Time", "Event", "Terminal", "Source", "Note"}, rows,
                    {74, 36, 46, 74, 74, 70}, "LLCLLLL", selected);
    for (int row : lateRows)
        tint(t, row, 6, PaleRed, LateRed);
    // Colours both the event and the note of a planned shift, to set what is still to come apart
    // from what has been clocked.
    for (int row : plannedRows) {
        tint(t, row, 3, PaleYellow);
        tint(t, row, 6, PaleYellow);
    }
    int clockings = 0;
    int byHand = 0;
    // Counts from the finished rows instead of the clockings, so the line above the table agrees
    // with what the table shows. Rows with a blank event or with Planned are no clockings and are
    // passed over.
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

    // The fields on the right are filled from the selected row by column: 0 is the date, 2 the
    // time and 6 the note. A change to the columns of the events table has to be carried over
    // here.
    const QStringList &chosen = rows.at(selected);
    QGroupBox *sel = group(f, "selected", "Selected Event", Selected);
    Form s(sel, 1, 70);
    s.add("Date:", edit(chosen.at(0), 80));
    s.add("Time:", edit(chosen.at(2), 50));
    // The choice is set to Off by hand and not read from the row, so the event entered by hand in
    // the sample data has to be a clock-off for the two to agree.
    s.add("Event:", hbox({radio("On", false), radio("Off", true), radio("Break Out", false),
                          radio("Break In", false)}, 10));
    s.add("Reason:", edit(chosen.at(6) + QStringLiteral(" - confirmed by supervisor")));
    s.add("Entered by:", value(sample::User + QStringLiteral("  ") + sample::date(sample::today())
                                   + QStringLiteral(" 09:14"), 160));
    s.finish();

    // Everyone's exceptions this period, the latest first.
    QStringList exceptionLines;
    const QList<sample::Exception> found = sample::exceptions(period);
    // The list comes with the oldest exception first and is read backwards, which puts the latest
    // at the top.
    for (auto x = found.crbegin(); x != found.crend(); ++x)
        exceptionLines.append(QStringLiteral("%1  %2 %3 - %4")
                                  .arg(sample::dayMonth(x->day), x->clockNo,
                                       sample::fullName(sample::employee(x->clockNo)), x->text));
    QGroupBox *exc = group(f, "exceptions", "Exceptions This Period", Exceptions);
    Form x(exc);
    x.fill(list(exceptionLines, 0));
    x.finish();

    QGroupBox *tot = group(f, "totals", "Daily Hours", Totals);
    Form d(tot);
    // Paid hours by day, from the events above and the shift's rules.
    QStringList daily;
    double total = 0;
    // Adds one entry for each day and then the total, to stand under eight headings. The period
    // therefore has to be seven days long and start on a Monday, or the figures would slip out
    // from under their days.
    for (QDate day = period.from; day <= period.to; day = day.addDays(1)) {
        const sample::DayResult result = sample::dayResult(who, day);
        // A day not worked shows a dash and adds nothing. On a worked day the overtime in extra is
        // added to the ordinary hours, so 7.5 and 1.5 show as 9 hours.
        daily.append(result.worked ? sample::hours(result.hours + result.extra) : QStringLiteral("-"));
        total += result.worked ? result.hours + result.extra : 0;
    }
    daily.append(sample::hours(total));
    QTableWidget *dailyHours = table({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Total"}, {daily},
                                     {40, 40, 40, 40, 40, 40, 40}, "RRRRRRRR");
    dailyHours->setObjectName(QStringLiteral("dailyHours"));
    d.fill(dailyHours);
    d.finish();

    buttons(f, "buttons", Buttons, {"&Previous", "&Next", "&Add Event", "&Change", "&Delete", "Clos&e"}, 3);
    // Marked as a part, so that the caption stands by the two buttons themselves; the words listed
    // are those the caption uses for them.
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
    f.caption("exceptions", 5, "Anything that needs a second look, such as a#"
               "missing break or a late start, is listed in#"
               "Exceptions beside the employee.");

    // The left column shares the height from y 76 to 571 among three boxes, level with the results
    // on the right.
    constexpr QRect Range{8, 76, 380, 196};
    constexpr QRect Options{8, 278, 380, 172};
    constexpr QRect Progress{8, 456, 380, 116};
    constexpr QRect Results{396, 76, 556, 496};
    constexpr QRect Buttons{8, 580, 944, 26};

    // The week that has just ended, calculated before it goes to payroll.
    const sample::Period period = sample::periodToClose();
    QGroupBox *range = group(f, "range", "Calculate For", Range);
    Form r(range, 2, 60);
    // The week shown is the one awaiting its period end, not the current one. The payroll transfer
    // and the period-end screens start from the same sample::periodToClose(), so the three show
    // the same week.
    r.add("Period:", combo(QString::number(period.number), 60)).add("", label(""));
    r.add("From:", edit(sample::date(period.from), 80)).add("To:", edit(sample::date(period.to), 80));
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
    // Caught part way, so that the column of exceptions has room under its
    // rows for the caption about it.
    const int done = 20;
    // The number done must not exceed this, as the first done employees are read from the staff
    // list by index.
    const int everyone = int(sample::staff().size());
    // The employee last calculated, number 20 in the list and so at index 19. The results table is
    // given the same index, which picks out the row the progress box names.
    const sample::Employee &current = sample::staff().at(done - 1);
    p.add("Employee:", value(current.clockNo + QStringLiteral("  ") + sample::fullName(current), 200));
    // Whole-number division drops the fraction: with 32 on the staff, 2000 / 32 gives 62.
    p.add("Done:", progress(100 * done / everyone));
    p.add(countOf(label(QStringLiteral("%1 of %2 employees calculated     Elapsed time 00:00:07").arg(done).arg(everyone)),
                  "results", 0, "*"),
          0);
    p.finish();

    QGroupBox *res = group(f, "results", QStringLiteral("Results - Period %1").arg(period.number), Results);
    Form g(res);
    Rows rows;
    // Takes the staff in list order and stops after those done, so the table grows no further than
    // the progress box says.
    for (int i = 0; i < done; ++i) {
        const auto &e = sample::staff().at(i);
        const sample::WeekResult w = sample::weekResult(e, period);
        rows.append({e.clockNo, sample::fullName(e), sample::hours(w.basic), sample::hours(w.overtime15),
                     sample::hours(w.overtime20), sample::hours(w.absence), sample::hours(w.bonus), w.exception});
    }
    auto *t = table({"Clock No", "Name", "Basic", "OT 1.5", "OT 2.0", "Absence", "Bonus", "Exceptions"},
                    rows, {58, 118, 50, 50, 50, 56, 50}, "LLRRRRRL", done - 1);
    t->setObjectName(QStringLiteral("results"));
    // Column 7 holds the exception text; a row without one stays plain, so the red cells are just
    // those that need a look.
    for (int row = 0; row < rows.size(); ++row) {
        if (!rows.at(row).at(7).isEmpty())
            tint(t, row, 7, PaleRed, LateRed);
    }
    g.fill(t);
    // The totals line up under their columns.
    QLabel *totals = label("Totals so far:");
    // 176 is the 58 and 118 pixels of the first two columns, which brings the first total under
    // Basic. The widths below and the spacing of 0 in hbox carry this on, so a change to the
    // table's column widths has to be made here too.
    totals->setFixedWidth(176);
    QList<QWidget *> line{totals};
    for (int column = 2; column <= 6; ++column) {
        double sum = 0;
        for (const QStringList &row : rows)
            sum += row.at(column).toDouble();
        // Column 5, Absence, is 56 pixels wide in the table and the other four are 50.
        line.append(sumOf(value(QString::number(sum, 'f', 2), column == 5 ? 56 : 50, Qt::AlignRight), "results",
                          column));
    }
    g.add(hbox(line, 0), 0);
    g.finish();

    buttons(f, "buttons", Buttons, {"&Calculate", "&Stop", "&View Exceptions", "&Print Summary", "Clos&e"}, 0);
    // Asked for at the end, once the totals line that shares the box with the table has been
    // added, because the place of the column depends on the finished layout.
    const QRect shown = laidOut(f, t->viewport());
    const int column = 7;
    // The viewport starts below the column headings and columnViewportPosition counts from its
    // left edge. The left edge is therefore shifted by the column's position, and the top raised
    // by the height of the headings, which is added to the height again: a viewport at y 150, 400
    // high, under headings of 20 gives a part at y 130, 420 high.
    f.markPart("exceptions",
               QRect(shown.left() + t->columnViewportPosition(column), shown.top() - t->horizontalHeader()->height(),
                     t->columnWidth(column), shown.height() + t->horizontalHeader()->height()),
               {"Exceptions"});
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

    // Both sides are stacked with gaps of six pixels and end at y 571, so the heights on a side
    // have to be changed together.
    constexpr QRect Employee{8, 76, 300, 74};
    constexpr QRect Calendar{8, 156, 300, 214};
    constexpr QRect Entitlement{8, 376, 300, 196};
    constexpr QRect Entry{316, 76, 636, 178};
    constexpr QRect Override{316, 260, 636, 164};
    constexpr QRect History{316, 430, 636, 142};
    constexpr int HistoryRows = 5;
    constexpr QRect Buttons{8, 580, 944, 26};

    // The calendar, the balances, the entry and the history on this screen all follow this
    // employee.
    const sample::Employee &who = sample::employee(QStringLiteral("00119"));
    const QDate today = sample::today();
    QGroupBox *emp = group(f, "employee", "Employee", Employee);
    Form e(emp, 1, 60);
    e.add("Employee:", combo(who.clockNo + QStringLiteral("  ") + sample::fullName(who), 200));
    e.add("Team:", value(who.team + QStringLiteral("  -  ") + who.shift + QStringLiteral(" shift"), 200));
    e.finish();

    // The holiday year's absence, latest first; the calendar and the
    // balances below are worked out from it.
    QList<sample::Absence> taken;
    for (const sample::Absence &a : sample::absences()) {
        if (a.clockNo == who.clockNo)
            taken.append(a);
    }

    // The calendar shows the month that today falls in, starting from its first day.
    const QDate first(today.year(), today.month(), 1);
    QGroupBox *cal = group(f, "calendar", QLocale(QLocale::English).toString(first, QStringLiteral("MMMM yyyy")),
                           Calendar);
    Form c(cal);
    Rows weeks;
    QStringList week;
    // Fills the days before the first with blanks. Qt counts Monday as 1, so a month that starts
    // on a Wednesday gets two.
    for (int i = 1; i < first.dayOfWeek(); ++i)
        week.append(QString());
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        week.append(QString::number(day));
        // A full week moves into the table at once, so week is left empty when the month ends on a
        // Sunday. In that case the two steps after the loop add nothing, and no blank row appears.
        if (week.size() == 7) {
            weeks.append(week);
            week.clear();
        }
    }
    while (!week.isEmpty() && week.size() < 7)
        week.append(QString());
    if (!week.isEmpty())
        weeks.append(week);
    auto *month = table({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}, weeks,
                        {38, 38, 38, 38, 38, 38, 38}, "CCCCCCC");
    const QColor SickPink(255, 192, 255);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate d = first.addDays(day - 1);
        // Finds the day's cell by counting from the first Monday shown. In a month that starts on
        // a Wednesday, day 1 is cell 2, in row 0 under Wed, and day 6 is cell 7, in row 1 under
        // Mon. This has to agree with the number of blanks put in above.
        const int cell = first.dayOfWeek() - 2 + day;
        const int row = cell / 7;
        const int column = cell % 7;
        const QString code = sample::absenceOn(who, d);
        // The order decides which colour wins. Today is blue even if it is booked off, and a
        // weekend stays grey inside a longer absence, so a holiday from Monday to the Monday after
        // shows green on the weekdays alone.
        if (d == today)
            tint(month, row, column, classic::navy(), Qt::white);
        else if (d.dayOfWeek() > 5)
            tint(month, row, column, QColor(224, 224, 224));
        else if (!code.isEmpty())
            tint(month, row, column, sample::absenceCode(code).sickness ? SickPink : PaleGreen);
    }
    month->verticalHeader()->setDefaultSectionSize(24);
    c.fill(month);
    c.add(hbox({note("Holiday", DarkGreen, true), note("Sickness", QColor(160, 0, 160), true),
                note("Weekend", QColor(96, 96, 96), true), note("Today", classic::navy(), true)}, 18), 0);
    c.finish();

    Rows absences;
    // The entitlement and the days carried forward are fixed here; taken and booked days are added
    // up from the absence records.
    constexpr double EntitledDays = 25.0;
    constexpr double CarriedForward = 2.0;
    double holidayTaken = 0;
    double booked = 0;
    double sickDays = 0;
    int sickOccasions = 0;
    // One decimal place, so that a half day shows as 0.5.
    const auto daysText = [](double d) { return QString::number(d, 'f', 1); };
    // The same pass fills the rows of the history table and adds up the balances, so the two
    // cannot disagree.
    for (const sample::Absence &a : taken) {
        const sample::AbsenceCode &code = sample::absenceCode(a.code);
        absences.append({sample::date(a.from), sample::date(a.to), a.code,
                         a.notes == QLatin1String("Half day") ? code.description + QStringLiteral(" - half day")
                                                              : code.description,
                         daysText(a.days), code.unpaid ? QStringLiteral("No") : QStringLiteral("Yes"), sample::User});
        // A sickness record adds its days and one occasion, however long it lasted. A holiday
        // counts as booked if it starts after today and as taken otherwise, so one that starts
        // today is taken in full. Other codes appear in the history but change no balance.
        if (code.sickness) {
            sickDays += a.days;
            ++sickOccasions;
        } else if (a.code == QLatin1String("HOL")) {
            (a.from > today ? booked : holidayTaken) += a.days;
        }
    }

    QGroupBox *ent = group(f, "entitlement", "Holiday Entitlement 2000/2001", Entitlement);
    Form h(ent, 1, 130);
    h.add("Entitlement (days):", value(daysText(EntitledDays), 60, Qt::AlignRight));
    h.add("Carried forward:", value(daysText(CarriedForward), 60, Qt::AlignRight));
    h.add("Taken:", value(daysText(holidayTaken), 60, Qt::AlignRight));
    h.add("Booked, not taken:", value(daysText(booked), 60, Qt::AlignRight));
    // With 25 days entitled, 2 carried forward, 10 taken and 5 booked this shows 12.0. Booked days
    // are subtracted although they have not been taken yet.
    QLabel *remaining = value(daysText(EntitledDays + CarriedForward - holidayTaken - booked), 60, Qt::AlignRight);
    remaining->setObjectName(QStringLiteral("remaining"));
    h.add("Remaining:", remaining);
    // The days go in as a plain number here, without the fixed decimal place of the balances: 3
    // and not 3.0, but 2.5 for a half day.
    h.add("Sickness this year:", value(QStringLiteral("%1 days, %2 occasions").arg(sickDays).arg(sickOccasions), 130));
    h.finish();

    // The entry form repeats the first of the employee's records, which is also the first row of
    // the history below.
    const sample::Absence &next = taken.first();
    QGroupBox *entry = group(f, "entry", "Absence Entry", Entry);
    Form a(entry, 2, 80);
    a.add("Absence Code:", combo(next.code + QStringLiteral("  ") + sample::absenceCode(next.code).description, 180))
        .add("Authorised by:", combo(sample::User, 120));
    a.add("From:", edit(sample::date(next.from), 80)).add("To:", edit(sample::date(next.to), 80));
    a.add("Part of day:", hbox({radio("Whole day", true), radio("Morning", false), radio("Afternoon", false)}, 10), 2);
    a.add("Hours per day:", number(sample::hours(sample::absenceHoursPerDay(who)), 50))
        .add("Days:", value(daysText(next.days), 50, Qt::AlignRight));
    // The notes fill just one of the form's two columns; newRow ends the line there, so that the
    // tick boxes start on one of their own.
    a.add("Notes:", edit(next.notes, 170)).newRow();
    a.add(hbox({check("Paid", true), check("Counts against entitlement", true)}, 18), 1);
    a.finish();

    const sample::Override &away = sample::overrides().first();
    QGroupBox *ovr = group(f, "override", "Override Worked Hours", Override);
    Form o(ovr, 3, 60);
    o.add("Date:", edit(sample::date(away.day), 80)).add("Basic:", number(sample::hours(away.basic), 50))
        .add("Overtime:", number(sample::hours(away.overtime), 50));
    o.add("Reason:", edit(away.reason), 3);
    o.finish();

    QGroupBox *hist = group(f, "history", "Absence This Year", History);
    Form y(hist);
    QTableWidget *history = table({"From", "To", "Code", "Description", "Days", "Paid", "Authorised"}, absences,
                                  {76, 76, 46, 170, 44, 40}, "LLLLRCL", 0);
    history->setObjectName(QStringLiteral("absences"));
    // Room for HistoryRows whole rows; older records are reached by scrolling.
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

    // Both sides run from y 76 to 571 with gaps of six pixels, and the two upper boxes have the
    // same height.
    constexpr QRect Source{8, 76, 460, 160};
    constexpr QRect Target{476, 76, 476, 160};
    constexpr QRect Payments{8, 242, 460, 330};
    constexpr QRect Totals{476, 242, 476, 236};
    constexpr QRect Check{476, 484, 476, 88};
    constexpr QRect Buttons{8, 580, 944, 26};

    // The week calculated this morning; its figures go to payroll before the
    // period is closed.
    const sample::Period period = sample::periodToClose();
    const QLocale english(QLocale::English);
    Rows rows;
    // The four sums are kept in the order basic, overtime at 1.5, overtime at 2.0 and bonus. The
    // figures of an employee, the last four columns of the table and the widths of the totals line
    // use this same order, so a new figure has to go into all of them at the same place.
    double sums[4] = {0, 0, 0, 0};
    // These go into the payments table as totals of the staff and have no column beside the
    // employees.
    double premium = 0, holiday = 0, sickDays = 0, unpaid = 0, training = 0;
    int withExceptions = 0;
    for (const auto &emp : sample::staff()) {
        const sample::WeekResult w = sample::weekResult(emp, period);
        const double figures[4] = {w.basic, w.overtime15, w.overtime20, w.bonus};
        QStringList row{emp.clockNo, sample::fullName(emp), sample::payrollRef(emp)};
        // The clock number, name and payroll reference come first, so figure k lands in column 3 +
        // k. The sums add the figures themselves and not the texts shown.
        for (int k = 0; k < 4; ++k) {
            row.append(sample::hours(figures[k]));
            sums[k] += figures[k];
        }
        rows.append(row);
        premium += w.nightPremium;
        holiday += w.holiday;
        sickDays += w.sickDays;
        unpaid += w.unpaid;
        training += w.training;
        // Counts employees who have an exception, not the exceptions they have.
        withExceptions += w.exception.isEmpty() ? 0 : 1;
    }
    // Writes two decimal places with a comma between the thousands, so 1234.5 becomes 1,234.50.
    // English is fixed to keep the picture the same whatever language the computer is set to.
    const auto money = [&english](double v) { return english.toString(v, 'f', 2); };

    QGroupBox *src = group(f, "source", "Transfer From Attendance", Source);
    Form s(src, 1, 130);
    s.add("Period:", value(QStringLiteral("%1   %2 - %3").arg(period.number).arg(sample::date(period.from),
                                                                                 sample::date(period.to)), 220));
    s.add("Calculated:", value(sample::date(sample::today()) + QLatin1Char(' ') + sample::time(sample::CalculatedAt)
                                   + QStringLiteral(" by ") + sample::User,
                               220));
    // The object name employees, given to the table further down, is used here before that table
    // exists; the count under the table and the line in the check box use it too.
    s.add("Employees to transfer:",
          countOf(value(QString::number(sample::staff().size()), 50, Qt::AlignRight), "employees", 0, "*"));
    s.add("Exceptions:", value(QStringLiteral("%1, all checked").arg(withExceptions), 110));
    s.add(check("Transfer only employees with changes", false), 0);
    s.finish();

    QGroupBox *tgt = group(f, "target", "Orlimo Plus Payroll", Target);
    Form t(tgt, 1, 110);
    t.add("Payroll company:", combo(QStringLiteral("01  ") + sample::Company, 230));
    t.add("Pay frequency:", value(QStringLiteral("Weekly  -  tax week %1").arg(sample::taxWeek(period)), 230));
    t.add("Data folder:", edit("C:\\ORLPLUS\\DATA\\CO01", 230));
    t.add("Values:", hbox({radio("Replace existing", true), radio("Add to existing", false)}, 14));
    t.finish();

    // Each item goes in the unit its payroll payment is kept in.
    QGroupBox *pay = group(f, "payments", "Payments Transferred", Payments);
    Form p(pay);
    // A line fills one of its last three columns and leaves the other two blank: hours for time
    // worked or lost, days for sickness and an amount for the bonus. Basic hours and training both
    // go to payment 01 but keep a line each.
    const Rows items{{"Basic hours", "01  Basic Pay", money(sums[0]), "", ""},
                     {"Overtime x 1.5", "02  Overtime 1.5", money(sums[1]), "", ""},
                     {"Overtime x 2.0", "03  Overtime Double", money(sums[2]), "", ""},
                     {"Night premium", "05  Shift Premium", money(premium), "", ""},
                     {"Attendance bonus", "10  Attendance Bonus", "", "", money(sums[3])},
                     {"Holiday", "20  Holiday Pay", money(holiday), "", ""},
                     {"Sickness", "22  SSP Days", "", QString::number(sickDays, 'f', 1), ""},
                     {"Unpaid absence", "30  Unpaid Leave", money(unpaid), "", ""},
                     {"Training", "01  Basic Pay", money(training), "", ""}};
    auto *map = table({"Attendance item", "Orlimo Plus payment", "Hours", "Days", "Amount"}, items,
                      {120, 150, 62, 44}, "LLRRR", 0);
    map->setObjectName(QStringLiteral("payments"));
    // With no scroll bar a row that did not fit would go unnoticed. The height below therefore
    // follows the number of items, and a longer list has to fit in the 330 pixels of the Payments
    // box together with the note.
    map->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    map->setFixedHeight(20 + int(items.size()) * RowHeight + 2);
    p.add(map, 0);
    p.add(note("Hours are paid at each employee's own rates in Orlimo Plus."), 0);
    p.finish();

    QGroupBox *tot = group(f, "totals", "Employee Totals", Totals);
    Form e(tot);
    auto *people = table({"Clock No", "Name", "Payroll", "Basic", "OT 1.5", "OT 2.0", "Bonus"}, rows,
                         {58, 112, 56, 50, 48, 48}, "LLLRRRR");
    people->setObjectName(QStringLiteral("employees"));
    e.fill(people);
    // The totals line up under the columns they add.
    QLabel *everyone = countOf(label(QStringLiteral("Totals of %1 employees").arg(rows.size())), "employees", 0, "*");
    // This comes to 222 pixels, four less than the three text columns it stands under. It has to
    // follow the first three widths of the table.
    everyone->setFixedWidth(58 + 112 + 56 - 4);
    QList<QWidget *> line{everyone};
    // The widths of the four figure columns. The table's own list ends at OT 2.0, so the width for
    // Bonus is given just here.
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
    // The second of the four buttons alone, as counting starts at 0.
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
    f.caption("periods", 5, "Once its week is over, a period closes in one#"
               "step, and the shift plans roll forward with it.");
    f.caption("options", 5, "You decide what happens at the period end:#"
               "carry plans forward, reset the counters,#"
               "archive old clockings.");
    f.caption("history", 5, "Every period closed is kept on record, with#"
               "who closed it, when, and the hours it held.");
    f.caption("run", 5, "ORLIMO will not let a period be closed by#"
               "mistake: it warns you and offers a backup first.");

    // The left and right sides both end at y 571, so the heights on a side have to be changed
    // together.
    constexpr QRect Checklist{8, 76, 540, 234};
    constexpr QRect Periods{556, 76, 396, 120};
    constexpr QRect Options{556, 202, 396, 188};
    constexpr QRect History{8, 316, 540, 256};
    constexpr QRect Run{556, 396, 396, 176};
    constexpr QRect Buttons{8, 580, 944, 26};

    // The week that ended on Sunday: calculated, sent to payroll and backed
    // up this morning, and now ready to close.
    const sample::Period closing = sample::periodToClose();
    // The period after the one being closed; the Periods box already calls it the current one.
    const sample::Period next = sample::period(closing.number + 1);
    // Decides the status of the last step and the message in the Run box, so the two agree
    // whichever way it turns out.
    const bool ready = sample::canClose(closing, sample::today());
    const QString doneBy = sample::User + QStringLiteral("  ") + sample::dayMonth(sample::today());
    QGroupBox *chk = group(f, "checklist", QStringLiteral("Before You Close Period %1").arg(closing.number), Checklist);
    Form c(chk);
    // The times of steps 3, 5 and 6 come from the sample data, and the transfer screen shows the
    // same time of calculation. Those of steps 1, 2 and 4 are written out here, so if the sample
    // times are moved these have to be checked, to keep the steps in order of time.
    const Rows steps{
        {"1", "Clock events checked and corrected", "Done", doneBy + " 09:40"},
        {"2", "Absence and overrides entered", "Done", doneBy + " 09:45"},
        {"3", "Attendance time calculated", "Done", doneBy + ' ' + sample::time(sample::CalculatedAt)},
        {"4", "Period reports printed", "Done", doneBy + " 09:58"},
        {"5", "Orlimo Plus payroll updated", "Done", doneBy + ' ' + sample::time(sample::PayrollUpdatedAt)},
        {"6", "Backup of attendance data taken", "Done", doneBy + ' ' + sample::time(sample::BackedUpAt)},
        {"7", QStringLiteral("Close period %1 and make period %2 current").arg(closing.number).arg(next.number),
         ready ? "Ready" : "Waiting", ""},
    };
    auto *t = table({"Step", "Task", "Status", "Done by"}, steps, {40, 250, 70}, "CLCL");
    // The first six steps are the finished ones and row 6 is the closing itself. A step added to
    // the list shifts these row numbers, here and in the two lines that follow.
    for (int row = 0; row < 6; ++row)
        tint(t, row, 2, PaleGreen, DarkGreen);
    tint(t, 6, 2, PaleYellow);
    boldRow(t, 6);
    c.fill(t);
    c.finish();

    const auto periodLine = [](const sample::Period &p) {
        return QStringLiteral("Period %1   %2 - %3").arg(p.number).arg(sample::date(p.from), sample::date(p.to));
    };
    QGroupBox *per = group(f, "periods", "Periods", Periods);
    Form p(per, 1, 70);
    p.add("Closing:", value(periodLine(closing), 250));
    p.add("Current:", value(periodLine(next), 250));
    p.add("Year:", value("Holiday year ends 31/03/2001", 250));
    p.finish();

    QGroupBox *opt = group(f, "options", "Period-End Options", Options);
    Form o(opt);
    // The period being closed is followed by the current one, and the plan moves on into the one
    // after that: closing period 30 makes 31 current and carries the plan into 32.
    o.add(check(QStringLiteral("Carry the shift plan forward into period %1").arg(next.number + 1), true), 0);
    o.add(check("Reset weekly overtime and bonus counters", true), 0);
    o.add(check("Archive clock events older than 26 periods", true), 0);
    o.add(check("Start the new holiday year (entitlements)", false), 0);
    o.add(check("Print the period-end summary", true), 0);
    o.add(check("Signal other users when the update is done", true), 0);
    o.finish();

    // The periods closed so far this year, each on the Thursday after it
    // ended, once its payroll had gone.
    QGroupBox *his = group(f, "history", "Period History", History);
    Form h(his);
    Rows periods;
    // Starts at the period before the one being closed, since that one is not history yet, and
    // counts down so that the latest is on top. When period 1 is being closed the loop does not
    // run and the table is empty.
    for (int n = closing.number - 1; n >= 1; --n) {
        const sample::Period past = sample::period(n);
        // The hours are made up from the period's number alone, which keeps the picture the same
        // each time: period 3 gives 1201.75. The part after the point is padded to two digits, so
        // period 4 gives 1208.00 and not 1208.0. The staff number is today's for all the periods.
        periods.append({QString::number(n), sample::date(past.from), sample::date(past.to),
                        sample::date(sample::closedOn(past)), sample::User, QString::number(sample::staff().size()),
                        QStringLiteral("%1.%2").arg(1180 + n * 7).arg((n * 25) % 100, 2, 10, QChar('0'))});
    }
    h.fill(table({"Period", "From", "To", "Closed On", "By", "Staff", "Hours"}, periods,
                 {50, 80, 80, 80, 50, 50}, "CLLLLRR"));
    h.finish();

    QGroupBox *run = group(f, "run", "Run", Run);
    Form r(run);
    // When the period cannot be closed yet, the message names the day after its last day as the
    // earliest date.
    r.add(note(ready ? QStringLiteral("Ready to close period %1.").arg(closing.number)
                     : QStringLiteral("Period %1 cannot close before %2.")
                           .arg(closing.number)
                           .arg(sample::date(closing.to.addDays(1))),
               DarkGreen, true),
          0);
    // The time of the backup is the same value as in step 6 of the checklist, so the two cannot
    // differ.
    r.add(note(QStringLiteral("Once the period is closed its clock events can no longer be changed. "
                              "All checks are done and a backup was taken at %1 today.")
                   .arg(sample::time(sample::BackedUpAt))),
          0);
    // Stands at 0 because the screen shows the moment before the period end is run.
    r.add(progress(0), 0);
    r.add(label("Other users signed in: none"), 0);
    r.finish();

    buttons(f, "buttons", Buttons, {"&Run Period-End", "&Backup First", "&Print Checklist", "Clos&e"}, 0);
}

} // namespace screens
