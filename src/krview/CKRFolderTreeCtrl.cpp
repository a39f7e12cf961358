#include "CKRFolderTreeCtrl.h"

#include "krview/CKRHost.h"
#include "krview/CKROpenCommand.h"
#include "shellkit/CShellNamespace.h"
#include "shellkit/ShellDefs.h"

#include <QMouseEvent>

CKRFolderTreeCtrl::CKRFolderTreeCtrl(QWidget *parent) : CShellTreeCtrl(parent)
{
    viewport()->installEventFilter(this);
}

QString CKRFolderTreeCtrl::MenuCommand(int menuId)
{
    const CKROpenCommand *command = CKROpenCommand::ByIndex(menuId - IdOpenNewTab);
    return command ? QLatin1String(command->name) : QString();
}

bool CKRFolderTreeCtrl::ItemOf(const QModelIndex &index, CItemIdList *item) const
{
    if (!index.isValid())
        return false;
    const QString path = TreeModel()->KeyOf(TreeModel()->IdOf(index));
    if (path.isEmpty())
        return false;
    const std::optional<CItemIdList> found = CShellNamespace::PathToItem(path);
    if (!found)
        return false;
    *item = *found;
    return true;
}

bool CKRFolderTreeCtrl::ExecuteOpenCommand(const QString &name)
{
    const CKROpenCommand *command = CKROpenCommand::ByName(name);
    if (!command)
        return false;
    CItemIdList item;
    if (ItemOf(currentIndex(), &item)
        && (CShellNamespace::GetAttributes(item, SFGAO_FOLDER) & SFGAO_FOLDER))
        CKRHost::OpenNewTab(this, item, command->activate, command->newGroup, 0);
    return true;
}

bool CKRFolderTreeCtrl::ExecuteOpenMenuId(int menuId)
{
    const QString name = MenuCommand(menuId);
    return !name.isEmpty() && ExecuteOpenCommand(name);
}

void CKRFolderTreeCtrl::AddOpenMenus(QMenu *menu)
{
    CKROpenCommand::AddOpenMenus(menu, IdOpenNewTab, true);
}

bool CKRFolderTreeCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        CItemIdList item;
        if (!ItemOf(indexAt(mouse->position().toPoint()), &item))
            return CShellTreeCtrl::eventFilter(watched, event);
        if (mouse->button() == Qt::LeftButton)
            return CKRHost::OpenNewTabByMouse(this, item) != 0;
        if (mouse->button() == Qt::MiddleButton) {
            CKRHost::OpenNewTab(this, item, 1, 0, 0);
            return true;
        }
    }
    return CShellTreeCtrl::eventFilter(watched, event);
}
