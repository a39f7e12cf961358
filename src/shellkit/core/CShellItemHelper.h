#pragma once

#include "CItemIdList.h"
#include "CShellItem.h"

#include <QIcon>
#include <QString>

class CShellFolder;

// Small item functions several views share.
class CShellItemHelper
{
public:
    // flags: SHGDN_* (in-folder 1, for editing 0x1000, for parsing 0x8000).
    // Empty for no item and on any failure.
    static QString GetItemDisplayName(const CItemIdList *item, quint32 flags);
    static QString GetItemDisplayName(
        const CShellFolder *parent, const CShellItem &item, quint32 flags);
    // The item's 16-pixel icon with its overlays; null when the item is gone.
    // UI thread (it reads the item's attributes).
    static QIcon GetItemSmallIcon(const CItemIdList &item);
    // True when path is exactly the mount point of a drive under コンピューター.
    static bool IsDriveRoot(const QString &path);
};
