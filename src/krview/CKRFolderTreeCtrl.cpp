/*
 * Sends folders of the tree to new host tabs. Menu ids and command names both resolve through the
 * shared command table to a pair of flags, and OpenInTab passes these with the item's folder to
 * the host. A left press is offered to the host first; a middle press goes straight to OpenInTab.
 */
#include "CKRFolderTreeCtrl.h"

#include "krview/CKRHost.h"
#include "krview/CKROpenCommand.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

CKRFolderTreeCtrl::CKRFolderTreeCtrl(QWidget *parent) : CShellTreeCtrl(parent)
{ }

QString CKRFolderTreeCtrl::MenuCommand(int menuId)
{
    const CKROpenCommand *command = CKROpenCommand::ByIndex(menuId - IdOpenNewTab);
    return command ? QLatin1String(command->name) : QString();
}

void CKRFolderTreeCtrl::OpenInTab(quint64 item, int activate, int newGroup)
{
    // Item 0 means that there is no item to open.
    if (item == 0)
        return;
    const CItemIdList folder = ItemFolder(item);
    // Only folders become tabs.
    if (CShellNamespace::GetAttributes(folder, SFGAO_FOLDER) & SFGAO_FOLDER)
        CKRHost::OpenNewTab(this, folder, activate, newGroup, 0);
}

bool CKRFolderTreeCtrl::ExecuteCommand(const QString &command)
{
    const CKROpenCommand *open = CKROpenCommand::ByName(command);
    if (!open)
        return CShellTreeCtrl::ExecuteCommand(command);
    const quint64 item = DropHighlightItem() != 0 ? DropHighlightItem() : SelectedItem();
    OpenInTab(item, open->activate, open->newGroup);
    return true;
}

bool CKRFolderTreeCtrl::ExecuteMenuId(int id)
{
    const QString name = MenuCommand(id);
    return name.isEmpty() ? CShellTreeCtrl::ExecuteMenuId(id) : ExecuteCommand(name);
}

void CKRFolderTreeCtrl::AddItemMenuItems(QMenu *menu, quint64 item)
{
    // The base entries go in first, because the tab entries are inserted above the first action
    // found in the menu.
    CShellTreeCtrl::AddItemMenuItems(menu, item);
    CKROpenCommand::AddOpenMenus(menu, IdOpenNewTab, true);
}

bool CKRFolderTreeCtrl::OnItemLeftPress(quint64 item, QMouseEvent *event)
{
    // A non-zero answer means the host took the press, so the tree does not handle it.
    if (CKRHost::OpenNewTabByMouse(this, ItemFolder(item)) != 0)
        return true;
    return CShellTreeCtrl::OnItemLeftPress(item, event);
}

bool CKRFolderTreeCtrl::OnItemMiddlePress(quint64 item, QMouseEvent *)
{
    OpenInTab(item, 1, 0);
    return true;
}
