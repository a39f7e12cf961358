#pragma once

#include <QHash>
#include <QString>

class QAction;
class QMenu;

// The table behind a context menu: item id to its label and to the command
// name run for it (empty for sub-menu titles). Ids not in a table give empty
// text. Shared by the program's menus and the view's list.
class CMenuCommand
{
public:
    void Clear();
    void Add(int id, const QString &label, const QString &command = QString());

    bool Contains(int id) const { return m_labels.contains(id); }
    QString Label(int id) const { return m_labels.value(id); }
    QString Command(int id) const { return m_commands.value(id); }
    // The id of a command name; 0 when none.
    int IdOf(const QString &command) const;

    // Appends an item per id in ascending order (labels are menu texts, so
    // "&" marks the access key), each action carrying its id as data.
    void FillMenu(QMenu &menu) const;
    // An entry as an action of menu (data = id).
    QAction *AddAction(QMenu *menu, int id) const;
    QMenu *AddMenu(QMenu *menu, int id) const;

private:
    QHash<int, QString> m_labels;
    QHash<int, QString> m_commands;
};
