// The screens of the Utilities menu: backup, restore and the users with
// their option rights.

#include "screens.h"

#include "classiclook.h"
#include "kit.h"
#include "sampledata.h"
#include "screenframe.h"

#include <QCheckBox>
#include <QLocale>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <cmath>

using namespace kit;

namespace screens {

namespace {

// The data files of a backup, with what each one holds.
Rows dataFiles(bool withTicks)
{
    // Sizes are text with a comma for thousands, so they can be shown as they stand, but code that
    // adds them up must read them through an English QLocale. Row order matters as well:
    // copyProgress() takes it as the copying order, and restoreData() unticks rows by index.
    const Rows files{
        {"EMPLOYEE.DAT", "Employees and teams", "46"},
        {"CLOCKEV.DAT", "Clock events", "1,822"},
        {"ATTCALC.DAT", "Calculated attendance", "604"},
        {"ABSENCE.DAT", "Absence and overrides", "118"},
        {"SHIFTS.DAT", "Shifts and breaks", "12"},
        {"SHPLAN.DAT", "Shift plans", "88"},
        {"OVERTIME.DAT", "Overtime periods", "4"},
        {"BONUS.DAT", "Attendance bonuses", "6"},
        {"CODES.DAT", "Work, job and absence codes", "9"},
        {"READERS.DAT", "Clocking terminals", "3"},
        {"REPORTS.DAT", "Report designs", "27"},
        {"SETTINGS.DAT", "Settings and users", "5"},
    };
    // The tick column goes in front and moves the other cells one to the right. The size is
    // therefore cell 2 without ticks, where copyProgress() reads it, and column 3 with them, where
    // backupData() adds it up.
    if (!withTicks)
        return files;
    Rows ticked;
    for (const QStringList &file : files)
        ticked.append(QStringList{""} + file);
    return ticked;
}

// How far a backup has got, part way through one of its files.
struct CopyProgress
{
    int file = 0; // counted from 1
    int files = 0;
    double kbDone = 0;
    double kbAll = 0;
    int percent = 0;
    int secondsLeft = 0;
};

// Files are copied in the order listed, at about this speed.
constexpr double CopyKbPerSecond = 75;

// Takes the row being copied, counted from 0, and how much of that file is done. Rows before it
// count in full, the row itself in part, and later rows only towards the total. Row 1 at 64
// percent gives 46 + 1,822 x 0.64 = 1,212.08 KB of 2,744 KB, which is 44 percent, and 1,531.92 KB
// left at 75 KB a second is about 20 seconds.
CopyProgress copyProgress(const Rows &files, int file, int filePercent)
{
    const QLocale english(QLocale::English);
    CopyProgress p;
    p.file = file + 1;
    p.files = int(files.size());
    for (int row = 0; row < files.size(); ++row) {
        const double kb = english.toDouble(files.at(row).at(2));
        p.kbAll += kb;
        if (row < file)
            p.kbDone += kb;
        else if (row == file)
            p.kbDone += kb * filePercent / 100;
    }
    // The total is the divisor, so the list must hold at least one file with a size above zero.
    // Progress is weighted by size and not by the number of files: the second of twelve already
    // stands at 44 percent.
    p.percent = int(std::lround(100 * p.kbDone / p.kbAll));
    p.secondsLeft = int(std::lround((p.kbAll - p.kbDone) / CopyKbPerSecond));
    return p;
}

// A 1.44 MB floppy disk's room.
constexpr int FloppyKb = 1423;

QString periodLabel(const sample::Backup &b)
{
    return QString::number(sample::numberInYear(b.period));
}

QString sizeText(const sample::Backup &b)
{
    return QLocale(QLocale::English).toString(b.sizeKb) + QStringLiteral(" KB");
}

// Qt draws a check box in a cell once a check state is set on it, so this also makes the boxes
// appear. With the default of -1 each row is ticked; with 3, rows 0 to 2 are ticked and the rest
// are not. Column 0 must already hold an item in each row, because item() returns null for a cell
// that was never filled.
void tickColumn(QTableWidget *t, int uncheckedFrom = -1)
{
    for (int row = 0; row < t->rowCount(); ++row)
        t->item(row, 0)->setCheckState(uncheckedFrom >= 0 && row >= uncheckedFrom ? Qt::Unchecked
                                                                                   : Qt::Checked);
}

} // namespace

// Regions the captions of option 26 point at:
//   destination  where the backup goes, upper left
//   files        what is backed up, lower left
//   history      the backups taken before, upper right
//   progress     the backup under way, lower right
//   buttons      the command buttons, bottom
void backupData(ScreenFrame &f)
{
    // The first argument must be the name of a region on this screen, or the caption test fails
    // when it looks the name up in the frame. The test also matches captions to the built script
    // by position and wording, so reordering or rewording them means building the script again. A
    // # separates the lines of a caption.
    f.caption("progress", 5, "Your attendance records are valuable. ORLIMO#"
               "backs them up in one click, to disk or folder.");
    f.caption("destination", 5, "Choose a folder or floppy disks, keep dated#"
               "copies, and have each copy checked.");
    f.caption("files", 4, "Everything is included: employees, clockings,#"
               "shifts, reports and settings.");
    f.caption("history", 5, "The history shows when the last backup was#"
               "taken and by whom, so none is forgotten.");

    // The panels share one grid, with 6 pixels between panels in a column and 8 between the
    // columns: 76 + 172 + 6 = 254 and 8 + 470 + 8 = 486. Both columns end at 572, 8 above the
    // buttons, so a change to one height has to be taken from its neighbour.
    constexpr QRect Destination{8, 76, 470, 172};
    constexpr QRect Files{8, 254, 470, 318};
    constexpr QRect History{486, 76, 466, 330};
    constexpr QRect Progress{486, 412, 466, 160};
    constexpr QRect Buttons{486, 580, 466, 26};

    QGroupBox *de = group(f, "destination", "Back Up To", Destination);
    Form d(de, 1, 70);
    d.add(radio("Floppy disks in drive A:", false), 0);
    d.add(radio("Folder:", true), 0);
    // restoreData() lists dated folders under this same path and repeats it in its own folder box,
    // so the two screens must change together.
    d.add("", hbox({edit("D:\\BACKUP\\ORLIMO", 200), button("&Browse...")}));
    d.add(hbox({check("New dated folder each time", true), check("Check the copy afterwards", true)}, 16), 0);
    d.add(hbox({check("Compress", true), label("Keep the last"), edit(QString::number(sample::BackupsKept), 30),
                label("backups")}, 6),
          0);
    d.finish();

    QGroupBox *fi = group(f, "files", "Data to Back Up", Files);
    Form l(fi);
    auto *t = table({"", "File", "Holds", "Size KB"}, dataFiles(true), {26, 110, 220}, "CLLR");
    tickColumn(t);
    // countOf() and sumOf() below are given this same name, so renaming the table means changing
    // it in both calls too.
    t->setObjectName(QStringLiteral("files"));
    l.fill(t);
    const QLocale english(QLocale::English);
    double size = 0;
    for (int row = 0; row < t->rowCount(); ++row)
        size += english.toDouble(t->item(row, 3)->text());
    // Dividing by 2048 turns KB into MB and assumes that compression halves the size. The total of
    // 2,744 KB gives 1.3, cut to 1, and the lower limit of 1 keeps a small backup from being shown
    // as 0 MB.
    l.add(hbox({countOf(label(QStringLiteral("%1 files,").arg(t->rowCount())), "files", 1, "*"),
                sumOf(label(english.toString(size, 'f', 0) + QStringLiteral(" KB in all")), "files", 3),
                label(QStringLiteral("- about %1 MB once compressed").arg(std::max(1, int(size / 2048))))},
               4),
          0);
    l.finish();

    QGroupBox *hi = group(f, "history", "Backup History", History);
    Form h(hi);
    Rows history;
    // Cells are in the order of the headings in the table() call below, which also has one
    // alignment letter for each column. A new column has to be added to the row, the headings and
    // the letters.
    for (const sample::Backup &b : sample::backups())
        history.append({sample::date(b.date), sample::time(b.time), periodLabel(b),
                        b.floppy ? QStringLiteral("Floppy A:") : QStringLiteral("D:\\BACKUP"), sizeText(b), b.by,
                        QStringLiteral("Yes")});
    h.fill(table({"Date", "Time", "Period", "To", "Size", "By", "Checked"}, history,
                 {74, 44, 46, 84, 64, 44}, "LCCLRLC", 0));
    h.finish();

    QGroupBox *pr = group(f, "progress", "Progress", Progress);
    Form p(pr, 1, 60);
    // Caught in the largest file, where a backup spends most of its time.
    const Rows files = dataFiles(false);
    // Counted from 0, so this is CLOCKEV.DAT, and copyProgress() turns it into "2 of 12". The
    // name, both bars and the line of figures come from these two constants and cannot disagree.
    constexpr int Copying = 1;
    constexpr int CopyingPercent = 64;
    const CopyProgress done = copyProgress(files, Copying, CopyingPercent);
    p.add("Copying:", value(files.at(Copying).at(0) + QStringLiteral("  -  ") + files.at(Copying).at(1), 240));
    p.add("File:", progress(CopyingPercent));
    p.add("All:", progress(done.percent));
    // Each arg() fills the lowest numbered place still open, so the calls must stay in the order
    // of the text. It comes out as 2 of 12 files, 1,212 KB of 2,744 KB and about 20 seconds.
    p.add(label(QStringLiteral("%1 of %2 files, %3 KB of %4 KB      Time left: about %5 seconds")
                    .arg(done.file)
                    .arg(done.files)
                    .arg(english.toString(done.kbDone, 'f', 0), english.toString(done.kbAll, 'f', 0))
                    .arg(done.secondsLeft)),
          0);
    p.finish();

    buttons(f, "buttons", Buttons, {"&Start Backup", "S&top", "&Print Log", "Clos&e"}, 0);
}

// Regions the captions of option 27 point at:
//   backups   the backups to choose from, upper left
//   contents  the files in the chosen backup, lower left
//   options   where from and how, upper right
//   warning   what a restore does, lower right
//   buttons   the command buttons, bottom
void restoreData(ScreenFrame &f)
{
    f.caption("backups", 5, "Choose any backup from the list: each one is#"
               "dated and labelled with its period.");
    f.caption("contents", 5, "Restore everything, or only the files#"
               "you need, such as last week's#"
               "clockings.");
    f.caption("options", 5, "ORLIMO copies your present data aside first,#"
               "so even a restore can be undone.");
    f.caption("warning", 5, "Restoring is for supervisors only, and#"
               "nobody else may be signed in while#"
               "it runs.");

    // Same grid as the backup screen: columns 8 pixels apart, panels 6 apart, and both columns
    // ending at 572 above the buttons at 580.
    constexpr QRect Backups{8, 76, 600, 238};
    constexpr QRect Contents{8, 320, 600, 252};
    constexpr QRect Options{616, 76, 336, 238};
    constexpr QRect Warning{616, 320, 336, 252};
    constexpr QRect Buttons{616, 580, 336, 26};

    QGroupBox *ba = group(f, "backups", "Backups Available", Backups);
    Form b(ba);
    // The same backups the Backup Data option keeps; last week's is chosen.
    const QList<sample::Backup> kept = sample::backups();
    // One index serves both the table() call and the backup named in the contents title and the
    // warning, so they agree. There must be at least two backups in the list, since at() does not
    // allow an index past the end.
    constexpr int Chosen = 1;
    Rows available;
    for (const sample::Backup &k : kept) {
        // Rounds up to whole disks, as a part-filled disk still has to be inserted. 1,423 KB gives
        // 2,845 / 1,423 = 1 disk, and 1,424 KB gives 2,846 / 1,423 = 2.
        const int disks = (k.sizeKb + FloppyKb - 1) / FloppyKb;
        const QString folder =
            k.floppy ? QStringLiteral("Floppy disks A: (%1 disk%2)").arg(disks).arg(disks == 1 ? "" : "s")
                     : QStringLiteral("D:\\BACKUP\\ORLIMO\\") + k.date.toString(QStringLiteral("yyyy-MM-dd"));
        available.append({sample::date(k.date), sample::time(k.time), periodLabel(k), folder, sizeText(k), k.by,
                          QStringLiteral("Yes")});
    }
    b.fill(table({"Date", "Time", "Period", "Folder", "Size", "By", "Checked"}, available,
                 {74, 44, 46, 200, 64, 50}, "LCCLRLC", Chosen));
    b.finish();

    // A reference into kept, which must therefore stay unchanged until the warning text below has
    // been built.
    const sample::Backup &chosen = kept.at(Chosen);
    QGroupBox *co = group(f, "contents", QStringLiteral("Contents of the Backup of %1").arg(sample::date(chosen.date)),
                          Contents);
    Form c(co);
    auto *t = table({"Restore", "File", "Holds", "Size KB"}, dataFiles(true), {54, 110, 260}, "CLLR");
    tickColumn(t, 12);
    // tickColumn() has ticked all twelve rows, as their indexes stop at 11. Unticking these nine
    // leaves rows 1, 3 and 4: CLOCKEV, ABSENCE and SHIFTS.
    for (int row : {0, 2, 5, 6, 7, 8, 9, 10, 11})
        t->item(row, 0)->setCheckState(Qt::Unchecked);
    c.fill(t);
    // Fixed text that is not worked out from the ticks, so it must be edited whenever the rows
    // left ticked above change.
    c.add(label("3 of 12 files ticked: clock events, absence and shifts"), 0);
    c.finish();

    QGroupBox *op = group(f, "options", "Restore Options", Options);
    Form o(op, 1, 60);
    o.add(radio("From a folder:", true), 0);
    o.add("", edit("D:\\BACKUP\\ORLIMO"));
    o.add(radio("From floppy disks in drive A:", false), 0);
    o.add(check("Copy the present data aside first", true), 0);
    o.add(check("Restore only the ticked files", true), 0);
    o.add(check("Recalculate attendance afterwards", true), 0);
    o.finish();

    QGroupBox *wa = group(f, "warning", "Please Note", Warning);
    Form w(wa);
    w.add(note("Restoring replaces the present data with the data in the backup.", LateRed, true), 0);
    w.add(note(QStringLiteral("Everything entered since %1 %2 will be lost unless you restore only some files. "
                              "A copy of the present data is kept in D:\\BACKUP\\ORLIMO\\BEFORE-RESTORE, so this "
                              "step can itself be undone.")
                   .arg(sample::date(chosen.date), sample::time(chosen.time)),
               Qt::black),
          0);
    // Shows the condition in the warning caption as met, with nobody else signed in. The bar below
    // stays at 0 because this restore has not been started.
    w.add(label("Other users signed in: none"), 0);
    w.add(progress(0), 0);
    w.finish();

    buttons(f, "buttons", Buttons, {"&Restore", "&Print List", "Clos&e"}, 0);
}

// Regions the captions of option 28 point at:
//   users    the users who may sign in, upper left
//   details  the chosen user, lower left
//   rights   the options the user may use, right
//   buttons  the command buttons, bottom
void userDetails(ScreenFrame &f)
{
    f.caption("users", 5, "Everyone who uses ORLIMO signs in with their#"
               "own name and password.");
    f.caption("rights", 6, "Decide, option by option, what each user#"
               "may do: a payroll clerk can calculate and#"
               "update payroll, but not change shift rules.");
    f.caption("details", 5, "Supervisors may use every option, and User#"
               "Details itself is always kept for supervisors.");
    f.caption("copy", 4, "Copy one user's rights to another to set#"
               "up a new user in seconds.");

    constexpr QRect Users{8, 76, 320, 268};
    constexpr QRect Details{8, 350, 320, 222};
    constexpr QRect Rights{336, 76, 616, 496};
    // Lies inside Rights, which spans 336 to 952 across and 76 to 572 down. It is used three times
    // below: to place the button, to set the height of the row kept free for it, and to mark the
    // region its caption points at.
    constexpr QRect CopyRights{508, 538, 106, 24};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *us = group(f, "users", "Users", Users);
    Form u(us);
    Rows users;
    for (const sample::Account &a : sample::accounts()) {
        const QDateTime signedIn = sample::lastSignIn(a);
        users.append({a.name, a.fullName, a.supervisor ? QStringLiteral("Yes") : QStringLiteral("No"),
                      sample::dayMonth(signedIn.date()) + QLatin1Char(' ') + sample::time(signedIn.time())});
    }
    // The final 1 is the row of the account that accounts().at(1) picks next, so the list and the
    // two panels titled with the clerk's name must be changed together.
    u.fill(table({"User", "Full name", "Supervisor", "Last signed in"}, users, {54, 96, 64}, "LLCL", 1));
    u.finish();

    // A payroll clerk, whose rights are limited.
    const sample::Account &clerk = sample::accounts().at(1);
    const sample::Employee &clerkOnClock = sample::employee(clerk.clockNo);
    QGroupBox *de = group(f, "details", QStringLiteral("User Details - %1").arg(clerk.name), Details);
    Form d(de, 1, 90);
    d.add("User name:", edit(clerk.name, 100));
    d.add("Full name:", edit(clerk.fullName));
    d.add("Password:", edit("********", 100));
    d.add("Confirm:", edit("********", 100));
    d.add("Employee:", combo(clerkOnClock.clockNo + QStringLiteral("  ") + sample::fullName(clerkOnClock)));
    d.add(hbox({check("Supervisor", clerk.supervisor), check("Must change password", false)}, 16), 0);
    d.finish();

    QGroupBox *ri = group(f, "rights", QStringLiteral("Option Rights - %1").arg(clerk.name), Rights);
    Form r(ri);
    auto *tree = new QTreeWidget;
    tree->setColumnCount(3);
    tree->setHeaderLabels({"Option", "May use", "Note"});
    tree->setRootIsDecorated(true);
    // Qt measures one row and uses that height for the others, so entries must stay on a single
    // line.
    tree->setUniformRowHeights(true);
    tree->header()->resizeSection(0, 240);
    tree->header()->resizeSection(1, 70);
    struct Right { const char *name; bool allowed; const char *note; };
    // These rights have to bear out the caption for this panel: calculating and updating payroll
    // are allowed, while the options that change shift rules are not. They are written out here
    // and not read from the account, so choosing another user above does not alter them.
    const struct { const char *menu; QList<Right> items; } menus[] = {
        {"Enter", {{"Employees / Teams", true, ""}, {"Clocking On & Off", true, ""},
                   {"Edit Clock Events", true, "Changes are logged"}, {"Calculate Attendance Time", true, ""},
                   {"Absence / Override", true, ""}, {"Update Orlimo Plus", true, "Payroll clerk"},
                   {"Period-End Update", false, "Supervisors only"}}},
        {"Print", {{"Attendance Reports", true, ""}, {"Report Generator", true, ""},
                   {"Employee Barcodes", true, ""}, {"Shift Setup Reports", true, ""}}},
        {"Shifts", {{"Shift Planner", true, ""}, {"Shift Details", false, ""}, {"Overtime Periods", false, ""},
                    {"Attendance Bonuses", false, ""}, {"Work / Job Codes", false, ""},
                    {"Absence Codes", false, ""}}},
        {"Settings", {{"General Settings", false, ""}, {"Orlimo Integration", false, ""},
                      {"Reader Settings", false, ""}}},
        {"Utilities", {{"Backup Data", true, ""}, {"Restore Data", false, "Supervisors only"},
                       {"User Details", false, "Always supervisors only"}}},
    };
    for (const auto &menu : menus) {
        // Naming the tree as parent adds the item at once and hands over its ownership. It must be
        // in the tree before setExpanded() is called, which has no effect on an item outside one.
        auto *top = new QTreeWidgetItem(tree, {QString::fromLatin1(menu.menu)});
        top->setFont(0, classic::font(8.25, true));
        int allowed = 0;
        for (const Right &right : menu.items) {
            auto *item = new QTreeWidgetItem(top, {QString::fromLatin1(right.name),
                                                   right.allowed ? "Yes" : "No",
                                                   QString::fromLatin1(right.note)});
            // Only the options get a check state, so the menu rows above them are drawn without a
            // box.
            item->setCheckState(0, right.allowed ? Qt::Checked : Qt::Unchecked);
            item->setForeground(1, right.allowed ? DarkGreen : LateRed);
            allowed += right.allowed ? 1 : 0;
        }
        // Filled in after the loop, when the count is complete: "6 of 7" for Enter and "0 of 3"
        // for Settings.
        top->setText(1, QStringLiteral("%1 of %2").arg(allowed).arg(menu.items.size()));
        top->setExpanded(true);
    }
    // Child 6 of the Enter menu is Period-End Update, a refused right with a note. Adding an
    // option before it would move the highlight to a different one.
    tree->setCurrentItem(tree->topLevelItem(0)->child(6));
    r.fill(tree);
    // The buttons under the tree stand where their captions can point at them.
    auto *commandRow = new QWidget;
    // An empty row that keeps the tree clear of the three buttons, which are placed on the frame
    // by coordinates and not by this form. Without it the tree would fill the space where they
    // stand.
    commandRow->setFixedHeight(CopyRights.height());
    r.add(commandRow, 0);
    r.finish();
    f.place(button("Allow &All"), QRect(348, CopyRights.top(), 72, CopyRights.height()));
    f.place(button("Allow &None"), QRect(428, CopyRights.top(), 72, CopyRights.height()));
    f.place(button("&Copy Rights From..."), CopyRights);
    // A lone button has no group() call to name it, so its region is registered here for the
    // "copy" caption to find.
    f.markPart("copy", CopyRights);

    buttons(f, "buttons", Buttons, {"&New User", "&Save", "&Delete", "&Print", "Clos&e"}, 1);
}

} // namespace screens
