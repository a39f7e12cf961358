#pragma once

#include "shellkit/CShellTreeCtrl.h"
#include "shellkit/core/CItemIdList.h"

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
    // The three tab commands act on the folder a drag hovers over, else on
    // the selected one; other names go to the tree.
    bool ExecuteCommand(const QString &command) override;
    bool ExecuteMenuId(int id) override;

protected:
    void AddItemMenuItems(QMenu *menu, quint64 item) override;
    bool OnItemLeftPress(quint64 item, QMouseEvent *event) override;
    bool OnItemMiddlePress(quint64 item, QMouseEvent *event) override;

private:
    void OpenInTab(quint64 item, int activate, int newGroup);
};
