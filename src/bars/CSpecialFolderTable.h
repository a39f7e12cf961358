#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The special folders that the tools menu and the folder bar offer: one
// table, so both list each folder once and under the same Japanese name.
class CSpecialFolderTable
{
public:
    enum Folder {
        Desktop,
        Documents,
        Downloads,
        Pictures,
        Music,
        Videos,
        Recent,
        Trash,
        Computer,
        Network,
        Templates,
        Home,
    };
    struct Entry
    {
        Folder folder;
        QString name;
        CItemIdList item;
    };
    using Locator = std::function<std::optional<CItemIdList>(Folder folder)>;

    // The folder's item; none where it does not exist.
    static std::optional<CItemIdList> Locate(Folder folder);
    static QString Name(Folder folder);

    // The menu's folders and the bar's, in their order, skipping those the
    // locator cannot find.
    static QList<Entry> MenuFolders();
    static QList<Entry> BarFolders();

    // Test seam: an empty locator restores the real one.
    static void SetLocatorForTest(Locator locator);

private:
    static QList<Entry> Located(std::initializer_list<Folder> folders);
};
