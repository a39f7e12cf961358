#include "CKRFolderListCtrl.h"

#include "krview/CKRHost.h"
#include "krview/CKROpenCommand.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/CShellFolder.h"
#include "shellkit/ShellDefs.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>

CKRFolderListCtrl::CKRFolderListCtrl(QWidget *parent) : CShellListCtrl(parent)
{
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(DetailsView()),
             static_cast<QAbstractItemView *>(IconView())}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
}

CKRFolderListCtrl::~CKRFolderListCtrl() = default;

QString CKRFolderListCtrl::MenuCommand(int menuId)
{
    const CKROpenCommand *command = CKROpenCommand::ByIndex(menuId - IdOpenNewTab);
    return command ? QLatin1String(command->name) : QString();
}

bool CKRFolderListCtrl::ExecuteMenuId(int menuId)
{
    const QString name = MenuCommand(menuId);
    if (!name.isEmpty() && ExecuteCommand(name))
        return true;
    return CShellListCtrl::ExecuteMenuId(menuId);
}

bool CKRFolderListCtrl::ExecuteCommand(const QString &name)
{
    if (const CKROpenCommand *command = CKROpenCommand::ByName(name)) {
        OpenInTab(ActiveView()->currentIndex().row(), command->activate, command->newGroup);
        return true;
    }
    return CShellListCtrl::ExecuteCommand(name);
}

void CKRFolderListCtrl::AddOpenMenus(QMenu *menu)
{
    CItemIdList item;
    bool isFolder = false;
    const bool enabled = FocusedItem(&item, &isFolder) && isFolder;
    CKROpenCommand::AddOpenMenus(menu, IdOpenNewTab, enabled);
    CShellListCtrl::AddOpenMenus(menu);
}

bool CKRFolderListCtrl::ItemAtRow(int row, CItemIdList *item, bool *isFolder) const
{
    const LISTITEMINFO *info = Model()->At(row);
    if (!info || !FolderObject())
        return false;
    *item = FolderObject()->ChildId(info->item);
    *isFolder = (FolderObject()->GetAttributesOf(info->item, SFGAO_FOLDER) & SFGAO_FOLDER) != 0;
    return true;
}

bool CKRFolderListCtrl::FocusedItem(CItemIdList *item, bool *isFolder) const
{
    return ItemAtRow(ActiveView()->currentIndex().row(), item, isFolder);
}

bool CKRFolderListCtrl::OpenInTab(int row, int activate, int newGroup)
{
    CItemIdList item;
    bool isFolder = false;
    // Files open nothing here: a tab shows folders only.
    if (!ItemAtRow(row, &item, &isFolder) || !isFolder)
        return false;
    CKRHost::OpenNewTab(this, item, activate, newGroup, 0);
    return true;
}

CKRFolderListCtrl::HitPart CKRFolderListCtrl::HitTest(
    QAbstractItemView *view, const QPoint &viewportPos) const
{
    const QModelIndex index = view->indexAt(viewportPos);
    if (!index.isValid())
        return HitNowhere;
    if (index.column() != 0)
        return HitElsewhere;
    const QRect cell = view->visualRect(index);
    const QSize icon = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
    const auto *list = qobject_cast<QListView *>(view);
    if (list && list->viewMode() == QListView::IconMode && Layout() != LayoutTile) {
        // Icon above its label.
        return viewportPos.y() < cell.top() + icon.height() + 4 ? HitIcon : HitLabel;
    }
    // Icon left of the label; the tile layout keeps a wider margin.
    const int margin = Layout() == LayoutTile ? 4 + 6 : 4;
    int left = cell.left() + icon.width() + margin;
    if (const auto *tree = qobject_cast<QTreeView *>(view); tree && index.parent().isValid())
        left += tree->indentation();
    if (viewportPos.x() < left)
        return HitIcon;
    const QString text = index.data(Qt::DisplayRole).toString();
    const int textRight = left + view->fontMetrics().horizontalAdvance(text) + 6;
    return viewportPos.x() <= textRight ? HitLabel : HitElsewhere;
}

bool CKRFolderListCtrl::eventFilter(QObject *watched, QEvent *event)
{
    auto *view = qobject_cast<QAbstractItemView *>(watched);
    auto *viewOfViewport = qobject_cast<QAbstractItemView *>(watched->parent());
    switch (event->type()) {
    case QEvent::KeyPress:
        if (view && OnKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
        if (viewOfViewport && watched == viewOfViewport->viewport()
            && OnMousePress(viewOfViewport, static_cast<QMouseEvent *>(event)))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (viewOfViewport && watched == viewOfViewport->viewport()
            && OnMouseRelease(viewOfViewport, static_cast<QMouseEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return CShellListCtrl::eventFilter(watched, event);
}

bool CKRFolderListCtrl::OnKeyPress(QKeyEvent *event)
{
    const CKeyTranslator::Key key = CKeyTranslator::Translate(event);
    if (key.virtualKey == 0)
        return false;
    // A key bound in the host is the host's, whatever the list would do.
    if (CKRHost::KeyCommandExecute(int(key.virtualKey), key.shift, key.ctrl, key.alt) != 0)
        return true;
    return m_viewKeyHook && m_viewKeyHook(key);
}

bool CKRFolderListCtrl::OnMousePress(QAbstractItemView *view, QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        const HitPart part = HitTest(view, pos);
        if (part == HitLabel)
            return false;
        if (CKRHost::MouseGesture(this) != 0)
            return true;
        if (part == HitNowhere)
            view->selectionModel()->clearSelection();
        return false;
    }
    if (event->button() == Qt::MiddleButton) {
        const QModelIndex index = view->indexAt(pos);
        if (index.isValid())
            OpenInTab(index.row(), 1, 0);
        return true;
    }
    return false;
}

bool CKRFolderListCtrl::OnMouseRelease(QAbstractItemView *view, QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && !view->indexAt(event->position().toPoint()).isValid())
        view->selectionModel()->clearSelection();
    return false;
}
