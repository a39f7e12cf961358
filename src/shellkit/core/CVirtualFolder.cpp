/*
 * Presents the two folders that stand above the file system: the root and the list of drives.
 * IsRoot chooses between them in most methods. The root mixes fixed virtual items with the
 * contents of the desktop directory, and a leading slash in an item's name is taken as the mark of
 * a virtual one. Sorting, details and renaming depend on that mark, and what is not special here
 * goes to CShellFolder.
 */
#include "CVirtualFolder.h"

#include "CFileSystemFolder.h"
#include "CShellName.h"
#include "CShellNamespace.h"
#include "platform/Tr.h"

#include <sys/stat.h>

namespace {
// Contains none of the SFGAO_CAN flags, so an item with just these attributes does not offer
// rename, move or delete.
constexpr quint32 kVirtual = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_HASPROPSHEET;
}

CVirtualFolder::CVirtualFolder(CItemIdList id) : CShellFolder(std::move(id))
{ }

// CompareIDs sorts by these numbers, so they fix the order of the virtual items on the desktop.
int CVirtualFolder::VirtualRank(const CShellItem &item)
{
    const QString &n = item.Name();
    if (n == CShellNamespace::HomeSegment)
        return 0;
    if (n == CShellNamespace::ComputerSegment)
        return 1;
    if (n == CShellNamespace::TrashSegment)
        return 2;
    if (n == CShellNamespace::NetworkSegment)
        return 3;
    return -1;
}

bool CVirtualFolder::EnumObjects(quint32 flags, QList<CShellItem> *items, CShellError *error)
{
    items->clear();
    // Drives count as folders, so a request without SHCONTF_FOLDERS succeeds with an empty list.
    if (!(flags & SHCONTF_FOLDERS) && !IsRoot())
        return true;
    if (!IsRoot()) {
        for (const CShellNamespace::Drive &d : CShellNamespace::Drives()) {
            CShellItem item(d.mountPath);
            quint32 attrs = kVirtual | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_DROPTARGET;
            if (d.removable)
                attrs |= SFGAO_REMOVABLE;
            item.SetAttributes(attrs);
            items->append(item);
        }
        return true;
    }
    if (flags & SHCONTF_FOLDERS) {
        CShellItem home;
        if (CShellNamespace::Snapshot(CItemIdList({CShellNamespace::HomeSegment}), &home)) {
            // Home keeps its own attributes, but the hidden and ghosted bits are cleared so that
            // it shows as a normal item.
            home.SetAttributes((home.Attributes() | kVirtual) & ~(SFGAO_HIDDEN | SFGAO_GHOSTED));
            items->append(home);
        }
        CShellItem computer(CShellNamespace::ComputerSegment);
        computer.SetAttributes(kVirtual | SFGAO_FILESYSANCESTOR);
        items->append(computer);
        if (CShellNamespace::HasTrash()) {
            CShellItem trash(CShellNamespace::TrashSegment);
            trash.SetAttributes(kVirtual | SFGAO_DROPTARGET);
            items->append(trash);
        }
        if (CShellNamespace::HasNetwork()) {
            CShellItem network(CShellNamespace::NetworkSegment);
            network.SetAttributes(kVirtual);
            items->append(network);
        }
    }
    const QByteArray desktop = CShellNamespace::DesktopPath();
    struct stat st;
    // If the desktop path is the home directory itself, its contents are not listed beside the
    // home item. A missing directory is no error either.
    if (desktop != CShellNamespace::HomePath() && ::stat(desktop.constData(), &st) == 0
        && S_ISDIR(st.st_mode)) {
        // Opened with the root's own id but the path of the desktop directory.
        CFileSystemFolder folder(m_id, desktop);
        QList<CShellItem> desktopItems;
        // An unreadable desktop fails the call only if nothing was listed before it; otherwise the
        // virtual items still count as success.
        if (!folder.EnumObjects(flags, &desktopItems, error))
            return !items->isEmpty();
        items->append(desktopItems);
    }
    return true;
}

QString CVirtualFolder::SortName(const CShellItem &item) const
{
    // Names with a slash are segments or mount paths, so the name shown to the user is what gets
    // sorted.
    if (item.Name().startsWith(QLatin1Char('/')))
        return GetDisplayNameOf(item, SHGDN_INFOLDER);
    return item.Name();
}

int CVirtualFolder::CompareIDs(int column, const CShellItem &a, const CShellItem &b) const
{
    if (IsRoot()) {
        const int ra = VirtualRank(a);
        const int rb = VirtualRank(b);
        // Virtual items come before desktop items whatever the column. Between two of them the
        // rank decides: trash (2) against computer (1) gives 1.
        if (ra >= 0 || rb >= 0) {
            if (ra < 0 || rb < 0)
                return ra >= 0 ? -1 : 1;
            return ra < rb ? -1 : (ra > rb ? 1 : 0);
        }
    } else if (column == 0) {
        // "/" first, then the mounts by mount path.
        if (a.Name() == QLatin1String("/") || b.Name() == QLatin1String("/"))
            return a.Name() == b.Name() ? 0 : (a.Name() == QLatin1String("/") ? -1 : 1);
    }
    return CShellFolder::CompareIDs(column, a, b);
}

QList<SHCOLUMNINFO> CVirtualFolder::Columns() const
{
    if (IsRoot())
        return FileSystemColumns();
    return {
        {{FMTID_Storage, PID_STG_NAME}, Tr("名前"), SHCOLSTATE_TYPE_STR | SHCOLSTATE_ONBYDEFAULT},
        {{FMTID_Storage, PID_STG_STORAGETYPE}, Tr("種類"),
            SHCOLSTATE_TYPE_STR | SHCOLSTATE_ONBYDEFAULT},
    };
}

QString CVirtualFolder::GetDetailsOf(const CShellItem *item, int column) const
{
    SHCOLUMNID key;
    if (item && MapColumnToSCID(column, &key) && key.fmtid == FMTID_Storage) {
        // Mount paths begin with a slash as well, so this also holds for the drives.
        const bool isVirtual = item->Name().startsWith(QLatin1Char('/'));
        if (key.pid == PID_STG_STORAGETYPE && isVirtual) {
            if (!IsRoot())
                return item->Attributes() & SFGAO_REMOVABLE ? Tr("リムーバブル ディスク")
                                                            : Tr("ローカル ディスク");
            return Tr("システム フォルダー");
        }
        // Computer, trash and network leave the other storage columns, such as size and dates,
        // blank; home goes on to the base class for them.
        if (isVirtual && key.pid != PID_STG_NAME && IsRoot()
            && item->Name() != CShellNamespace::HomeSegment)
            return {};
    }
    return CShellFolder::GetDetailsOf(item, column);
}

bool CVirtualFolder::SetNameOf(
    const CShellItem &item, const QString &newName, CShellItem *renamed, CShellError *error)
{
    // An item without the slash lives in the desktop directory, so a file system folder on that
    // path does the renaming.
    if (IsRoot() && !item.Name().startsWith(QLatin1Char('/'))) {
        CFileSystemFolder desktop(m_id, CShellNamespace::DesktopPath());
        return desktop.SetNameOf(item, newName, renamed, error);
    }
    return CShellFolder::SetNameOf(item, newName, renamed, error);
}
