#pragma once

// The imitated product's menu tree as one table, in design order (each
// submenu after its parent), and the rule that turns a designed caption into
// the shown one and decides whether the item is enabled.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <span>

enum class MenuRole {
    TopMenu,    // opens its menu
    SubMenu,    // opens its submenu (Networking)
    Option,     // option item: sets help number and option, opens its screen
    Separator,
    Networking, // does nothing
    About,
    Quit,
    Replay,
    MainMenu,
    SetSpeed,
};

struct MenuItemDef
{
    const char *name;         // design name, used as the object name
    const char *parent;       // design name of the parent menu; nullptr at top level
    const char *caption;      // caption as designed, option number in its last two characters
    MenuRole role;
    qint16 helpNumber;        // help context number that choosing the item sets; -1: unchanged
    qint16 ownHelpContext;    // context help while highlighted in an open menu; 0: none
    bool hiddenAtStart;
};

std::span<const MenuItemDef> menuTable();
const MenuItemDef *findMenuItem(const char *name);

// The six top-level commands that DisableMenu and EnableMenu switch, in order.
std::span<const char *const> switchedTopLevelMenus();

struct PreparedMenuItem
{
    QString caption;
    bool enabled = true;
    qint16 optionNumber = 0;
};

// What PrepareMenus makes of one item. A separator comes back unchanged.
// optionRights is the 256-character rights text, position n for option n.
PreparedMenuItem prepareMenuItem(const QString &designedCaption, qint16 supervisorFlag,
                                 const QString &optionRights);

// The option number a designed caption carries in its last two characters.
qint16 optionNumberOfCaption(const QString &designedCaption);

// The caption as the menu shows it: without its last two characters, the
// option number, once trailing blanks are set aside.
QString shownCaption(const QString &designedCaption);

// A caption as read out or listed: no access-key marks ("&&" is a shown
// "&") and no blanks at the ends.
QString readableCaption(const QString &caption);

// An option item of the menu with the option number it opens.
struct OptionMenuItem
{
    qint16 option;
    const MenuItemDef *def;
};

// Every option item, in menu order.
QList<OptionMenuItem> optionMenuItems();

// An option screen as a menu item opens it: its number and the item's
// caption as the menu shows it, read out.
struct MenuOption
{
    qint16 number = 0;
    QString name;
};

// Every option screen of the menus, in menu order.
QList<MenuOption> menuOptions();

// The option numbers that some menu item carries, in menu order.
QList<qint16> menuOptionNumbers();

// The name of option N's screen, as menuOptions() gives it; empty when no
// item opens it.
QString optionName(qint16 option);

// The menu item that opens option N; nullptr when no item does.
const MenuItemDef *menuItemForOption(qint16 option);

// Screen picture file name of an option: "SCRN" + two digits + ".BMP".
QString screenPictureName(qint16 optionNumber);
