#pragma once

// The imitated product's menu bar, built from the menu table: every item an
// action named by its design name, with its own context-help number and its
// visibility at the start.

#include <QHash>
#include <QString>
#include <QtGlobal>

class QAction;
class QMenuBar;
class QObject;
class QWidget;

// Builds the bar for the window. `menuFilter` is installed on every menu
// (context help while one is open). The bar's Alt keys skip greyed titles:
// it grabs every title's key, greyed or not, and gives a key that several
// titles share to each in turn, so on an option screen Alt+S would highlight
// the greyed Shifts and Settings before it reached Set Speed.
class TableMenuBar
{
public:
    TableMenuBar(QWidget *window, QObject *menuFilter);

    QMenuBar *bar() const { return m_bar; }
    QAction *item(const QString &name) const { return m_items.value(name); }

    // What was set, not read back: an action reads disabled while hidden.
    bool isEnabled(const QString &name) const { return m_enabled.value(name, false); }
    void setEnabled(const QString &name, bool enabled);
    // The six top-level commands that DisableMenu and EnableMenu switch. The
    // bar repaints at once: the introduction may wait next without letting it.
    void setSwitchedEnabled(bool enabled);
    // Each item's shown caption and enabled state by the access rights.
    void prepare(qint16 supervisorFlag, const QString &optionRights);
    // As if the viewer chose the item.
    void choose(const QString &name) const;

private:
    QMenuBar *m_bar;
    QHash<QString, QAction *> m_items;
    QHash<QString, bool> m_enabled;
};
