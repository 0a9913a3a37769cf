// The screens of the Settings menu: the general settings, the link with the
// Orlimo Plus payroll and the clocking terminals.

#include "screens.h"

#include "classiclook.h"
#include "kit.h"
#include "sampledata.h"
#include "screenframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>

using namespace kit;

namespace screens {

// Regions the captions of option 22 point at:
//   company   the company's details, upper left
//   periods   how pay periods run, upper right
//   time      how time is shown and rounded, middle left
//   holidays  holiday rules and bank holidays, middle right
//   data      where the data lives and network use, bottom
//   buttons   the command buttons, bottom right
void generalSettings(ScreenFrame &f)
{
    f.caption("company", 4, "All of ORLIMO's settings on one screen, set#"
               "once when ORLIMO is installed.");
    f.caption("periods", 5, "Weekly, fortnightly, four-weekly or monthly pay#"
               "periods, and night shifts counted your way.");
    f.caption("time", 5, "Show hours as decimals or as hours and#"
               "minutes, and ignore the double swipe of#"
               "a badge.");
    // This names the bank holiday table, not a box. The last line of the function marks it as a
    // region of its own.
    f.caption("bank holidays", 5, "Holiday years and bank holidays are set here,#"
               "so entitlements are worked out for you.");
    f.caption("data", 5, "On a network several people work at once, and#"
               "ORLIMO keeps the data safe while they do.");

    // The boxes stand in three rows, 76 to 272, 278 to 462 and 468 to 572, with 6 pixels between
    // them. In the upper two rows the left box ends at 468 across and the right one starts at 476.
    constexpr QRect Company{8, 76, 460, 196};
    constexpr QRect Periods{476, 76, 476, 196};
    constexpr QRect Time{8, 278, 460, 184};
    constexpr QRect Holidays{476, 278, 476, 184};
    constexpr QRect Data{8, 468, 944, 104};
    constexpr QRect Buttons{532, 580, 420, 26};

    QGroupBox *co = group(f, "company", "Company", Company);
    Form c(co, 1, 90);
    // The rectangle above is also called Company, so the firm's name needs its sample:: prefix;
    // without it the compiler would find the QRect.
    c.add("Name:", edit(sample::Company));
    c.add("Address:", edit("Unit 4, Riverside Business Park"));
    c.add("", edit("Mill Lane, Dunmere"));
    c.add("Postcode:", hbox({edit("DN7 2QR", 80), label("Phone:"), edit("01632 960 418", 110)}));
    c.add("Licence:", value("ORL-2207-5190   50 employees, 5 terminals", 280));
    c.add("Licensed to:", value(sample::Company, 280));
    c.finish();

    QGroupBox *pe = group(f, "periods", "Pay Periods", Periods);
    Form p(pe, 1, 110);
    // Weekly pay goes with the 52 periods on the next row; a four-weekly choice would make that
    // 13.
    p.add("Pay frequency:", hbox({radio("Weekly", true), radio("Fortnightly", false),
                                  radio("Four-weekly", false), radio("Monthly", false)}, 8));
    p.add("Week starts on:", hbox({combo("Monday", 100), label("   Periods in year:"), edit("52", 30)}));
    const sample::Period current = sample::currentPeriod();
    p.add("Current period:", hbox({edit(QString::number(current.number), 30), label("from"),
                                   edit(sample::date(current.from), 80), label("to"),
                                   edit(sample::date(current.to), 80)}));
    p.add("Night shifts:", combo("Count on the day the shift starts", 230));
    // With 04:00, a clocking at 03:30 counts for the day before and one at 04:00 for the new day.
    p.add("Day changes at:", hbox({edit("04:00", 50), label("(clockings before this belong to the day before)")}));
    p.finish();

    QGroupBox *ti = group(f, "time", "Time Display and Rounding", Time);
    Form t(ti, 1, 130);
    t.add("Show hours as:", hbox({radio("Decimal (7.50)", true), radio("Hours:minutes (7:30)", false)}, 10));
    t.add("Default rounding:", combo("15 minutes", 110));
    t.add("Ignore repeat swipes:", hbox({edit("2", 30), label("minutes apart")}));
    t.add("Date format:", combo("dd/mm/yyyy", 110));
    t.add(check("Warn when a clocking is more than 2 hours from the shift", true), 0);
    t.add(check("Show seconds in the clocking log", true), 0);
    t.finish();

    QGroupBox *ho = group(f, "holidays", "Holidays", Holidays);
    Form h(ho, 2, 90);
    h.add("Holiday year:", edit("01/04", 50)).add("Entitlement:", hbox({edit("25", 30), label("days")}));
    h.add("Carry over:", hbox({edit("5", 30), label("days most")})).add("Half days:", combo("Allowed", 80));
    // The pointer is kept because the table is needed again at the end, to mark its place for the
    // caption. The dates are fixed text in date order, all after the 01/04 start of the holiday
    // year.
    auto *bank = table({"Date", "Bank holiday"},
                       {{"13/04/2001", "Good Friday"}, {"16/04/2001", "Easter Monday"},
                        {"07/05/2001", "Early May Bank Holiday"}, {"28/05/2001", "Spring Bank Holiday"},
                        {"27/08/2001", "Summer Bank Holiday"}, {"25/12/2001", "Christmas Day"},
                        {"26/12/2001", "Boxing Day"}},
                       {80}, "LL");
    h.fill(bank);
    h.finish();

    QGroupBox *da = group(f, "data", "Data and Network", Data);
    Form d(da, 2, 100);
    d.add("Data folder:", edit("F:\\ORLIMO\\DATA")).add("Reports folder:", edit("F:\\ORLIMO\\REPORTS"));
    d.add("Lock options for:", hbox({edit("10", 30), label("minutes when idle")}))
        .add("Backup reminder:", combo("Every period end", 150));
    d.add(hbox({check("Several users on the network", true), check("Signal when a major process is done", true),
                check("Keep a log of every change to clock events", true)}, 16), 0);
    d.finish();

    buttons(f, "buttons", Buttons, {"&OK", "&Cancel", "&Apply", "&Help"}, 0);
    // Comes after h.finish(), since the table has no settled place until its box has been laid
    // out. The rectangle is taken from the table itself, so it follows a change to the rows above
    // it.
    f.markPart("bank holidays", laidOut(f, bank));
}

// Regions the captions of option 23 point at:
//   link      the link to the payroll, upper left
//   shared    what the two keep in step, upper right
//   mapping   attendance items and payroll payments, middle
//   matching  employees matched between the two, bottom
//   buttons   the command buttons, bottom
void integration(ScreenFrame &f)
{
    f.caption("link", 6, "ORLIMO and Orlimo Plus work as one: attendance#"
               "feeds payroll, and payroll keeps attendance#"
               "up to date.");
    f.caption("testlink", 4, "Test Link checks the connection to the#"
               "payroll in one click.");
    f.caption("shared", 5, "New starters and leavers are entered once, in#"
               "payroll, and appear here by themselves.");
    f.caption("mapping", 5, "Map each attendance item to a payroll payment#"
               "once; every period after that is automatic.");
    f.caption("matching", 5, "Every employee is matched in both systems,#"
               "and ORLIMO tells you of anyone missing.");

    constexpr QRect Link{8, 76, 470, 220};
    // Measured on the same scale as the boxes, not from the corner of Link. It covers 128 to 204
    // across and 229 to 253 down, inside Link, and has to lie over the blank row left in that
    // form.
    constexpr QRect TestLink{128, 229, 76, 24};
    constexpr QRect Shared{486, 76, 466, 220};
    constexpr QRect Mapping{8, 302, 944, 186};
    constexpr QRect Matching{8, 494, 944, 78};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *li = group(f, "link", "Orlimo Plus Link", Link);
    Form l(li, 1, 100);
    l.add(check("Link attendance with the Orlimo Plus payroll", true), 0);
    l.add("Program folder:", edit("C:\\ORLPLUS"));
    l.add("Data folder:", edit("C:\\ORLPLUS\\DATA"));
    l.add("Company:", combo(QStringLiteral("01  ") + sample::Company, 220));
    l.add("Match on:", hbox({radio("Payroll ref", true), radio("Clock No", false), radio("NI number", false)}, 8));
    // The Test Link button stands where its caption can point at it.
    auto *testRow = new QWidget;
    // This empty row keeps the form from using the space the button covers. The button stands at
    // fixed coordinates, so adding or removing a row above moves this gap but not the button;
    // TestLink then needs a new y.
    testRow->setFixedHeight(TestLink.height());
    l.add(testRow, 0);
    l.finish();
    f.place(button("&Test Link"), TestLink);
    // The staff count feeds both the link note and the Matched figure below, so the two agree.
    const int everyone = int(sample::staff().size());
    // right() is the last pixel inside a QRect, so it is 203 for the button and 477 for the box.
    // The note therefore starts at 214, ten pixels clear of the button, and is 477 - 203 - 20 =
    // 254 wide, which ends it ten pixels short of the box's last pixel.
    f.place(note(QStringLiteral("Link OK - company 01, %1 employees").arg(everyone), DarkGreen, true),
            QRect(TestLink.right() + 11, TestLink.top(), Link.right() - TestLink.right() - 20, TestLink.height()));
    f.markPart("testlink", TestLink, {"Test Link"});

    QGroupBox *sh = group(f, "shared", "Kept in Step", Shared);
    Form s(sh);
    s.add(check("New starters in Orlimo Plus are added here", true), 0);
    s.add(check("Leavers are marked as left here", true), 0);
    s.add(check("Names and payroll references kept the same", true), 0);
    s.add(check("Basic rates read from the payroll", true), 0);
    s.add(check("Departments read from the payroll", false), 0);
    s.add(check("Warn before updating a payroll already run", true), 0);
    // This morning's payroll update matched every employee first.
    s.add(label(QStringLiteral("Last brought into step: %1 %2")
                    .arg(sample::date(sample::today()), sample::time(sample::PayrollUpdatedAt))),
          0);
    s.finish();

    QGroupBox *ma = group(f, "mapping", "Payment Mapping", Mapping);
    // Seven of the nine items are sent as hours; the bonus goes as an amount and sickness as days.
    // Four widths are given for the five columns.
    Form m(ma);
    // The payments the Update Orlimo Plus option sends, in the units the
    // payroll keeps them in; training is paid as basic time.
    m.fill(table({"Attendance item", "Payment", "Payment name", "Sent as", "Rate from"},
                 {{"Basic hours", "01", "Basic Pay", "Hours", "Employee's basic rate"},
                  {"Overtime x 1.5", "02", "Overtime 1.5", "Hours", "Basic rate x 1.50"},
                  {"Overtime x 2.0", "03", "Overtime Double", "Hours", "Basic rate x 2.00"},
                  {"Night premium", "05", "Shift Premium", "Hours", "Fixed 1.00 an hour"},
                  {"Attendance bonus", "10", "Attendance Bonus", "Amount", "Bonus scheme"},
                  {"Holiday", "20", "Holiday Pay", "Hours", "Employee's basic rate"},
                  {"Sickness", "22", "SSP Days", "Days", "Statutory rate"},
                  {"Unpaid absence", "30", "Unpaid Leave", "Hours", "Deduction at basic rate"},
                  {"Training", "01", "Basic Pay", "Hours", "Employee's basic rate"}},
                 {160, 70, 180, 80}, "LCLLL", 3));
    m.finish();

    QGroupBox *mt = group(f, "matching", "Employee Matching", Matching);
    Form k(mt, 3, 120);
    // arg() replaces both %1 markers at once, so 32 employees would read "32 of 32".
    k.add("Matched:", value(QStringLiteral("%1 of %1").arg(everyone), 80, Qt::AlignRight))
        .add("Only in payroll:", value("1", 40, Qt::AlignRight))
        .add("Only here:", value("0", 40, Qt::AlignRight));
    // This is the one person counted under Only in payroll. Both are fixed text, so the count and
    // the note have to be changed together.
    k.add(note("00133 Irwin, Kate starts 02/04/2001 - she will be added here automatically on her first day.",
               Qt::black), 0);
    k.finish();

    buttons(f, "buttons", Buttons, {"&Test Link", "Bring into &Step", "&Save", "&Print", "Clos&e"}, 2);
}

namespace {

// The test log since 10:36: the polls that brought swipes, with the swipes
// each collected of the day's clockings, the offline terminal's tries once
// a minute, and a test of terminal 1. Quiet polls are not logged.
QStringList testLog()
{
    const QTime from(10, 36);
    const QTime test(10, 41, 4);
    // Each entry keeps its time beside the finished text, since the entries are gathered terminal
    // by terminal and put in order of time afterwards.
    QList<std::pair<QTime, QString>> lines;
    const auto add = [&](const QTime &at, const QString &text) {
        lines.append({at, at.toString(QStringLiteral("HH:mm:ss  ")) + text});
    };
    for (const sample::Terminal &t : sample::terminals()) {
        if (!t.online) {
            // Steps through whole minutes from 10:36 up to now. QTime starts again at 00:00 after
            // midnight, so the loop relies on now() being earlier than 23:59.
            for (QTime minute(from.hour(), from.minute()); minute <= sample::now(); minute = minute.addSecs(60)) {
                // Tried after the cycle's online polls, two a second.
                const QTime at = minute.addSecs(2);
                // The loop tests the whole minute, but the try comes two seconds later. If now is
                // 10:42:01, the try at 10:42:02 has not happened yet and is left out.
                if (at <= sample::now())
                    add(at, QStringLiteral("Polling terminal %1 ... no reply").arg(t.number));
            }
            continue;
        }
        // Counts swipes by the poll that fetched them, not by the time of the swipe. Two swipes
        // with the same pollAfter() time become one entry with the value 2. A poll without swipes
        // gets no entry, which is what keeps quiet polls out of the log.
        QMap<QTime, int> received;
        for (const sample::Clocking &c : sample::clockingsOn(sample::today())) {
            if (c.terminal == t.name && c.time >= from)
                ++received[sample::pollAfter(t, c.time)];
        }
        for (auto poll = received.cbegin(); poll != received.cend(); ++poll) {
            // A swipe made just before now may be due for collection at a poll still to come, and
            // so is not in the log yet.
            if (poll.key() > sample::now())
                continue;
            // Both lines carry the poll's time. The OK line has to be added first, as the sort
            // keeps that order.
            add(poll.key(), QStringLiteral("Polling terminal %1 ... OK").arg(t.number));
            add(poll.key(), poll.value() == 1 ? QStringLiteral("1 swipe received")
                                              : QStringLiteral("%1 swipes received").arg(poll.value()));
        }
    }
    // The three lines come at 10:41:04, 10:41:05 and 10:41:07. They are added without a check
    // against now(), so the sample time has to be 10:41:07 or later.
    add(test, QStringLiteral("Test terminal 1: clock set"));
    add(test.addSecs(1), QStringLiteral("Test terminal 1: message sent"));
    add(test.addSecs(3), QStringLiteral("Test terminal 1: passed"));
    // Compares the times only. Being stable, it leaves lines of the same second in the order they
    // were added; an ordinary sort could put the number of swipes above its poll.
    std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    for (const auto &line : lines)
        out.append(line.second);
    return out;
}

} // namespace

// Regions the captions of option 24 point at:
//   terminals  the clocking terminals, top
//   comms      how the chosen terminal is connected, lower left
//   behaviour  what the terminal does, lower middle
//   test       the test log, lower right
//   buttons    the command buttons, bottom
void readerSettings(ScreenFrame &f)
{
    f.caption("terminals", 5, "Connect as many clocking terminals as you#"
               "need: barcode, proximity, magnetic stripe#"
               "or keypad.");
    f.caption("comms", 5, "Terminals on a serial port or the network are#"
               "polled every few seconds, and their clocks#"
               "are kept right.");
    f.caption("behaviour", 5, "Each terminal can greet staff, refuse a#"
               "leaver's badge and store swipes while the#"
               "link is down.");
    f.caption("test", 4, "A test button and a log find a fault in#"
               "seconds, without a service call.");

    // The three lower boxes share the band from 252 to 572 and stand 8 pixels apart, with gaps at
    // 308 to 316 and 646 to 654. Terminals ends at 246, above them.
    constexpr QRect Terminals{8, 76, 944, 170};
    constexpr QRect Comms{8, 252, 300, 320};
    constexpr QRect Behaviour{316, 252, 330, 320};
    constexpr QRect Test{654, 252, 298, 320};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *te = group(f, "terminals", "Clocking Terminals", Terminals);
    Form t(te);
    // The order of this list is the order of the table rows, which the colouring loop below counts
    // on.
    const QList<sample::Terminal> &terminals = sample::terminals();
    const auto clockTime = [](const QTime &t) { return t.toString(QStringLiteral("HH:mm:ss")); };
    Rows rows;
    for (const sample::Terminal &r : terminals)
        rows.append({QString::number(r.number), r.name, r.location, r.reads, r.connection, r.usedFor,
                     r.online ? QStringLiteral("Online") : QStringLiteral("Offline"),
                     clockTime(sample::lastPoll(r))});
    auto *tt = table({"No", "Name", "Location", "Reads", "Connection", "Used for", "State", "Last poll"}, rows,
                     {30, 100, 130, 120, 150, 90, 70}, "LLLLLLLL", 0);
    // Row n is coloured from terminal n, so the text and the colour come from the same flag.
    // Column 6, counting from 0, is State; a column added before it moves this number.
    for (int row = 0; row < rows.size(); ++row) {
        const bool online = terminals.at(row).online;
        tint(tt, row, 6, online ? PaleGreen : PaleRed, online ? DarkGreen : LateRed);
    }
    t.fill(tt);
    t.finish();

    // The list must hold at least one terminal, since first() needs an entry. The heading of the
    // Connection box follows this terminal, while the port settings under it are fixed text.
    const sample::Terminal &chosen = terminals.first();
    QGroupBox *co = group(f, "comms", QStringLiteral("Connection - %1 %2").arg(chosen.number).arg(chosen.name),
                          Comms);
    Form c(co, 1, 90);
    c.add("Port:", combo("COM1", 90));
    c.add("Baud rate:", combo("9600", 90));
    c.add("Data bits:", combo("8", 90));
    c.add("Parity:", combo("None", 90));
    c.add("Stop bits:", combo("1", 90));
    c.add("Address:", edit("01", 40));
    c.add("Poll every:", hbox({edit("5", 30), label("seconds")}));
    c.add(check("Set the terminal's clock", true), 0);
    // The empty caption sets the time under the tick box it belongs to.
    c.add("", hbox({label("daily at"), edit("03:00", 50)}));
    c.finish();

    QGroupBox *be = group(f, "behaviour", "Terminal Behaviour", Behaviour);
    Form b(be, 1, 90);
    b.add("Used for:", combo("Clocking on and off", 180));
    b.add("Message:", edit("DUNMERE DATA - PLEASE SWIPE"));
    b.add("Accept:", combo("Badges of current staff", 180));
    b.add("Stores:", hbox({edit("2000", 44), label("swipes when offline")}));
    b.add(check("Beep when a swipe is accepted", true), 0);
    b.add(check("Refuse badges of leavers", true), 0);
    // Job codes such as J1043 are offered at every terminal.
    b.add(check("Ask for a work / job code", true), 0);
    b.add(check("Show the employee's hours this week", true), 0);
    b.add(check("Refuse clocking outside shift +/- 2 hours", false), 0);
    b.finish();

    QGroupBox *ts = group(f, "test", "Test", Test);
    Form x(ts);
    auto *log = list(testLog());
    // A fixed-width font lines up the time stamps and the text after them. The hinting is set
    // before setFont(), which takes a copy of the font; a later change to mono would not reach the
    // list.
    QFont mono(QStringLiteral("DejaVu Sans Mono"), 7);
    mono.setHintingPreference(classic::hinting());
    log->setFont(mono);
    x.fill(log);
    x.add(hbox({button("&Test Terminal"), button("&Clear Log")}), 0);
    x.finish();

    buttons(f, "buttons", Buttons, {"&Add", "&Save", "&Remove", "&Poll Now", "&Print", "Clos&e"}, 1);
}

} // namespace screens
