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

using namespace kit;

namespace screens {

namespace {

// The data files of a backup, with what each one holds.
Rows dataFiles(bool withTicks)
{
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
    if (!withTicks)
        return files;
    Rows ticked;
    for (const QStringList &file : files)
        ticked.append(QStringList{""} + file);
    return ticked;
}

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
    f.caption("progress", 5, "Your attendance records are valuable. ORLIMO#"
               "backs them up in one click, to disk or folder.");
    f.caption("destination", 5, "Choose a folder or floppy disks, keep dated#"
               "copies, and have each copy checked.");
    f.caption("files", 4, "Everything is included: employees, clockings,#"
               "shifts, reports and settings.");
    f.caption("history", 5, "The history shows when the last backup was#"
               "taken and by whom, so none is forgotten.");

    constexpr QRect Destination{8, 76, 470, 172};
    constexpr QRect Files{8, 254, 470, 318};
    constexpr QRect History{486, 76, 466, 330};
    constexpr QRect Progress{486, 412, 466, 160};
    constexpr QRect Buttons{486, 580, 466, 26};

    QGroupBox *de = group(f, "destination", "Back Up To", Destination);
    Form d(de, 1, 70);
    d.add(radio("Floppy disks in drive A:", false), 0);
    d.add(radio("Folder:", true), 0);
    d.add("", hbox({edit("D:\\BACKUP\\ORLIMO", 200), button("&Browse...")}));
    d.add(hbox({check("New dated folder each time", true), check("Check the copy afterwards", true)}, 16), 0);
    d.add(hbox({check("Compress", true), label("Keep the last"), edit("20", 30), label("backups")}, 6), 0);
    d.finish();

    QGroupBox *fi = group(f, "files", "Data to Back Up", Files);
    Form l(fi);
    auto *t = table({"", "File", "Holds", "Size KB"}, dataFiles(true), {26, 110, 220}, "CLLR");
    tickColumn(t);
    t->setObjectName(QStringLiteral("files"));
    l.fill(t);
    const QLocale english(QLocale::English);
    double size = 0;
    for (int row = 0; row < t->rowCount(); ++row)
        size += english.toDouble(t->item(row, 3)->text());
    l.add(hbox({countOf(label(QStringLiteral("%1 files,").arg(t->rowCount())), "files", 1, "*"),
                sumOf(label(english.toString(size, 'f', 0) + QStringLiteral(" KB in all")), "files", 3),
                label(QStringLiteral("- about %1 MB once compressed").arg(std::max(1, int(size / 2048))))},
               4),
          0);
    l.finish();

    QGroupBox *hi = group(f, "history", "Backup History", History);
    Form h(hi);
    h.fill(table({"Date", "Time", "Period", "To", "Size", "By", "Checked"},
                 {{"22/03/2001", "10:20", "12", "D:\\BACKUP", "1,012 KB", "Joe", "Yes"},
                  {"15/03/2001", "16:45", "11", "D:\\BACKUP", "998 KB", "Joe", "Yes"},
                  {"08/03/2001", "16:30", "10", "D:\\BACKUP", "981 KB", "Sarah", "Yes"},
                  {"01/03/2001", "17:05", "9", "Floppy A:", "967 KB", "Joe", "Yes"},
                  {"22/02/2001", "16:50", "8", "D:\\BACKUP", "955 KB", "Joe", "Yes"},
                  {"15/02/2001", "16:40", "7", "D:\\BACKUP", "940 KB", "Sarah", "Yes"},
                  {"08/02/2001", "16:35", "6", "D:\\BACKUP", "926 KB", "Joe", "Yes"},
                  {"01/02/2001", "16:55", "5", "D:\\BACKUP", "913 KB", "Joe", "Yes"},
                  {"25/01/2001", "16:30", "4", "Floppy A:", "899 KB", "Joe", "Yes"},
                  {"18/01/2001", "16:25", "3", "D:\\BACKUP", "884 KB", "Sarah", "Yes"},
                  {"11/01/2001", "16:45", "2", "D:\\BACKUP", "871 KB", "Joe", "Yes"},
                  {"04/01/2001", "17:10", "1", "D:\\BACKUP", "860 KB", "Joe", "Yes"},
                  {"28/12/2000", "12:30", "52", "Floppy A:", "1,204 KB", "Joe", "Yes"},
                  {"21/12/2000", "16:40", "51", "D:\\BACKUP", "1,188 KB", "Joe", "Yes"},
                  {"14/12/2000", "16:35", "50", "D:\\BACKUP", "1,170 KB", "Sarah", "Yes"},
                  {"07/12/2000", "16:50", "49", "D:\\BACKUP", "1,151 KB", "Joe", "Yes"},
                  {"30/11/2000", "16:45", "48", "D:\\BACKUP", "1,139 KB", "Joe", "Yes"}},
                 {74, 44, 46, 84, 64, 44}, "LCCLRLC", 0));
    h.finish();

    QGroupBox *pr = group(f, "progress", "Progress", Progress);
    Form p(pr, 1, 60);
    p.add("Copying:", value("CLOCKEV.DAT  -  Clock events", 240));
    p.add("File:", progress(64));
    p.add("All:", progress(41));
    p.add(label("5 of 12 files, 1,130 KB of 2,744 KB      Time left: about 20 seconds"), 0);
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

    constexpr QRect Backups{8, 76, 600, 238};
    constexpr QRect Contents{8, 320, 600, 252};
    constexpr QRect Options{616, 76, 336, 238};
    constexpr QRect Warning{616, 320, 336, 252};
    constexpr QRect Buttons{616, 580, 336, 26};

    QGroupBox *ba = group(f, "backups", "Backups Available", Backups);
    Form b(ba);
    b.fill(table({"Date", "Time", "Period", "Folder", "Size", "By", "Checked"},
                 {{"22/03/2001", "10:20", "12", "D:\\BACKUP\\ORLIMO\\2001-03-22", "1,012 KB", "Joe", "Yes"},
                  {"15/03/2001", "16:45", "11", "D:\\BACKUP\\ORLIMO\\2001-03-15", "998 KB", "Joe", "Yes"},
                  {"08/03/2001", "16:30", "10", "D:\\BACKUP\\ORLIMO\\2001-03-08", "981 KB", "Sarah", "Yes"},
                  {"01/03/2001", "17:05", "9", "Floppy disks A: (2 disks)", "967 KB", "Joe", "Yes"},
                  {"22/02/2001", "16:50", "8", "D:\\BACKUP\\ORLIMO\\2001-02-22", "955 KB", "Joe", "Yes"},
                  {"15/02/2001", "16:40", "7", "D:\\BACKUP\\ORLIMO\\2001-02-15", "940 KB", "Sarah", "Yes"},
                  {"08/02/2001", "16:35", "6", "D:\\BACKUP\\ORLIMO\\2001-02-08", "926 KB", "Joe", "Yes"},
                  {"01/02/2001", "16:55", "5", "D:\\BACKUP\\ORLIMO\\2001-02-01", "913 KB", "Joe", "Yes"},
                  {"25/01/2001", "16:30", "4", "Floppy disks A: (2 disks)", "899 KB", "Joe", "Yes"},
                  {"18/01/2001", "16:25", "3", "D:\\BACKUP\\ORLIMO\\2001-01-18", "884 KB", "Sarah", "Yes"}},
                 {74, 44, 46, 200, 64, 50}, "LCCLRLC", 1));
    b.finish();

    QGroupBox *co = group(f, "contents", "Contents of the Backup of 15/03/2001", Contents);
    Form c(co);
    auto *t = table({"Restore", "File", "Holds", "Size KB"}, dataFiles(true), {54, 110, 260}, "CLLR");
    tickColumn(t, 12);
    for (int row : {0, 2, 5, 6, 7, 8, 9, 10, 11})
        t->item(row, 0)->setCheckState(Qt::Unchecked);
    c.fill(t);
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
    w.add(note("Everything entered since 15/03/2001 16:45 will be lost unless you restore only some files. "
               "A copy of the present data is kept in D:\\BACKUP\\ORLIMO\\BEFORE-RESTORE, so this step "
               "can itself be undone.", Qt::black), 0);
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
    constexpr QRect CopyRights{508, 538, 106, 24};
    constexpr QRect Buttons{8, 580, 944, 26};

    QGroupBox *us = group(f, "users", "Users", Users);
    Form u(us);
    u.fill(table({"User", "Full name", "Supervisor", "Last signed in"},
                 {{"JOE", "Joe Marsden", "Yes", "22/03 08:12"},
                  {"SARAH", "Sarah Ellison", "No", "21/03 16:55"},
                  {"WAYNE", "Wayne Turner", "No", "22/03 05:58"},
                  {"DEBBIE", "Deborah Quinn", "No", "20/03 09:30"},
                  {"GARY", "Gary Fletcher", "No", "19/03 07:59"},
                  {"GATE", "Gatehouse PC", "No", "22/03 05:30"}},
                 {54, 96, 64}, "LLCL", 1));
    u.finish();

    QGroupBox *de = group(f, "details", "User Details - SARAH", Details);
    Form d(de, 1, 90);
    d.add("User name:", edit("SARAH", 100));
    d.add("Full name:", edit("Sarah Ellison"));
    d.add("Password:", edit("********", 100));
    d.add("Confirm:", edit("********", 100));
    d.add("Employee:", combo("00105  Ellison, Sarah"));
    d.add(hbox({check("Supervisor", false), check("Must change password", false)}, 16), 0);
    d.finish();

    QGroupBox *ri = group(f, "rights", "Option Rights - SARAH", Rights);
    Form r(ri);
    auto *tree = new QTreeWidget;
    tree->setColumnCount(3);
    tree->setHeaderLabels({"Option", "May use", "Note"});
    tree->setRootIsDecorated(true);
    tree->setUniformRowHeights(true);
    tree->header()->resizeSection(0, 240);
    tree->header()->resizeSection(1, 70);
    struct Right { const char *name; bool allowed; const char *note; };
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
        auto *top = new QTreeWidgetItem(tree, {QString::fromLatin1(menu.menu)});
        top->setFont(0, classic::font(8.25, true));
        int allowed = 0;
        for (const Right &right : menu.items) {
            auto *item = new QTreeWidgetItem(top, {QString::fromLatin1(right.name),
                                                   right.allowed ? "Yes" : "No",
                                                   QString::fromLatin1(right.note)});
            item->setCheckState(0, right.allowed ? Qt::Checked : Qt::Unchecked);
            item->setForeground(1, right.allowed ? DarkGreen : LateRed);
            allowed += right.allowed ? 1 : 0;
        }
        top->setText(1, QStringLiteral("%1 of %2").arg(allowed).arg(menu.items.size()));
        top->setExpanded(true);
    }
    tree->setCurrentItem(tree->topLevelItem(0)->child(6));
    r.fill(tree);
    // The buttons under the tree stand where their captions can point at them.
    auto *commandRow = new QWidget;
    commandRow->setFixedHeight(CopyRights.height());
    r.add(commandRow, 0);
    r.finish();
    f.place(button("Allow &All"), QRect(348, CopyRights.top(), 72, CopyRights.height()));
    f.place(button("Allow &None"), QRect(428, CopyRights.top(), 72, CopyRights.height()));
    f.place(button("&Copy Rights From..."), CopyRights);
    f.markPart("copy", CopyRights);

    buttons(f, "buttons", Buttons, {"&New User", "&Save", "&Delete", "&Print", "Clos&e"}, 1);
}

} // namespace screens
