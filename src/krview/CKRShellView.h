#pragma once

#include "shellkit/CPluginView.h"

class CShellListCtrl;

// The view KRView makes for every folder tab. This first form shows the
// folder's file list alone; the folder tree beside it comes with the tree
// control.
class CKRShellView : public CPluginView
{
public:
    CKRShellView();
    ~CKRShellView() override;

    bool Create(QWidget *parent) override;

    int GetViewKind() override { return 0; }
    CItemIdList SetFolder(const CItemIdList &folder) override;
    CItemIdList GetFolder() override { return m_folder; }
    int InitializeView() override;
    int BrowseFolder(const CItemIdList &folder) override;
    int ShowSettingMenu() override;
    void ActivateView() override;
    void DeactivateView() override;
    int ExecuteCommand(const QString &command) override;
    int SearchItems(const QStringList &patterns, int mode) override;

    CShellListCtrl *List() const { return m_list; }

protected:
    bool event(QEvent *e) override;

private:
    CShellListCtrl *m_list = nullptr;
    CItemIdList m_folder;
    bool m_initialized = false;
};
