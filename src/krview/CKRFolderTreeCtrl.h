#pragma once

#include "shellkit/CItemIdList.h"
#include "shellkit/CShellTreeCtrl.h"

class QMenu;

// The view's folder tree: folders open in new folder tabs through the host,
// and a left press may be taken by the host (open by modifier keys).
class CKRFolderTreeCtrl : public CShellTreeCtrl
{
    Q_OBJECT
public:
    enum MenuId { IdOpenNewTab = 300, IdOpenNewTabBackGround = 301, IdOpenTabGroup = 302 };

    explicit CKRFolderTreeCtrl(QWidget *parent = nullptr);

    static QString MenuCommand(int menuId);
    // The three tab commands on the selected folder; false for other names.
    bool ExecuteOpenCommand(const QString &name);
    bool ExecuteOpenMenuId(int menuId);
    // Puts the tab entries at the top of a context menu.
    void AddOpenMenus(QMenu *menu);

    // The folder of a tree index as an item; false when it is none.
    bool ItemOf(const QModelIndex &index, CItemIdList *item) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
