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

// An option item of the menu with the option number it opens.
struct OptionMenuItem
{
    qint16 option;
    const MenuItemDef *def;
};

// Every option item, in menu order.
QList<OptionMenuItem> optionMenuItems();

// The menu item that opens option N; nullptr when no item does.
const MenuItemDef *menuItemForOption(qint16 option);

// Screen picture file name of an option: "SCRN" + two digits + ".BMP".
QString screenPictureName(qint16 optionNumber);
