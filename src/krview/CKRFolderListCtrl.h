#pragma once

#include "krview/list/CShellListCtrl.h"
#include "platform/CKeyTranslator.h"

#include <functional>

// The view's file list: folders open in new folder tabs through the host,
// and keys and right presses go to the host's bindings and gestures before
// the list sees them.
class CKRFolderListCtrl : public CShellListCtrl
{
    Q_OBJECT
public:
    enum MenuId { IdOpenNewTab = 700, IdOpenNewTabBackGround = 701, IdOpenTabGroup = 702 };

    explicit CKRFolderListCtrl(QWidget *parent = nullptr);
    ~CKRFolderListCtrl() override;

    // The command name of one of the three menu ids; empty for others.
    static QString MenuCommand(int menuId);

    bool ExecuteMenuId(int menuId) override;
    bool ExecuteCommand(const QString &name) override;
    void AddOpenMenus(QMenu *menu) override;

    // Keys the host did not take go here next (the view's history keys).
    using KeyHook = std::function<bool(const CKeyTranslator::Key &key)>;
    void SetViewKeyHook(KeyHook hook) { m_viewKeyHook = std::move(hook); }

    // The focused item as an absolute item; false when there is none.
    bool FocusedItem(CItemIdList *item, bool *isFolder) const;

    bool PreTranslateKey(QKeyEvent *event) override;
    bool WantsKey(const QKeyEvent *event) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool OnRightButtonDown(QMouseEvent *event) override;
    bool OnMiddleButtonDown(QMouseEvent *event) override;
    QLineEdit *CreateRenameEdit(QWidget *parent) override;
    void OnRenameBegin(QLineEdit *edit, int row) override;

private:
    bool ItemAtRow(int row, CItemIdList *item, bool *isFolder) const;
    bool OpenInTab(int row, int activate, int newGroup);

    KeyHook m_viewKeyHook;
};
