/*
 * Turns a command name into a clipboard, path or delete action on the list's rows, handing over
 * absolute ids built from the bound folder. A known name returns true even when there was nothing
 * to act on, so the caller stops looking; an unknown one returns false.
 */
#include "CListTransferCommands.h"

#include "CShellListCtrl.h"
#include "CShellListModel.h"

#include "shellkit/core/CShellClipboard.h"
#include "shellkit/core/CShellFolder.h"

#include <QAbstractItemView>

namespace {

QList<CItemIdList> SelectedItems(const CShellListCtrl &list)
{
    // Stays empty without a bound folder, and rows the model does not know are skipped.
    QList<CItemIdList> items;
    const CShellFolder *folder = list.FolderObject();
    if (!folder)
        return items;
    for (int row : list.SelectedRows()) {
        if (const LISTITEMINFO *info = list.Model()->At(row))
            items.append(folder->ChildId(info->item));
    }
    return items;
}

void CopyPath(const CShellListCtrl &list)
{
    // Works on the focused row, not the selection: with three rows selected, one path is copied.
    const LISTITEMINFO *info = list.Model()->At(list.ActiveView()->currentIndex().row());
    if (info && list.FolderObject())
        CShellClipboard::CopyPaths({list.FolderObject()->ChildId(info->item)});
}

} // namespace

bool CListTransferCommands::Execute(CShellListCtrl &list, const QString &name)
{
    if (name == QLatin1String("Copy")) {
        CShellClipboard::CopyToClipboard(SelectedItems(list));
    } else if (name == QLatin1String("Cut")) {
        CShellClipboard::CutToClipboard(SelectedItems(list));
    } else if (name == QLatin1String("Paste")) {
        if (list.HasFolder())
            CShellClipboard::PasteFromClipboard(&list, &list.Folder());
    } else if (name == QLatin1String("CopyPath")) {
        CopyPath(list);
    } else if (name == QLatin1String("Delete") || name == QLatin1String("DeleteComplete")) {
        const QList<CItemIdList> items = SelectedItems(list);
        // Only "Delete" leaves the way back open; "DeleteComplete" passes allowUndo as false.
        if (!items.isEmpty())
            CShellClipboard::DeleteItems(
                &list, items, {.allowUndo = name == QLatin1String("Delete"), .inBackground = true});
    } else {
        return false;
    }
    return true;
}
