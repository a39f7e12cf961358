#pragma once

#include <QHash>
#include <QString>

class QAction;
class QMenu;

// The list's own menu entries: id -> label and id -> command name (empty for
// sub-menu titles). Ids 220 to 300; shell entries keep to 1..199, the derived
// list's to 700..702, header columns to 1000 and up.
class CMenuCommand
{
public:
    enum : int {
        IdIconMenu = 220,
        IdThumbnailMenu = 224,
        IdThumbnailFirst = 225,
        IdThumbnailLast = 232,
        IdColumnMenu = 233,
        IdSelectMenu = 238,
        IdViewMenu = 245,
        IdRefresh = 250,
        IdRename = 251,
        IdUndo = 252,
        IdDelete = 253,
        IdDeleteComplete = 254,
        IdCopy = 255,
        IdCut = 256,
        IdPaste = 257,
        IdArrangeMenu = 300,
        IdSortFirst = 300,
        IdSortLast = 600,
        IdColumnToggleFirst = 1000,
    };

    void Clear();
    void Add(int id, const QString &label, const QString &command = QString());
    // The list's table.
    void AddDefaults();

    bool Contains(int id) const { return m_labels.contains(id); }
    QString Label(int id) const { return m_labels.value(id); }
    QString Command(int id) const { return m_commands.value(id); }
    // The id of a command name; 0 when none.
    int IdOf(const QString &command) const;

    // An entry as an action of menu (data = id); checked entries are
    // checkable.
    QAction *AddAction(QMenu *menu, int id) const;
    QMenu *AddMenu(QMenu *menu, int id) const;

private:
    QHash<int, QString> m_labels;
    QHash<int, QString> m_commands;
};
