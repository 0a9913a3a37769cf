/*
 * Builds a QMenuBar from the rows of the menu table and keeps its actions by name, so that callers
 * can enable, prepare and trigger items without holding the widgets. The constructor makes
 * everything in one pass; the later calls look actions up in that map. An event filter on the bar
 * decides what an Alt key does when a greyed title shares it.
 */
#include "tablemenubar.h"

#include "menutable.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// A greyed title gives its Alt key up to the usable ones.
class GreyedMnemonicFilter : public QObject
{
public:
    explicit GreyedMnemonicFilter(QMenuBar *bar) : QObject(bar), m_bar(bar)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The bar receives its titles' Alt keys as Shortcut events; returning true from take()
        // keeps the event from the bar.
        if (event->type() == QEvent::Shortcut && watched == m_bar)
            return take(static_cast<QShortcutEvent *>(event)->key());
        return QObject::eventFilter(watched, event);
    }

private:
    bool take(const QKeySequence &key)
    {
        // Sorts the visible titles with this key into usable and greyed. If Alt+S belongs to two
        // greyed titles and one usable, greyedShare is true and usable holds one entry, which is
        // chosen at the first press.
        QList<QAction *> usable;
        bool greyedShare = false;
        for (QAction *action : m_bar->actions()) {
            if (!action->isVisible() || QKeySequence::mnemonic(action->text()) != key)
                continue;
            if (action->isEnabled())
                usable << action;
            else
                greyedShare = true;
        }
        if (!greyedShare)
            return false; // Qt's own handling, clashes and all
        if (!usable.isEmpty()) {
            QAction *chosen = usable.first();
            if (chosen->menu())
                m_bar->setActiveAction(chosen);
            else
                // Not from inside the key's delivery: Set Speed opens a modal dialog.
                QMetaObject::invokeMethod(chosen, &QAction::trigger, Qt::QueuedConnection);
        }
        // Reached also when every title with the key is greyed: the key is then swallowed and
        // nothing opens.
        return true;
    }

    QMenuBar *m_bar;
};

} // namespace

TableMenuBar::TableMenuBar(QWidget *window, QObject *menuFilter) : m_bar(new QMenuBar(window))
{
    m_bar->setNativeMenuBar(false);
    new GreyedMnemonicFilter(m_bar);
    QHash<QString, QMenu *> menus;

    for (const MenuItemDef &def : menuTable()) {
        const QString name = QLatin1String(def.name);
        const QString caption = QLatin1String(def.caption);
        // Only menus already built can be found here, so a parent's row must come before its
        // children's; otherwise the lookup gives null and the item lands on the bar itself.
        QMenu *parentMenu = def.parent ? menus.value(QLatin1String(def.parent)) : nullptr;
        QAction *action = nullptr;
        if (def.role == MenuRole::TopMenu || def.role == MenuRole::SubMenu) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(caption) : m_bar->addMenu(caption);
            menu->setObjectName(name + QLatin1String("Menu"));
            menu->installEventFilter(menuFilter);
            menus.insert(name, menu);
            action = menu->menuAction();
        } else if (def.role == MenuRole::Separator) {
            action = parentMenu->addSeparator();
        } else {
            action = parentMenu ? parentMenu->addAction(caption) : m_bar->addAction(caption);
        }
        action->setObjectName(name);
        action->setProperty("ownHelpContext", int(def.ownHelpContext));
        action->setVisible(!def.hiddenAtStart);
        m_items.insert(name, action);
        m_enabled.insert(name, true);
    }
}

void TableMenuBar::setEnabled(const QString &name, bool enabled)
{
    if (QAction *action = m_items.value(name)) {
        action->setEnabled(enabled);
        // Recorded only for a name that has an action, so isEnabled() stays false for an unknown
        // one.
        m_enabled.insert(name, enabled);
    }
}

void TableMenuBar::setSwitchedEnabled(bool enabled)
{
    for (const char *name : switchedTopLevelMenus())
        setEnabled(QLatin1String(name), enabled);
    m_bar->repaint();
}

void TableMenuBar::prepare(qint16 supervisorFlag, const QString &optionRights)
{
    for (const MenuItemDef &def : menuTable()) {
        if (def.role == MenuRole::Separator)
            continue; // separator lines stay as they are
        QAction *action = m_items.value(QLatin1String(def.name));
        // Works from the caption the action has now, not the table's, so a repeated call starts
        // from what the previous one wrote.
        const PreparedMenuItem item = prepareMenuItem(action->text(), supervisorFlag, optionRights);
        setEnabled(QLatin1String(def.name), item.enabled);
        action->setText(item.caption);
    }
}

void TableMenuBar::choose(const QString &name) const
{
    // An unknown name does nothing, and QAction ignores trigger() on an action that was disabled.
    if (QAction *action = m_items.value(name))
        action->trigger();
}
