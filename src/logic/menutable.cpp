/*
 * Holds the demonstration's menu as one constant table and answers questions about it by walking
 * that table. The last two characters of a designed caption are its option number, so number and
 * visible text are both derived from the caption and have to be taken apart before it is shown.
 * Lists of options keep the order of the table, which the unattended walk and the help text take
 * as menu order. Lists are built anew at each call, while item pointers lead into the table and
 * stay valid as long as the program runs.
 */
#include "menutable.h"

#include <array>
#include <cstring>

namespace {

using R = MenuRole;

// Sized by its items, so that no empty item can follow them.
constexpr auto Table = std::to_array<MenuItemDef>({
    {"EnterData", nullptr, "&Enter 01", R::TopMenu, -1, 0, false},
    {"Employees", "EnterData", "Employees/Teams 02", R::Option, 34, 0, false},
    {"ClkOnOff", "EnterData", "Clocking On && Off 03", R::Option, 26, 0, false},
    {"EditActv", "EnterData", "Edit Clock Events 04", R::Option, 27, 0, false},
    {"CalcAttTime", "EnterData", "Calculate Att. Time 05", R::Option, 32, 0, false},
    {"BundEnter", "EnterData", "Absence/Override 06", R::Option, 30, 0, false},
    {"USep", "EnterData", "-", R::Separator, -1, 0, false},
    {"UpdOPlus", "EnterData", "Update Orlimo Plus 07", R::Option, 14, 0, false},
    {"sepN2", "EnterData", "-", R::Separator, -1, 0, false},
    {"EndOfPerd", "EnterData", "Period-End Update 08", R::Option, 16, 0, false},
    {"PrintOp", nullptr, "&Print 09", R::TopMenu, -1, 0, false},
    {"AtRepts1", "PrintOp", "Attendance Reports 10", R::Option, 22, 0, false},
    {"ReptGen", "PrintOp", "Report Generator 11", R::Option, 20, 0, false},
    {"Sep9a", "PrintOp", "-", R::Separator, -1, 0, false},
    {"PrtBarc", "PrintOp", "Employee Barcodes 12", R::Option, 17, 0, false},
    {"PrtSettings", "PrintOp", "Shift Setup Reports 13", R::Option, 18, 0, false},
    {"Shifts", nullptr, "&Shifts 14", R::TopMenu, -1, 0, false},
    {"ShiftPlanner", "Shifts", "Shift Planner 15", R::Option, 33, 0, false},
    {"ShiftDet", "Shifts", "Shift Details 16", R::Option, 23, 0, false},
    {"Sep7", "Shifts", "-", R::Separator, -1, 0, false},
    {"OverTime", "Shifts", "Overtime Periods 17", R::Option, 10, 0, false},
    {"AttBonus", "Shifts", "Attendance Bonuses 18", R::Option, 9, 0, false},
    {"Sep8", "Shifts", "-", R::Separator, -1, 0, false},
    {"WorkCodes", "Shifts", "Work/Job Codes 19", R::Option, 8, 0, false},
    {"AbsCodes", "Shifts", "Absence Codes  20", R::Option, 7, 0, false},
    {"Settings", nullptr, "&Settings 21", R::TopMenu, -1, 0, false},
    {"GenSett", "Settings", "General Settings 22", R::Option, 11, 0, false},
    {"OrlInteg", "Settings", "Orlimo Integration 23", R::Option, 13, 0, false},
    {"ScanSet", "Settings", "Reader Settings 24", R::Option, 15, 0, false},
    {"UTIL", nullptr, "&Utilities 25", R::TopMenu, -1, 0, false},
    {"BackupOp", "UTIL", "Backup Data 26", R::Option, 2, 0, false},
    {"RestoreOp", "UTIL", "Restore Data 27", R::Option, 3, 0, false},
    {"Sep", "UTIL", "-", R::Separator, -1, 0, false},
    {"InputUers", "UTIL", "User Details 28", R::Option, 11, 0, false},
    {"NetworkOp", "UTIL", "Networking 44", R::SubMenu, -1, 5, false},
    {"Network1", "NetworkOp", "Signal When No One Active 45", R::Networking, -1, 5, false},
    {"Network2", "NetworkOp", "Signal Major Process Done 46", R::Networking, -1, 5, false},
    {"Network3", "NetworkOp", "Display Options In Use 47", R::Networking, -1, 5, false},
    {"Network4", "NetworkOp", "Unlock A User's Options 48", R::Networking, -1, 5, false},
    {"Network5", "NetworkOp", "Unlock All Options 49", R::Networking, -1, 5, false},
    {"sep2", "UTIL", "-", R::Separator, -1, 0, false},
    {"AboutORLIMO", "UTIL", "About Orlimo.. 50", R::About, -1, 0, false},
    {"Quit", nullptr, "&Quit 60", R::Quit, -1, 0, false},
    {"Replay", nullptr, "&Replay 51", R::Replay, -1, 0, true},
    {"MainMenu", nullptr, "&Main Menu 52", R::MainMenu, 2, 0, true},
    {"SetSpeed", nullptr, "&Set Speed 53", R::SetSpeed, -1, 0, true},
});

// Each entry repeats the name of a top-level item in the table and has to be changed along with
// it. Replay, MainMenu and SetSpeed are top-level too but not listed.
constexpr std::array<const char *, 6> SwitchedMenus{"EnterData", "PrintOp", "Shifts",
                                                    "Settings",  "UTIL",    "Quit"};

} // namespace

std::span<const MenuItemDef> menuTable()
{
    return Table;
}

// The comparison is exact, including case, and the first match wins, so names in the table should
// stay distinct. The name must not be null, as strcmp reads it.
const MenuItemDef *findMenuItem(const char *name)
{
    for (const MenuItemDef &item : Table) {
        if (std::strcmp(item.name, name) == 0)
            return &item;
    }
    return nullptr;
}

std::span<const char *const> switchedTopLevelMenus()
{
    return SwitchedMenus;
}

// Separators, headings and the networking items are passed over by role, although some of them
// carry numbers as well.
QList<OptionMenuItem> optionMenuItems()
{
    QList<OptionMenuItem> items;
    for (const MenuItemDef &def : Table) {
        if (def.role == MenuRole::Option)
            items.append({optionNumberOfCaption(QLatin1String(def.caption)), &def});
    }
    return items;
}

QList<MenuOption> menuOptions()
{
    QList<MenuOption> options;
    // "Clocking On && Off 03" first loses its number, then its doubled mark, and ends as "Clocking
    // On & Off".
    for (const OptionMenuItem &item : optionMenuItems())
        options.append({item.option, readableCaption(shownCaption(QLatin1String(item.def->caption)))});
    return options;
}

// An unknown number gives an empty string.
QString optionName(qint16 option)
{
    for (const MenuOption &item : menuOptions()) {
        if (item.number == option)
            return item.name;
    }
    return {};
}

QList<qint16> menuOptionNumbers()
{
    QList<qint16> numbers;
    for (const OptionMenuItem &item : optionMenuItems())
        numbers.append(item.option);
    return numbers;
}

// Null when no option screen has the number. 44 is one such case: it is in the table, but as a
// submenu.
const MenuItemDef *menuItemForOption(qint16 option)
{
    for (const OptionMenuItem &item : optionMenuItems()) {
        if (item.option == option)
            return item.def;
    }
    return nullptr;
}

qint16 optionNumberOfCaption(const QString &designedCaption)
{
    // Blanks before the digits are skipped; anything else reads as no number.
    bool ok = false;
    // "Employees/Teams 02" gives 2. A caption whose last two characters are no number, such as the
    // "-" of a separator, gives 0, which no option uses.
    const int n = designedCaption.right(2).trimmed().toInt(&ok);
    return ok ? static_cast<qint16>(n) : 0;
}

PreparedMenuItem prepareMenuItem(const QString &designedCaption, qint16 supervisorFlag,
                                 const QString &optionRights)
{
    // Has to come before the caption is cut: a separator has no number, and shownCaption would
    // leave nothing of it.
    if (designedCaption == QLatin1String("-"))
        return {designedCaption, true, 0};

    PreparedMenuItem item;
    item.optionNumber = optionNumberOfCaption(designedCaption);
    const qint16 n = item.optionNumber;
    // Options count from 1 and the string from 0, so option 2 reads the second character. With the
    // rights "YN" option 2 is barred, while option 3 lies past the end, gets a null character and
    // stays enabled.
    const QChar right = (n >= 1 && n <= optionRights.size()) ? optionRights.at(n - 1) : QChar();
    const bool noRight = right == QLatin1Char('N');
    const bool userDetails = designedCaption.toUpper().contains(QLatin1String("USER DETAILS"));
    // Any supervisor flag other than 0 enables the item whatever the rights say. With 0, User
    // Details is barred even if its right is granted.
    item.enabled = !(supervisorFlag == 0 && (noRight || userDetails));
    item.caption = shownCaption(designedCaption);
    return item;
}

QString shownCaption(const QString &designedCaption)
{
    // "&Enter 01" has nine characters, so seven are kept: "&Enter " with its blank. The lower
    // bound matters for captions shorter than two characters, as left() returns the whole string
    // for a negative count.
    return designedCaption.left(std::max<qsizetype>(0, designedCaption.trimmed().size() - 2));
}

QString readableCaption(const QString &caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark and takes the next character as it is, so "&Print" gives "Print" and "&&"
        // gives a single "&". A mark at the very end has nothing after it and is kept.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        plain += caption.at(i);
    }
    return plain.trimmed();
}

QString screenPictureName(qint16 optionNumber)
{
    // Two digits at least, filled with zeros: option 2 gives SCRN02.BMP and option 34 gives
    // SCRN34.BMP.
    return QStringLiteral("SCRN%1.BMP").arg(optionNumber, 2, 10, QLatin1Char('0'));
}
