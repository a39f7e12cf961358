#pragma once

#include "panes/CZDockablePane.h"

class CDriveBar;
class CFolderTreeCtrl;
class CFrameTabs;

// The folder tree pane "フォルダー": the folder tree rooted at the desktop,
// and the pane's own drive bar along the side the settings name.
class CFolderTreeView : public CZDockablePane
{
    Q_OBJECT
public:
    static constexpr int Id = 221;
    // Where the drive bar goes: "DriveBar" of "FolderWindow".
    enum DriveBarPosition : int { Hidden = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

    explicit CFolderTreeView(CFrameTabs *tabs, QWidget *parent = nullptr);

    CFolderTreeCtrl *Tree() const { return m_tree; }
    CDriveBar *DriveBar() const { return m_driveBar; }
    // Made after start-up, so the first paint does not wait for the drives.
    void CreateDriveBar();
    void SetDriveBarPosition(int position);
    int GetDriveBarPosition() const { return m_driveBarPosition; }

protected:
    void LayoutClient() override;
    bool event(QEvent *event) override;

private:
    CFrameTabs *m_tabs;
    CFolderTreeCtrl *m_tree;
    CDriveBar *m_driveBar = nullptr;
    int m_driveBarPosition = Left;
};
