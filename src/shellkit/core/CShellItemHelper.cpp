/*
 * Thin lookups over CShellNamespace, CShellFolder and the shared image list; each gives an empty
 * value or false when its input is missing.
 */
#include "CShellItemHelper.h"

#include "CShellFolder.h"
#include "CShellNamespace.h"
#include "CSystemImageList.h"

QString CShellItemHelper::GetItemDisplayName(const CItemIdList *item, quint32 flags)
{
    if (!item)
        return {};
    return CShellNamespace::DisplayName(*item, flags);
}

QString CShellItemHelper::GetItemDisplayName(
    const CShellFolder *parent, const CShellItem &item, quint32 flags)
{
    if (!parent || item.IsNull())
        return {};
    return parent->GetDisplayNameOf(item, flags);
}

QIcon CShellItemHelper::GetItemSmallIcon(const CItemIdList &item)
{
    CShellItem snapshot;
    // The snapshot decides both the image index and the overlays, so without one there is no icon
    // to choose.
    if (!CShellNamespace::Snapshot(item, &snapshot))
        return {};
    CSystemImageList &images = CSystemImageList::Instance();
    const int index = images.IndexOfItem(item, snapshot);
    return QIcon(
        images.Pixmap(index, CSystemImageList::Small, CSystemImageList::OverlayOf(snapshot)));
}

bool CShellItemHelper::IsDriveRoot(const QString &path)
{
    if (path.isEmpty())
        return false;
    for (const CShellNamespace::Drive &d : CShellNamespace::Drives()) {
        // Plain string equality: "/media/usb/" or a folder below it does not match a drive mounted
        // at "/media/usb".
        if (d.mountPath == path)
            return true;
    }
    return false;
}
