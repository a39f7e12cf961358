#pragma once

#include "CItemIdList.h"
#include "CShellError.h"
#include "CShellItem.h"

#include <QList>
#include <QString>

// Context menus of the namespace: entries with verbs for items and for a
// folder's background. Ids stay in 1..199 ("new" entries in 20..100), clear
// of the list's (220 and up) and the tree's (200 and up) own ids.
class CShellMenuProvider
{
public:
    static constexpr int FirstId = 1;
    static constexpr int LastId = 199;
    static constexpr int NewFirstId = 20;
    static constexpr int NewLastId = 100;

    enum : int {
        IdOpen = 1,
        IdUndo = 2,
        IdNewFolder = 20,
        IdNewFile = 21,
        IdNewTemplateFirst = 22,
        IdOpenWithFirst = 101,
        IdOpenWithLast = 150,
        IdCut = 151,
        IdCopy = 152,
        IdPaste = 153,
        IdDelete = 154,
        IdRename = 155,
        IdProperties = 156,
        IdDeleteComplete = 157,
        IdCreateLink = 158,
        IdCopyPath = 159,
        IdOpenWithOther = 160,
    };

    struct Entry
    {
        int id = 0; // 0 for separators and sub-menus
        QString label;
        QString verb;
        bool enabled = true;
        bool isDefault = false;
        QList<Entry> children; // a sub-menu when not empty
        QString data; // open-with: application id; template: its path
        bool IsSeparator() const { return id == 0 && label.isEmpty(); }
    };

    // What InvokeCommand did.
    enum Result { Done, Failed, CallerHandles, NotMine };

    // Items of one folder (the focused item first).
    void QueryItemMenu(const CItemIdList &folder, const QList<CShellItem> &items);
    void QueryBackgroundMenu(const CItemIdList &folder);

    const QList<Entry> &Entries() const { return m_entries; }
    // What the menu is for: the focused item, or the folder of a background menu.
    CItemIdList Target() const;
    // Every item of an item menu, in the order given; the folder for a background menu.
    QList<CItemIdList> Targets() const;
    // The verb of an id ("open", "openwith", "openwithother", "new", "cut",
    // "copy", "paste", "delete", "deletecomplete", "rename", "link",
    // "copypath", "properties", "undo"); empty when unknown.
    QString VerbOf(int id) const;
    const Entry *EntryOf(int id) const;

    // Runs what the layer runs itself (open, open with, new, create link,
    // undo); for cut, copy, paste, delete (both kinds), rename, copy path,
    // properties and the application chooser it answers CallerHandles: the
    // tree and the list run their own clipboard and file operations, and the
    // dialogs are the user interface's. created gets the item a
    // "new" entry made. errors gets why a command failed: one error, or for
    // an undo each item it left (CUndoJournal::UndoLast).
    Result InvokeCommand(int id, QList<CShellError> *errors, CItemIdList *created = nullptr);

    // A name in folder that is free, from base ("新しいフォルダー" -> "新しいフォルダー (2)").
    static QByteArray UniqueName(const QByteArray &folder, const QString &base);

private:
    void AddNewMenu(QList<Entry> &to);
    Result CreateNew(const Entry &entry, CShellError *error, CItemIdList *created);
    Result CreateLinks(CShellError *error, CItemIdList *created);

    CItemIdList m_folder;
    QList<CShellItem> m_items;
    QList<Entry> m_entries;
    bool m_background = false;
};
